// A long trip in one process: 10,000 data steps through the real handlers
// (reset, data forward and back, the tape stepping the data) over a route
// whose stop names are long enough to scroll, with the stepping sounds and
// the tape speaking. Memory, timers, mixer channels, file descriptors and
// objects are counted after a warm-up and again at the end; any count
// that grew, or resident memory growing past a bound, fails the run.
//
// Run by hand (build target bench_soak) or by bench/run.sh, which passes
// --benchmark_format=json: the figures then go to stdout in the benchmark
// table's format and the test log to stderr.
#include "AppFixture.h"
#include "FakeModal.h"
#include "FakeWaits.h"
#include "app/ControlPanel.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/Allocator.h"
#include "platform/AppPaths.h"
#include "platform/Fonts.h"
#include "platform/core/ShiftJis.h"
#include "sound/AnnouncementTape.h"
#include "sound/AudioDevice.h"
#include "trip/TripSession.h"
#include "trip/core/FareFile.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <malloc.h>

using namespace q58;

namespace {

// Q58_SOAK_STEPS changes the number of measured steps (for looking into a
// failure); Q58_SOAK_SPEECH=0 leaves speech out; Q58_SOAK_MALLOC: see main().
int stepsWanted()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("Q58_SOAK_STEPS", &ok);
    return ok && n > 0 ? n : 10000;
}
constexpr int kRows = 26;
// Steps before the first figure: long enough for the speech engine's few
// kept syntheses and every other cache that fills once to be full.
constexpr int kWarmUpSteps = 2000;
// Resident memory may grow this much over the measured steps.
constexpr long kRssBoundKiB = 4 * 1024;
const QString kRoute = QStringLiteral("7");

// Long names: none fits the eight-cell window, so every stop scrolls.
QString stopName(int row)
{
    static const char16_t* const kParts[] = {u"市立総合医療センター前", u"港湾合同庁舎北口バスのりば",
                                             u"県営運動公園野球場入口", u"中央卸売市場東門前通り"};
    return QString::fromUtf16(kParts[row % 4]) + QString::number(row) + QStringLiteral("番のりば");
}

long vmRssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int openFds()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

struct Counts
{
    long rssKiB = 0;
    int qtimers = 0;          // QTimer objects under the windows and the application
    int registeredTimers = 0; // timers the event dispatcher holds for those objects
    int objects = 0;          // QObjects under the windows and the application
    int topLevels = 0;
    int mixerPlaying = 0;   // Mix_Playing(-1)
    int mixerAllocated = 0; // Mix_AllocateChannels(-1)
    int fds = 0;
};

Counts count()
{
    Counts c;
    c.rssKiB = vmRssKiB();
    QList<QObject*> roots{qApp};
    for (QWidget* w : QApplication::topLevelWidgets())
        roots << w;
    c.topLevels = int(roots.size()) - 1;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (QObject* root : roots) {
        QList<QObject*> all = root->findChildren<QObject*>();
        all.prepend(root);
        c.objects += int(all.size());
        for (QObject* o : all) {
            if (qobject_cast<QTimer*>(o)) ++c.qtimers;
            if (dispatcher) c.registeredTimers += int(dispatcher->registeredTimers(o).size());
        }
    }
    c.mixerPlaying = audio::channelsPlaying();
    c.mixerAllocated = audio::channelsAllocated();
    c.fds = openFds();
    return c;
}

QString describe(const Counts& c)
{
    return QStringLiteral("RSS %1 KiB, %2 QTimers, %3 registered timers, %4 objects, %5 top-levels, "
                          "%6 of %7 mixer channels playing, %8 fds")
        .arg(c.rssKiB)
        .arg(c.qtimers)
        .arg(c.registeredTimers)
        .arg(c.objects)
        .arg(c.topLevels)
        .arg(c.mixerPlaying)
        .arg(c.mixerAllocated)
        .arg(c.fds);
}

