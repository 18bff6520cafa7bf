// Writes a settings file for trying the program on the bundled samples: the
// first-start settings with the data folders, the operator sounds and the lit
// panel pictures pointed at the samples folder.
//   make-sample-settings OUTPUT.in4 SAMPLES-FOLDER [WRITTEN-FOLDER]
// Paths are written absolute, so the program finds the samples whatever its
// current folder; WRITTEN-FOLDER, when given, is written in place of
// SAMPLES-FOLDER (an install staged in one folder to live in another).
#include "settings/core/IniFile.h"
#include "settings/core/IniLayout.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace q58;

namespace {

// Where start-up would leave the control panel is screen-dependent; this
// place, just under the fare panel's right half, is on any screen of
// 1024 x 768 or more. In 1/1440 inch, 15 per pixel.
constexpr qint32 kCtlLeft = 358 * 15;
constexpr qint32 kCtlTop = 380 * 15;

AppSettings sampleSettings(const QDir& samples)
{
    AppSettings s = firstStartSettings(QDate::currentDate(), kCtlLeft, kCtlTop);
    const auto at = [&samples](const char* name) {
        return samples.absoluteFilePath(QString::fromUtf8(name));
    };

    s.Folder.Text2 = {samples.absolutePath(), samples.absolutePath()};

    // Route setting, reset, the one step sound, the one pre-announcement
    // sound, and the sounds chosen by column value or flag 1..3.
    s.Sound.txtSelectSound[0] = at("sounds/route_chime.wav");
    s.Sound.txtSelectSound[1] = at("sounds/beep.wav");
    s.Sound.txtSelectSound[7] = at("sounds/beep.wav");
    s.Sound.txtSelectSound[3] = at("sounds/chime_dingdong.wav");
    const char* const byValue[3] = {"sounds/beep.wav", "sounds/chime_dingdong.wav", "sounds/jingle.mid"};
    for (int v = 0; v < 3; ++v) {
        s.Sound.txtSelectSound[size_t(8 + v)] = at(byValue[v]);
        s.Sound.txtSelectSound[size_t(4 + v)] = at(byValue[v]);
    }

    // Pictures one by one: OFF on the built-in face, ON1 and ON2 on the lit
    // sample faces. Option3 pairs are (7)/(6) OFF, (3)/(2) ON1, (4)/(5) ON2.
    auto& o = s.Panel.Option3;
    o[0] = kOptionCleared;
    o[1] = kOptionSelected;
    o[7] = kOptionSelected;
    o[6] = kOptionCleared;
    o[3] = kOptionCleared;
    o[2] = kOptionSelected;
    o[4] = kOptionCleared;
    o[5] = kOptionSelected;
    s.Panel.txtSelectPanel = {QString(), at("panels/panel_on1.gif"), at("panels/panel_on2.gif")};

    // Stop names in gothic, with the "次は" prefix (small "は") in gothic.
    s.Chimei.Combo3 = 0;
    s.Chimei.Combo6 = 1;
    s.Chimei.Combo5 = 0;
    // Amber dots on a dark window, the prefix in light green, as the sample
    // unit is fitted.
    s.Chimei.Command9 = {0x404040, 0x80C0FF, 0x80FF80};

    // The ticket preview (">>") draws the barcode design for every stop.
    s.Preview.chkUseSeiriPrev = 1;
    s.Preview.txtSeiriPlgDir = at("barcode.4SP");
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: make-sample-settings OUTPUT.in4 SAMPLES-FOLDER [WRITTEN-FOLDER]\n");
        return 2;
    }
    const QFileInfo folder(args[2]);
    if (!folder.isDir()) {
        std::fprintf(stderr, "make-sample-settings: %s is not a folder\n", qPrintable(args[2]));
        return 1;
    }
    const QString written = args.size() == 4 ? args[3] : folder.absoluteFilePath();
    const AppSettings settings = sampleSettings(QDir(written));
    if (const int refused = firstRefusedItem(settings)) {
        std::fprintf(stderr, "make-sample-settings: item %d would be refused on load\n", refused);
        return 1;
    }
    if (const auto err = saveIniFile(args[1], settings)) {
        std::fprintf(stderr, "make-sample-settings: %s: %s\n", qPrintable(args[1]),
                     qPrintable(iniErrorMessage(*err)));
        return 1;
    }
    return 0;
}
