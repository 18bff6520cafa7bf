#pragma once
// What the reset and stepping tests share: fare data files written byte by
// byte, sound files to be recorded, waits that can look at the panel while
// the lamp test sleeps, and a started program pointed at a scratch folder.
#include "AppFixture.h"
#include "FakeModal.h"
#include "FakeWaits.h"
#include "RecordingPlayer.h"
#include "app/ControlPanel.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "platform/Waits.h"
#include "platform/core/ShiftJis.h"
#include "settings/OptionsDialog.h"
#include "sound/AnnouncementTape.h"
#include "trip/TripSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <vector>

namespace q58::test {

struct Hy3Row
{
    QString name;
    int16_t ticket = 0;
    std::array<int16_t, 150> cells{}; // cells[0] is cell 1
};

inline void putInt16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// A fare data file: the count as given (it may differ from the rows), then
// each row as name length, CP932 name, ticket number and 150 cells.
inline bool writeHy3(const QString& path, int count, const std::vector<Hy3Row>& rows)
{
    QByteArray out;
    putInt16(out, count);
    for (const Hy3Row& r : rows) {
        const QByteArray name = sjis::encodeLossy(r.name);
        putInt16(out, int(name.size()));
        out.append(name);
        putInt16(out, r.ticket);
        for (const int16_t c : r.cells)
            putInt16(out, c);
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// n rows: row r is named "停留所<r>", issues ticket r and has cell s = 100 r + s.
inline std::vector<Hy3Row> numberedRows(int n)
{
    std::vector<Hy3Row> rows(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        Hy3Row& row = rows[size_t(r - 1)];
        row.name = QStringLiteral("停%1").arg(r);
        row.ticket = int16_t(r);
        for (int s = 1; s <= 150; ++s)
            row.cells[size_t(s - 1)] = int16_t(100 * r + s);
    }
    return rows;
}

// The program started in a scratch folder holding the fare data, the
// announcements and one sound file per sound box ("sound<i>.wav").
class Trip
{
public:
    Trip()
    {
        setExeOverride(dir.path(), QStringLiteral("Q58"));
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        app.emplace();
        app->start();
        editOptions([this](Options& o) {
            o.folders = {dir.path(), dir.path()};
            Options::Sounds& sounds = o.sounds;
            QString* const boxes[] = {&sounds.routeSet,
                                      &sounds.reset,
                                      nullptr,
                                      &sounds.preAnnouncement,
                                      &sounds.preByFlag[0],
                                      &sounds.preByFlag[1],
                                      &sounds.preByFlag[2],
                                      &sounds.step,
                                      &sounds.stepByColumnValue[0],
                                      &sounds.stepByColumnValue[1],
                                      &sounds.stepByColumnValue[2]};
            for (int i = 0; i < int(std::size(boxes)); ++i) {
                if (!boxes[i]) continue;
                const QString file = soundFile(i);
                QFile f(file);
                if (f.open(QIODevice::WriteOnly)) f.write("RIFF");
                *boxes[i] = file;
            }
        });
        player.log.clear();
    }
    ~Trip()
    {
        app.reset();
        setExeOverride(QString(), QString());
    }

    QString soundFile(int index) const { return dir.filePath(QStringLiteral("sound%1.wav").arg(index)); }
    QString fareFile(const QString& route) const { return dir.filePath(route + QStringLiteral(".hy3")); }
    bool writeRoute(const QString& route, int count, const std::vector<Hy3Row>& rows) const
    {
        return writeHy3(fareFile(route), count, rows);
    }

    // The files opened on the alias of suffix, in order.
    QStringList played(const QString& suffix) const
    {
        QStringList files;
        const QString prefix = QStringLiteral("open Q58%1 wave ").arg(suffix);
        for (const QString& line : player.log)
            if (line.startsWith(prefix)) files << line.mid(prefix.size());
        return files;
    }

    // The keypad: "系統" is key 10, "区間" key 11.
    void keys(std::initializer_list<int> pressed)
    {
        for (const int k : pressed)
            ctl().keypadKeyClicked(k);
    }
    // Route and section by keypad, then the keypad's reset.
    void resetTo(const QString& routeDigits, const QString& sectionDigits)
    {
        // The keypad's entry, as its keys leave it.
        session().setRouteEntry({routeDigits, sectionDigits});
        ctl().resetClicked(1);
    }

    ControlPanel& ctl() { return app->controlPanel(); }
    TripSession& session() { return ctl().session(); }
    const TripState& state() { return session().state(); }
    FarePanel& panel() { return app->farePanel(); }
    OptionsDialog& option() { return app->optionsDialog(); }
    template <typename Edit> void editOptions(Edit&& edit) { app->editOptions(std::forward<Edit>(edit)); }
    QVariant slot(int s) { return panel().panelImage().slot(s).value(); }

    QTemporaryDir dir;
    // The program's windows, made once the executable points here.
    std::optional<AppFixture> app;
    FakeModal modal;
    FakeWaits waits;
    RecordingPlayer player;
};

// Sets reference up as shown is, through their getters and setters.
inline void copyLook(const SegmentDisplay& shown, SegmentDisplay& reference)
{
    reference.setPlaces(shown.places());
    reference.setDigitSize(shown.digitSize());
    reference.setDigitStyle(shown.digitStyle());
    reference.setBackColour(shown.backColour());
    reference.setUnlitColour(shown.unlitColour());
    reference.setLitColour(shown.litColour());
    reference.setZeroMode(shown.zeroMode());
    reference.setShift(shown.shift());
    reference.setFillZero(shown.fillZero());
}

inline void copyLook(const StopNameDisplay& shown, StopNameDisplay& reference)
{
    reference.setBackColour(shown.backColour());
    reference.setDotColour(shown.dotColour());
    reference.setSpeed(shown.speed());
    reference.setScrollPause(shown.scrollPause());
    reference.setFontMode(shown.fontMode());
    reference.setFontBold(shown.fontBold());
    reference.setPrefixMode(shown.prefixMode());
    reference.setPrefixColour(shown.prefixColour());
    reference.setPrefixFontMode(shown.prefixFontMode());
    reference.setPrefixBold(shown.prefixBold());
}

// What a stop-name display with the same look shows for text.
inline QImage nameAsShown(const StopNameDisplay& shown, const QString& text, int16_t tsugiwaMode)
{
    StopNameDisplay reference;
    copyLook(shown, reference);
    reference.setPrefixMode(tsugiwaMode);
    reference.setStopName(text);
    return reference.canvasImage();
}

// What a fare slot with every segment lit looks like.
inline QImage litSlot(const SegmentDisplay& shown)
{
    SegmentDisplay reference;
    copyLook(shown, reference);
    reference.resize(shown.size());
    reference.lightAll();
    return reference.image();
}

} // namespace q58::test