// A short 16-bit mono tone as a RIFF WAVE file.
QByteArray toneWave(int ms)
{
    const int rate = 22050;
    const int samples = rate * ms / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<int16_t>(int16_t(6000 * std::sin(i * 2 * M_PI * 880 / rate)), data.data() + 2 * i);
    QByteArray out;
    const auto u32 = [&out](uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(uint32_t(36 + data.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(uint32_t(data.size()));
    return out + data;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class Soak : public QObject
{
    Q_OBJECT
public:
    struct Figure
    {
        QString name;
        double value;
        QString unit;
    };
    QList<Figure> figures;

private:
    QTemporaryDir m_dir;
    std::optional<test::AppFixture> m_app;
    test::FakeModal m_modal;
    test::FakeWaits m_waits{true};
    bool m_speaking = false;
    int m_steps = 0;

    ControlPanel& ctl() { return m_app->controlPanel(); }

    void writeFixture()
    {
        std::vector<FareRecord> records(kRows);
        for (int r = 1; r <= kRows; ++r) {
            FareRecord& rec = records[size_t(r - 1)];
            rec.stopName = stopName(r);
            rec.ticketNumber = int16_t(r);
            for (int s = 1; s < r && s <= 40; ++s)
                rec.cells[size_t(s - 1)] = int16_t(150 + 10 * (r - s));
        }
        const auto bytes = writeFareFile(records);
        QVERIFY(std::holds_alternative<QByteArray>(bytes));
        QVERIFY(writeFile(m_dir.filePath(kRoute + QStringLiteral(".hy3")), std::get<QByteArray>(bytes)));

        // Entry 1 opens the trip without moving the data; each later one
        // announces the next stop and steps to it.
        QString tape = QStringLiteral("このバスは、%1行きです。発車します。,0,2\r\n").arg(stopName(kRows));
        for (int r = 2; r <= kRows; ++r)
            tape += QStringLiteral("次は、%1です。お降りの方はお知らせください。,1,1\r\n").arg(stopName(r));
        QVERIFY(writeFile(m_dir.filePath(kRoute + QStringLiteral("tp.csv")), sjis::encodeLossy(tape)));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tone.wav")), toneWave(40)));
    }

    void configure()
    {
        m_app->editOptions([this](Options& o) {
            o.folders = {m_dir.path(), m_dir.path()};
            const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
            Options::Sounds& s = o.sounds;
            s.routeSet = s.reset = s.step = s.preAnnouncement = tone;
            s.stepByColumnValue = {tone, tone, tone};
            s.preByFlag = {tone, tone, tone};
            // Every sound plays along with what it accompanies, so the trip
            // runs at the handlers' own pace.
            s.stepPlay = {kOptionCleared, kOptionSelected};
            s.prePlay = {kOptionCleared, kOptionSelected};
            s.stepChoice = {kOptionSelected, kOptionCleared};
            s.preChoice = {kOptionSelected, kOptionCleared};
        });
        // Route 00007, section 001 on the digit lists.
        const int routeRows[] = {0, 0, 0, 0, 7};
        for (int i = 0; i < 5; ++i)
            ctl().routeDigitLists[size_t(i)]->setCurrentRow(routeRows[i]);
        const int sectionRows[] = {0, 0, 1};
        for (int i = 0; i < 3; ++i)
            ctl().sectionDigitLists[size_t(i)]->setCurrentRow(sectionRows[i]);
    }

    void settle() { QCoreApplication::processEvents(); }

    void step(int direction)
    {
        ctl().stepClicked(direction);
        ++m_steps;
        settle();
    }

    // One reset and a trip out and back: the tape (or, without speech, the
    // data buttons) forward to the last stop, back, forward and back again.
    void cycle()
    {
        ctl().resetClicked(0);
        settle();
        QCOMPARE(m_modal.messages.size(), 0);
        QVERIFY2(ctl().dataForwardButton->isEnabled(), "the reset did not enable stepping");
        if (m_speaking) {
            for (int i = 0; i < kRows; ++i) {
                ctl().tapeNextClicked();
                settle();
            }
            m_steps += kRows - 1; // the first entry does not step the data
            QCOMPARE(ctl().session().state().row, int16_t(kRows));
        } else {
            for (int i = 1; i < kRows; ++i)
                step(1);
        }
        QVERIFY2(m_app->farePanel().panelImage().stopName().isScrolling(),
                 "a long stop name is not scrolling");
        for (int i = 1; i < kRows; ++i)
            step(0);
        for (int i = 1; i < kRows; ++i)
            step(1);
        for (int i = 1; i < kRows; ++i)
            step(0);
    }

    // Lets sounds and speech end and the open files settle, so that what is
    // still counted is held.
    Counts quiet()
    {
        ctl().tapeStopClicked();
        QElapsedTimer waited;
        waited.start();
        Counts c = count();
        int steady = 0;
        while (waited.elapsed() < 15000 && (c.mixerPlaying > 0 || steady < 5)) {
            QTest::qWait(100);
            const Counts next = count();
            steady = next.fds == c.fds ? steady + 1 : 0;
            c = next;
        }
        return c;
    }

    void figure(const QString& name, double value, const QString& unit)
    {
        figures.append({name, value, unit});
    }

private Q_SLOTS:
    void initTestCase()
    {
        installFontSubstitutes();
        QVERIFY(m_dir.isValid());
        writeFixture();
        setExeOverride(m_dir.path(), QStringLiteral("Q58"));
        if (qEnvironmentVariable("Q58_SOAK_SPEECH") == QStringLiteral("0"))
            setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        m_app.emplace();
        m_app->start();
        configure();
        m_speaking = m_app->trip().tape().state().speechAvailable;
        if (!m_speaking)
            qInfo("no speech engine here: the tape is not stepped, the data buttons do its part");
    }

    void cleanupTestCase()
    {
        m_app.reset();
        setExeOverride(QString(), QString());
    }

    void tenThousandSteps()
    {
        const Counts before = count();
        qInfo().noquote() << "before the first step:" << describe(before);

        while (m_steps < kWarmUpSteps) {
            cycle();
            if (QTest::currentTestFailed()) return;
        }
        const Counts start = quiet();
        const int warmSteps = m_steps;
        qInfo().noquote() << "after a warm-up of" << warmSteps << "steps:" << describe(start);

        QElapsedTimer clock;
        clock.start();
        int resets = 0;
        long middleRss = 0;
        const int wanted = stepsWanted();
        while (m_steps - warmSteps < wanted) {
            cycle();
            ++resets;
            if (QTest::currentTestFailed()) return;
            if (middleRss == 0 && m_steps - warmSteps >= wanted / 2) middleRss = vmRssKiB();
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const int measured = m_steps - warmSteps;
        const Counts end = quiet();
        qInfo().noquote() << "after" << measured << "more steps and" << resets
                          << "more resets:" << describe(end) << "(RSS half-way" << middleRss << "KiB)";

        figure(QStringLiteral("soak/RSS before the first step"), double(before.rssKiB) / 1024,
               QStringLiteral("MiB"));
        figure(QStringLiteral("soak/RSS at start"), double(start.rssKiB) / 1024, QStringLiteral("MiB"));
        figure(QStringLiteral("soak/RSS half-way"), double(middleRss) / 1024, QStringLiteral("MiB"));
        figure(QStringLiteral("soak/RSS at end"), double(end.rssKiB) / 1024, QStringLiteral("MiB"));
        malloc_trim(0);
        const long trimmedRss = vmRssKiB();
        qInfo() << "RSS after handing free memory back:" << trimmedRss << "KiB";
        figure(QStringLiteral("soak/RSS at end, free memory handed back"), double(trimmedRss) / 1024,
               QStringLiteral("MiB"));
        figure(QStringLiteral("soak/RSS growth"), double(end.rssKiB - start.rssKiB), QStringLiteral("KiB"));
        figure(QStringLiteral("soak/QTimers start"), start.qtimers, QString());
        figure(QStringLiteral("soak/QTimers end"), end.qtimers, QString());
        figure(QStringLiteral("soak/registered timers start"), start.registeredTimers, QString());
        figure(QStringLiteral("soak/registered timers end"), end.registeredTimers, QString());
        figure(QStringLiteral("soak/objects start"), start.objects, QString());
        figure(QStringLiteral("soak/objects end"), end.objects, QString());
        figure(QStringLiteral("soak/mixer channels playing end"), end.mixerPlaying, QString());
        figure(QStringLiteral("soak/mixer channels allocated end"), end.mixerAllocated, QString());
        figure(QStringLiteral("soak/fds start"), start.fds, QString());
        figure(QStringLiteral("soak/fds end"), end.fds, QString());
        figure(QStringLiteral("soak/time per step"), 1000 * seconds / measured, QStringLiteral("ms"));

        QCOMPARE(m_modal.messages.size(), 0);
        QVERIFY2(end.rssKiB - start.rssKiB <= kRssBoundKiB,
                 qPrintable(QStringLiteral("resident memory grew by %1 KiB over %2 steps (bound %3 KiB)")
                                .arg(end.rssKiB - start.rssKiB)
                                .arg(measured)
                                .arg(kRssBoundKiB)));
        const auto noGrowth = [&](const char* what, int a, int b) {
            return b <= a ? QString()
                          : QStringLiteral("%1 grew from %2 to %3; ").arg(QLatin1String(what)).arg(a).arg(b);
        };
        const QString grown = noGrowth("QTimers", start.qtimers, end.qtimers) +
                              noGrowth("registered timers", start.registeredTimers, end.registeredTimers) +
                              noGrowth("objects", start.objects, end.objects) +
                              noGrowth("top-level widgets", start.topLevels, end.topLevels) +
                              noGrowth("mixer channels playing", start.mixerPlaying, end.mixerPlaying) +
                              noGrowth("mixer channels allocated", start.mixerAllocated, end.mixerAllocated) +
                              noGrowth("open file descriptors", start.fds, end.fds);
        QVERIFY2(grown.isEmpty(), qPrintable(grown));
    }
};

int main(int argc, char** argv)
{
    // Always offscreen and silent: the soak is about what the program holds,
    // not what it shows or plays.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The program tunes its allocator at start (freed speech buffers return
    // to the system); the soak does the same. Q58_SOAK_MALLOC=dynamic
    // measures with glibc's default behaviour instead, which climbs to a
    // plateau some 20 MiB up.
    if (qEnvironmentVariable("Q58_SOAK_MALLOC") != QStringLiteral("dynamic")) tuneAllocator();
    QApplication app(argc, argv);

    bool json = false;
    QStringList args;
    for (const QString& a : QCoreApplication::arguments()) {
        if (a == QStringLiteral("--benchmark_format=json"))
            json = true;
        else if (!a.startsWith(QStringLiteral("--benchmark_")))
            args << a;
    }
    if (json) args << QStringLiteral("-o") << QStringLiteral("/dev/stderr,txt");

    Soak soak;
    const int rc = QTest::qExec(&soak, args);
    if (json) {
        QString out =
            QStringLiteral("{\n  \"context\": {\"executable\": \"bench_soak\"},\n  \"benchmarks\": [\n");
        QStringList rows;
        for (const Soak::Figure& f : soak.figures)
            rows << QStringLiteral(
                        "    {\"name\": \"%1\", \"run_name\": \"%1\", \"run_type\": \"iteration\", "
                        "\"iterations\": 1, \"real_time\": %2, \"cpu_time\": %2, \"time_unit\": \"%3\"}")
                        .arg(f.name)
                        .arg(f.value, 0, 'f', 3)
                        .arg(f.unit);
        if (rc != 0)
            rows << QStringLiteral(
                "    {\"name\": \"soak/checks\", \"run_name\": \"soak/checks\", \"run_type\": "
                "\"iteration\", \"error_occurred\": true, \"error_message\": \"failed, see "
                "bench_soak.log\"}");
        out += rows.join(QStringLiteral(",\n")) + QStringLiteral("\n  ]\n}\n");
        std::fputs(out.toUtf8().constData(), stdout);
    }
    return rc;
}

#include "soak.moc"
