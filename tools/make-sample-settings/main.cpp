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

    Options& o = s.options;
    o.folders = {samples.absolutePath(), samples.absolutePath()};

    // Route setting, reset, the one step sound, the one pre-announcement
    // sound, and the sounds chosen by column value or flag 1..3.
    o.sounds.routeSet = at("sounds/route_chime.wav");
    o.sounds.reset = at("sounds/beep.wav");
    o.sounds.step = at("sounds/beep.wav");
    o.sounds.preAnnouncement = at("sounds/chime_dingdong.wav");
    const char* const byValue[3] = {"sounds/beep.wav", "sounds/chime_dingdong.wav", "sounds/jingle.mid"};
    for (std::size_t v = 0; v < 3; ++v) {
        o.sounds.stepByColumnValue[v] = at(byValue[v]);
        o.sounds.preByFlag[v] = at(byValue[v]);
    }

    // Pictures one by one: OFF on the built-in face, ON1 and ON2 on the lit
    // sample faces.
    Options::PanelPictures& pictures = o.panelPictures;
    pictures.mode = {kOptionCleared, kOptionSelected};
    pictures.byBacklight = {OptionPair{kOptionSelected, kOptionCleared},
                            OptionPair{kOptionCleared, kOptionSelected},
                            OptionPair{kOptionCleared, kOptionSelected}};
    pictures.userFiles = {QString(), at("panels/panel_on1.gif"), at("panels/panel_on2.gif")};

    // Stop names in gothic, with the "次は" prefix (small "は") in gothic.
    o.stopName.font = 0;
    o.stopName.prefixMode = 1;
    o.stopName.prefixFont = 0;
    // Amber dots on a dark window, the prefix in light green, as the sample
    // unit is fitted.
    o.stopName.back = 0x404040;
    o.stopName.dots = 0x80C0FF;
    o.stopName.prefixColour = 0x80FF80;

    // The ticket preview (">>") draws the barcode design for every stop.
    o.preview.enabled = 1;
    o.preview.plugin = at("barcode.4SP");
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
