// The settings file at work: what a quit writes, what a start restores, and
// the files that are cut short, hold refused values or cannot be written.
#include "AppFixture.h"
#include "FakeModal.h"
#include "FakeWaits.h"
#include "QuietProgram.h"
#include "SampleOptions.h"
#include "app/ControlPanel.h"
#include "app/HScrollBar.h"
#include "app/SettingsTransfer.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsFile.h"
#include "settings/core/IniLayout.h"
#include "trip/TripSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace q58;

namespace {

constexpr int kTwips = 15; // 1/1440 inch per pixel

QString sourceFile(const QString& relative)
{
    const QString root = QString::fromLocal8Bit(qgetenv("Q58_SOURCE_DIR"));
    const QString path = QDir::cleanPath(root + u'/' + relative);
    return QFileInfo::exists(path) ? path : QString();
}

// A value different from the first start for every item, each within its
// control's range. The pictures and the plug-in are real files so that
// nothing is refused or reported while they are applied.
AppSettings variedSettings()
{
    AppSettings s;
    Options& o = s.options;
    o = test::variedOptions();
    o.folders = {QStringLiteral("/data/運賃"), QStringLiteral("/data/放送")};
    const QString picture = sourceFile(QStringLiteral("samples/panels/panel_on1.gif"));
    o.panelPictures.userFiles = {picture, picture,
                                 sourceFile(QStringLiteral("samples/panels/panel_on2.gif"))};
    const auto sound = [](int i) { return QStringLiteral("/音/%1.wav").arg(i); };
    o.sounds.routeSet = sound(0);
    o.sounds.reset = sound(1);
    o.sounds.preAnnouncement = sound(3);
    o.sounds.preByFlag = {sound(4), sound(5), sound(6)};
    o.sounds.step = sound(7);
    o.sounds.stepByColumnValue = {sound(8), sound(9), sound(10)};
    o.preview.plugin = sourceFile(QStringLiteral("samples/plain.4SP"));
    o.preview.fixedDate = QStringLiteral("2031/12/31");
    s.controlPanel.entryPanel = 1;
    s.controlPanel.scrollSpeedAndPause = {250, 1500};
    s.controlPanel.lateNight = 1;
    s.controlPanel.previewShown = 1;
    s.controlPanel.left = 100 * kTwips;
    s.controlPanel.top = 200 * kTwips;
    s.farePanel.left = 30 * kTwips;
    s.farePanel.top = 60 * kTwips;
    for (int i = 0; i < kCustomColourCount; ++i)
        s.customColours[std::size_t(i)] = 0x010101 * (i + 1);
    for (int i = 0; i < kSlotCount; ++i)
        s.slotFormats[std::size_t(i)] = SlotFormat{qint16(i % 3), qint16(i % 4), qint16(i / 3 % 4)};
    return s;
}

bool sameItem(const AppSettings& a, const AppSettings& b, int number)
{
    return std::visit(
        [&](const auto* pa) {
            using P = decltype(pa);
            return *pa == *std::get<P>(iniField(b, number));
        },
        iniField(a, number));
}

// The numbers of the items in which a and b differ.
QList<int> differingItems(const AppSettings& a, const AppSettings& b)
{
    QList<int> out;
    for (int n = 1; n <= kIniItemCount; ++n)
        if (!sameItem(a, b, n)) out << n;
    return out;
}

// Byte offset of the slot count in a file with these settings.
qsizetype slotCountOffset(const AppSettings& s)
{
    return writeSettings(s).size() - 2 - 6 * kSlotCount;
}

} // namespace

Q_DECLARE_METATYPE(q58::SlotFormat)

class TestSettingsFile : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    // Each test's own executable folder, so each starts without a file.
    std::unique_ptr<QTemporaryDir> m_exeDir;
    std::optional<test::AppFixture> m_app;
    QTemporaryDir m_config;
    std::unique_ptr<test::FakeModal> m_modal;
    std::unique_ptr<test::FakeWaits> m_waits;
    QPoint m_placedCtl; // where start-up puts the control panel
    QStringList m_readOnly;

    QString iniPath() const { return m_exeDir->filePath(QStringLiteral("Q58.in4")); }

    QByteArray fileBytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool writeFile(const QByteArray& bytes) const
    {
        QFile f(iniPath());
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // A start of a new process: nothing of the last run is left in memory.
    void start()
    {
        m_app.reset();
        m_app.emplace();
        m_app->start();
    }
    void quit() { m_app->quit(); }

    AppSettings firstStart() const
    {
        return firstStartSettings(QDate::currentDate(), m_placedCtl.x() * kTwips, m_placedCtl.y() * kTwips);
    }

    // What the windows hold now, as a save would store it.
    AppSettings savedNow()
    {
        quit();
        return readSettings(fileBytes(iniPath()), AppSettings{}).settings;
    }

    QList<QString> messageTexts() const
    {
        QList<QString> out;
        for (const MessageRequest& m : m_modal->messages)
            out << m.text;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.start());
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY(!sourceFile(QStringLiteral("samples/plain.4SP")).isEmpty());

        m_exeDir = std::make_unique<QTemporaryDir>();
        setExeOverride(m_exeDir->path(), QStringLiteral("Q58"));
        m_modal = std::make_unique<test::FakeModal>();
        start();
        m_placedCtl = m_app->controlPanel().pos();
        m_app.reset();
    }
    void init()
    {
        m_exeDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_exeDir->isValid());
        setExeOverride(m_exeDir->path(), QStringLiteral("Q58"));
        m_modal = std::make_unique<test::FakeModal>();
        m_waits = std::make_unique<test::FakeWaits>();
    }
    void cleanup()
    {
        for (const QString& dir : std::as_const(m_readOnly))
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_readOnly.clear();
        m_app.reset();
        m_waits.reset();
        m_modal.reset();
        m_exeDir.reset();
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    // No file: a silent start; the quit writes every control's first-start
    // state, whatever the staging records held before.
    void firstStartQuitWritesFirstStartState()
    {
        start();
        QVERIFY(m_modal->messages.isEmpty());
        QCOMPARE(m_app->controlPanel().pos(), m_placedCtl);
        QVERIFY(!QFileInfo::exists(iniPath()));

        AppSettings stale = variedSettings();
        stale.slotCount = 7;
        m_app->windows().settingsRecord() = stale;
        quit();

        const QByteArray bytes = fileBytes(iniPath());
        // 488 bytes for an all-empty file plus the fixed date "yyyy/mm/dd".
        QCOMPARE(bytes.size(), qsizetype(498));
        AppSettings expected = firstStart();
        expected.customColours = stale.customColours; // lives in the records for the run
        const IniReadResult back = readSettings(bytes, AppSettings{});
        QCOMPARE(back.stop, IniReadStop::Complete);
        QCOMPARE(differingItems(back.settings, expected), QList<int>());
        QCOMPARE(back.settings.slotCount, qint16(40));
        QCOMPARE(bytes, writeSettings(expected));

        // Check1 checked, Check2 unchecked, Option3(0) selected.
        QCOMPARE(bytes.mid(4, 2), QByteArray("\x01\x00", 2));
        QCOMPARE(bytes.mid(20, 2), QByteArray("\x00\x00", 2));
        QCOMPARE(bytes.mid(22, 2), QByteArray("\xFF\xFF", 2));
        QVERIFY(m_modal->messages.isEmpty());
    }

    // A plug-in named in the file shapes the control panel at start without
    // making the options dialog (nor saying anything when it cannot be
    // read); the dialog describes it when first made, leaving the control
    // panel as it is.
    void pluginAtStartNeedsNoDialog_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QSize>("preview"); // empty: as without a plug-in
        QTest::addColumn<int>("companies");
        QTest::newRow("plain") << sourceFile(QStringLiteral("samples/plain.4SP")) << QSize(224, 112) << 0;
        QTest::newRow("two companies")
            << sourceFile(QStringLiteral("samples/barcode.4SP")) << QSize(228, 112) << 2;
        QTest::newRow("missing") << m_config.filePath(QStringLiteral("none.4SP")) << QSize() << 0;
    }
    void pluginAtStartNeedsNoDialog()
    {
        QFETCH(QString, plugin);
        QFETCH(QSize, preview);
        QFETCH(int, companies);
        start();
        const QSize plainPreview = m_app->controlPanel().ticketPreview->size();
        m_app.reset();
        AppSettings s = firstStart();
        s.options.preview.plugin = plugin;
        QVERIFY(writeFile(writeSettings(s)));

        start();
        QVERIFY(m_modal->messages.isEmpty());
        QVERIFY(!m_app->hasOptionsDialog());
        ControlPanel& ctl = m_app->controlPanel();
        QCOMPARE(ctl.ticketPreview->size(), preview.isEmpty() ? plainPreview : preview);
        QCOMPARE(ctl.companyList->count(), companies);
        if (companies > 0) ctl.companyList->setCurrentIndex(1);

        OptionsDialog& option = m_app->optionsDialog();
        QCOMPARE(option.pluginEdit->text(), plugin);
        QCOMPARE(option.pluginNotes->toPlainText().isEmpty(), preview.isEmpty());
        QCOMPARE(option.pluginProperties->count() == 0, preview.isEmpty());
        QCOMPARE(ctl.companyList->count(), companies);
        QCOMPARE(ctl.companyList->currentIndex(), companies > 0 ? 1 : -1);
        QVERIFY(m_modal->messages.isEmpty());
    }

    // Four double-byte characters are eight bytes in the file.
    void textCountIsBytes()
    {
        start();
        m_app->editOptions([](Options& o) { o.folders.fares = QStringLiteral("運賃資料"); });
        quit();
        const QByteArray bytes = fileBytes(iniPath());
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData()), quint16(8));
        QCOMPARE(bytes.size(), qsizetype(498 + 8));
        QCOMPARE(readSettings(bytes, AppSettings{}).settings.options.folders.fares,
                 QStringLiteral("運賃資料"));
    }

    void loadThenSaveKeepsBytes_data()
    {
        QTest::addColumn<qint16>("count");
        QTest::newRow("count 40") << qint16(40);
        QTest::newRow("count 0") << qint16(0);
        QTest::newRow("count 41") << qint16(41);
        QTest::newRow("count -1") << qint16(-1);
    }
    // Every option changed: a start shows them all, a quit writes the file
    // back unchanged; the slot count is not read, so 40 entries come back.
    void loadThenSaveKeepsBytes()
    {
        QFETCH(qint16, count);
        const AppSettings varied = variedSettings();
        const QByteArray written = writeSettings(varied);
        QByteArray file = written;
        qToLittleEndian<qint16>(count, file.data() + slotCountOffset(varied));
        QVERIFY(writeFile(file));

        start();
        QCOMPARE(messageTexts(), QList<QString>());
        FarePanel& panel = m_app->farePanel();
        ControlPanel& ctl = m_app->controlPanel();
        OptionsDialog& option = m_app->optionsDialog();

        // A few controls by name, and the windows where they were stored.
        QCOMPARE(option.folderEdits[1]->text(), QStringLiteral("/data/放送"));
        QVERIFY(!option.ticketLabelsBox->isChecked());
        QVERIFY(option.pictureModeButtons[1]->isChecked() && !option.pictureModeButtons[0]->isChecked());
        QCOMPARE(option.infoDigitLists[4]->currentIndex(), 149);
        QCOMPARE(option.prefixModeList->currentIndex(), 2);
        QVERIFY(option.ticketDateButtons[2]->isChecked());
        QCOMPARE(option.fixedDateLabel->text(), QStringLiteral("2031/12/31"));
        QCOMPARE(option.digitPreview->litColour(), 0x070809);
        QCOMPARE(panel.panelImage().stopName().prefixColour(), 0x101112);
        QVERIFY(panel.panelImage().stopName().prefixBold());
        QCOMPARE(panel.panelImage().clockDigit(1).backColour(), 0x010203);
        QCOMPARE(panel.pos(), QPoint(30, 60));
        QCOMPARE(ctl.pos(), QPoint(100, 200));
        QCOMPARE(ctl.scrollBars[1]->value(), 1500);
        QCOMPARE(m_app->controlPanel().entryPanel(), qint16(1));
        // Every slot blank, with its own digit options.
        for (int i = 1; i <= kSlotCount; ++i) {
            const SegmentDisplay& d = panel.panelImage().slot(i);
            QCOMPARE(d.value(), QVariant(QStringLiteral(" ")));
            QCOMPARE(d.zeroMode(), qint16((i - 1) % 4));
            QCOMPARE(d.unlitColour(), 0x040506);
        }

        quit();
        const QByteArray saved = fileBytes(iniPath());
        QCOMPARE(differingItems(readSettings(saved, AppSettings{}).settings, varied), QList<int>());
        QCOMPARE(saved, written);
    }

    // Ended before the control panel is made (a signal during start-up):
    // what the file gave it waits for it, so the quit writes the file back
    // unchanged, and a control panel made after takes its place and plug-in.
    void quitBeforeControlPanelIsMadeKeepsBytes()
    {
        const AppSettings varied = variedSettings();
        const QByteArray written = writeSettings(varied);
        QVERIFY(writeFile(written));
        m_app.reset();
        m_app.emplace();
        m_app->windows().showFarePanel();
        QCOMPARE(messageTexts(), QList<QString>());
        QVERIFY(!m_app->windows().hasControlPanel());

        quit();
        QVERIFY(!m_app->windows().hasControlPanel());
        QCOMPARE(fileBytes(iniPath()), written);
        const ControlPanel& ctl = m_app->controlPanel();
        QCOMPARE(ctl.pos(), QPoint(100, 200));
        QCOMPARE(ctl.pluginInUse(), varied.options.preview.plugin);
        QVERIFY(!ctl.isVisible());
    }

    void digitOptionsComeBackCorrected_data()
    {
        QTest::addColumn<SlotFormat>("stored");
        QTest::addColumn<SlotFormat>("corrected");
        // Three places: the shift lies in 0..2, the fill is at most 3, a
        // zero mode from 4 up is 0.
        QTest::newRow("shift too far") << SlotFormat{5, 1, 2} << SlotFormat{2, 1, 2};
        QTest::newRow("shift negative") << SlotFormat{-3, 0, 0} << SlotFormat{0, 0, 0};
        QTest::newRow("zero mode 4") << SlotFormat{1, 4, 1} << SlotFormat{1, 0, 1};
        QTest::newRow("zero mode 9") << SlotFormat{0, 9, 0} << SlotFormat{0, 0, 0};
        QTest::newRow("fill beyond the places") << SlotFormat{0, 2, 7} << SlotFormat{0, 2, 3};
    }
    void digitOptionsComeBackCorrected()
    {
        QFETCH(SlotFormat, stored);
        QFETCH(SlotFormat, corrected);
        AppSettings s = firstStart();
        s.slotFormats[16] = stored; // Degit(17)
        QVERIFY(writeFile(writeSettings(s)));
        start();
        QVERIFY(m_modal->messages.isEmpty());
        const SegmentDisplay& d = m_app->farePanel().panelImage().slot(17);
        QCOMPARE(SlotFormat({d.shift(), d.zeroMode(), d.fillZero()}), corrected);
        const AppSettings back = savedNow();
        QCOMPARE(back.slotFormats[16], corrected);
        QCOMPARE(back.slotFormats[15], SlotFormat{});
    }

    // Stored positions in 1/1440 inch round to whole pixels.
    void positionsRoundToPixels()
    {
        AppSettings s = firstStart();
        s.farePanel.left = 457; // 30.47 px
        s.farePanel.top = 8;    // 0.53 px
        s.controlPanel.left = 1492;
        s.controlPanel.top = 2999;
        QVERIFY(writeFile(writeSettings(s)));
        start();
        QCOMPARE(m_app->farePanel().pos(), QPoint(30, 1));
        QCOMPARE(m_app->controlPanel().pos(), QPoint(99, 200));
        const AppSettings back = savedNow();
        QCOMPARE(back.farePanel.left, 450);
        QCOMPARE(back.controlPanel.top, 3000);
    }

    // Places no screen shows come back onto the screen, and save as they
    // show; the extremes of the file's range convert without overflow.
    void placesOffEveryScreen_data()
    {
        QTest::addColumn<QPoint>("stored"); // both windows, file units
        constexpr int32_t lo = std::numeric_limits<int32_t>::min();
        constexpr int32_t hi = std::numeric_limits<int32_t>::max();
        QTest::newRow("largest") << QPoint(hi, hi);
        QTest::newRow("smallest") << QPoint(lo, lo);
        QTest::newRow("far right, on screen's height") << QPoint(hi, 30 * kTwips);
        QTest::newRow("far above") << QPoint(30 * kTwips, lo);
    }
    void placesOffEveryScreen()
    {
        QFETCH(QPoint, stored);
        AppSettings s = firstStart();
        s.farePanel.left = s.controlPanel.left = stored.x();
        s.farePanel.top = s.controlPanel.top = stored.y();
        QVERIFY(writeFile(writeSettings(s)));
        start();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* w :
             {static_cast<QWidget*>(&m_app->farePanel()), static_cast<QWidget*>(&m_app->controlPanel())}) {
            const QRect frame = w->frameGeometry();
            QVERIFY2(
                screen.contains(frame.topLeft()) && screen.contains(frame.bottomRight()),
                qPrintable(QStringLiteral("%1 at %2,%3").arg(w->objectName()).arg(frame.x()).arg(frame.y())));
        }
        const QPoint panelAt = m_app->farePanel().pos();
        const QPoint ctlAt = m_app->controlPanel().pos();
        const AppSettings back = savedNow();
        QCOMPARE(QPoint(back.farePanel.left, back.farePanel.top), panelAt * kTwips);
        QCOMPARE(QPoint(back.controlPanel.left, back.controlPanel.top), ctlAt * kTwips);
    }

    void truncatedFileKeepsTheRest_data()
    {
        QTest::addColumn<int>("cut"); // bytes left, counted back from the end when negative
        QTest::newRow("empty") << 0;
        QTest::newRow("inside the first count") << 1;
        QTest::newRow("inside the first text") << 6;
        QTest::newRow("within the panel records") << 120;
        QTest::newRow("inside the custom colours") << -(240 + 2 + 30);
        QTest::newRow("before the slot count") << -(240 + 2);
        QTest::newRow("inside the slot formats") << -100;
        QTest::newRow("one byte short") << -1;
    }
    // Read what is there, keep the first-start state for the rest, silently.
    void truncatedFileKeepsTheRest()
    {
        QFETCH(int, cut);
        const QByteArray whole = writeSettings(variedSettings());
        const QByteArray bytes = whole.left(cut >= 0 ? cut : whole.size() + cut);
        QVERIFY(writeFile(bytes));
        const IniReadResult expected = readSettings(bytes, firstStart());
        QVERIFY(expected.stop == IniReadStop::Truncated);

        start();
        QCOMPARE(messageTexts(), QList<QString>());
        QCOMPARE(differingItems(savedNow(), expected.settings), QList<int>());
    }

    void refusedValueEndsTheLoad_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<int>("applied");    // an item set before the refusal, 0 for none
        QTest::addColumn<int>("notApplied"); // one the load did not reach
        QTest::newRow("Check1 2") << 3 << 2 << 2 << 4;
        QTest::newRow("Combo2 past its items") << 7 << 12 << 6 << 8;
        QTest::newRow("digit colour above 24 bits") << 20 << 0x1000000 << 0 << 1;
        QTest::newRow("Combo6 3") << 37 << 3 << 77 << 1;
        QTest::newRow("Combo3 5") << 35 << 5 << 34 << 36;
        QTest::newRow("Combo1 150") << 48 << 150 << 47 << 49;
        QTest::newRow("scroll speed 0") << 67 << 0 << 65 << 66;
        QTest::newRow("late-night 2") << 69 << 2 << 65 << 70;
    }
    // The message names the error; what was applied stays applied, the
    // rest (the panel's position last of all) keeps its state. The options
    // taken are in force, but the display has not taken them: the labels
    // the varied file hides still show.
    void refusedValueEndsTheLoad()
    {
        QFETCH(int, item);
        QFETCH(qint32, value);
        QFETCH(int, applied);
        QFETCH(int, notApplied);
        AppSettings s = variedSettings();
        std::visit(
            [value](auto* f) {
                using T = std::remove_pointer_t<decltype(f)>;
                if constexpr (std::is_integral_v<T>) *f = T(value);
            },
            iniField(s, item));
        QVERIFY(firstRefusedItem(s) == item);
        QVERIFY(writeFile(writeSettings(s)));

        start();
        QCOMPARE(messageTexts(),
                 QList<QString>{QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。")});
        const MessageRequest& m = m_modal->messages.front();
        QCOMPARE(m.title, kAppTitle);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(m.icon, MsgIcon::None);
        QVERIFY(m_app->farePanel().isVisible());
        QCOMPARE(m_app->farePanel().pos(), QPoint(0, 0));
        QVERIFY(!m_app->farePanel().panelImage().ticketLabel(1).isHidden());

        m_modal->messages.clear();
        const AppSettings back = savedNow();
        const AppSettings first = firstStart();
        if (applied) QVERIFY2(sameItem(back, s, applied), iniItem(applied).source);
        QVERIFY2(sameItem(back, first, notApplied), iniItem(notApplied).source);
        QVERIFY(sameItem(back, first, 73));
        QVERIFY(m_modal->messages.isEmpty());
    }

    // A file that cannot be read reports it; start-up goes on as at a first start.
    void unreadableFileIsReported()
    {
        QVERIFY(QDir().mkpath(iniPath()));
        start();
        QCOMPARE(messageTexts(), QList<QString>{QStringLiteral(
                                     "エラー Code:75\r\n内容:パスまたはファイルにアクセスできません。")});
        QVERIFY(m_app->farePanel().isVisible());
        QVERIFY(m_app->optionsDialog().pictureModeButtons[0]->isChecked());
        QCOMPARE(m_app->controlPanel().pos(), m_placedCtl);
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the file size limit stops the write
        QTest::addColumn<int>("code");
        QTest::newRow("disk full") << false << 57;
        QTest::newRow("read-only folders") << true << 70;
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, code);
        if (readOnly && geteuid() == 0) QSKIP("the superuser writes into read-only folders");
        QString path = iniPath();
        if (readOnly) {
            // Neither beside the program nor in the configuration folder.
            const QString config = m_config.filePath(QStringLiteral("q58"));
            QVERIFY(QDir().mkpath(config));
            path = config + QStringLiteral("/Q58.in4");
        }
        const QByteArray old = writeSettings(variedSettings());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        if (readOnly)
            for (const QString& dir : {m_exeDir->path(), QFileInfo(path).path()}) {
                QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
                m_readOnly << dir;
            }

        start();
        QCOMPARE(messageTexts(), QList<QString>());
        m_app->optionsDialog().folderEdits[0]->setText(QStringLiteral("/elsewhere"));
        if (readOnly) {
            quit();
        } else {
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            small.rlim_cur = 100;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            quit();
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(messageTexts(), QList<QString>{iniErrorMessage(makeIniError(code))});
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Q58.in4"});
    }

    // Change options and the control panel, move both windows, quit, start
    // again: everything is as it was left.
    void restartRestoresEverything()
    {
        start();
        FarePanel& panel = m_app->farePanel();
        ControlPanel& ctl = m_app->controlPanel();
        OptionsDialog& option = m_app->optionsDialog();
        option.show();
        option.folderEdits[0]->setText(QStringLiteral("/運賃/データ"));
        option.ticketLabelsBox->setChecked(false);
        option.labelColourButtons[2]->setColour(0x2468AC);
        option.pictureModeButtons[1]->setChecked(true);
        option.digitColourButtons[1]->setColour(0x111111);
        option.infoDigitBoxes[1]->setChecked(true);
        option.infoDigitLists[1]->setCurrentIndex(12);
        option.stopNameFontList->setCurrentIndex(1);
        option.prefixModeList->setCurrentIndex(2);
        option.stepSoundPlay[0]->setChecked(true);
        option.preSoundChoice[1]->setChecked(true);
        option.soundEdits[9]->setText(QStringLiteral("/音/2.mid"));
        option.ticketDateButtons[1]->setChecked(true);
        option.okClicked();
        m_app->windows().settingsRecord().customColours[3] = 0x445566;
        SlotFormatTable formats = m_app->trip().operatorState().slotFormats;
        formats[8].shift = 1;
        formats[39].fillZero = 3;
        m_app->trip().setSlotFormats(formats);
        ctl.bringEntryToFront(1);
        ctl.scrollBars[0]->setValue(700);
        ctl.lateNightBox->setChecked(true);
        panel.move(12, 34);
        ctl.move(150, 120);

        quit();
        const QByteArray first = fileBytes(iniPath());
        QVERIFY(first != writeSettings(firstStart()));

        start();
        QVERIFY(m_modal->messages.isEmpty());
        FarePanel& panel2 = m_app->farePanel();
        ControlPanel& ctl2 = m_app->controlPanel();
        OptionsDialog& option2 = m_app->optionsDialog();
        QCOMPARE(option2.folderEdits[0]->text(), QStringLiteral("/運賃/データ"));
        QVERIFY(!option2.ticketLabelsBox->isChecked());
        QVERIFY(!option2.ticketLabelsFrame->isEnabled());
        QCOMPARE(option2.labelColourButtons[2]->colour(), 0x2468AC);
        QVERIFY(option2.pictureModeButtons[1]->isChecked());
        QVERIFY(option2.pictureFrames[0]->isVisibleTo(option2.picturesFrame));
        QCOMPARE(option2.infoDigitLists[1]->currentIndex(), 12);
        QVERIFY(option2.infoDigitLists[1]->isEnabled());
        QCOMPARE(option2.stopNameFontList->currentIndex(), 1);
        QVERIFY(option2.stepSoundPlay[0]->isChecked());
        QVERIFY(option2.preSoundChoice[1]->isChecked());
        QCOMPARE(option2.soundEdits[9]->text(), QStringLiteral("/音/2.mid"));
        QVERIFY(option2.ticketDateButtons[1]->isChecked());
        QCOMPARE(m_app->windows().settingsRecord().customColours[3], 0x445566);
        QCOMPARE(panel2.panelImage().slot(9).shift(), qint16(1));
        QCOMPARE(panel2.panelImage().slot(40).fillZero(), qint16(3));
        QCOMPARE(panel2.panelImage().slot(1).unlitColour(), 0x111111);
        QCOMPARE(panel2.panelImage().stopName().prefixMode(), qint16(2));
        QCOMPARE(m_app->controlPanel().entryPanel(), qint16(1));
        QCOMPARE(ctl2.scrollBars[0]->value(), 700);
        QVERIFY(ctl2.lateNightBox->isChecked());
        QCOMPARE(panel2.pos(), QPoint(12, 34));
        QCOMPARE(ctl2.pos(), QPoint(150, 120));

        quit();
        QCOMPARE(fileBytes(iniPath()), first);
    }

    // A file as the program wrote it before: read into the trip's operator
    // state as it holds it, and written back byte for byte.
    void savedFileLoadsAndSavesTheSame()
    {
        AppSettings s = firstStart();
        for (int i = 0; i < kSlotCount; ++i)
            s.slotFormats[std::size_t(i)] = SlotFormat{qint16(i % 3), qint16(i % 4), qint16((i + 1) % 4)};
        s.controlPanel = StoredControls{1, {640, 2200}, 1, 1, 150 * 15, 120 * 15};
        s.farePanel = StoredWindowPlace{12 * 15, 34 * 15};
        const QByteArray before = writeSettings(s);
        QVERIFY(writeFile(before));
        start();
        QVERIFY(m_modal->messages.isEmpty());
        const OperatorState& state = m_app->trip().operatorState();
        QCOMPARE(state.slotFormats, s.slotFormats);
        QCOMPARE(storedControls(state, s.controlPanel.left, s.controlPanel.top), s.controlPanel);
        const ControlPanel& ctl = m_app->controlPanel();
        QVERIFY(ctl.lateNightBox->isChecked());
        QCOMPARE(ctl.scrollBars[1]->value(), 2200);
        QCOMPARE(m_app->farePanel().panelImage().stopName().scrollPause(), 2200);
        QCOMPARE(m_app->farePanel().panelImage().slot(40).shift(), qint16(39 % 3));
        quit();
        QCOMPARE(fileBytes(iniPath()), before);
    }

    // The scroll bars, their labels and the stop-name display agree from the
    // start, with or without a settings file, whatever values it holds (the
    // bars' own start values included), and after a later load.
    void scrollInForceMatchesTheBars_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("wait");
        QTest::newRow("first start: the display's own speed and pause") << false << 5 << 1500;
        QTest::newRow("file holding 1 and 0") << true << 1 << 0;
        QTest::newRow("file holding 250 and 1500") << true << 250 << 1500;
        QTest::newRow("file holding 2000 and 3000") << true << 2000 << 3000;
    }
    void scrollInForceMatchesTheBars()
    {
        QFETCH(bool, withFile);
        QFETCH(int, speed);
        QFETCH(int, wait);
        if (withFile) {
            AppSettings s = firstStart();
            s.controlPanel.scrollSpeedAndPause = {speed, wait};
            QVERIFY(writeFile(writeSettings(s)));
        }
        const auto agree = [&] {
            const ControlPanel& ctl = m_app->controlPanel();
            const StopNameDisplay& name = m_app->farePanel().panelImage().stopName();
            QCOMPARE(ctl.scrollBars[0]->value(), speed);
            QCOMPARE(ctl.scrollBars[1]->value(), wait);
            QCOMPARE(ctl.scrollValueLabels[0]->text(), QString::number(speed));
            QCOMPARE(ctl.scrollValueLabels[1]->text(), QString::number(wait));
            QCOMPARE(int(name.speed()), speed);
            QCOMPARE(name.scrollPause(), wait);
        };
        start();
        QVERIFY(m_modal->messages.isEmpty());
        agree();
        if (!withFile) return;
        // The scroll moved away from the file's, then the same file again.
        m_app->trip().setScroll(77, 2999);
        m_app->windows().loadSettings();
        agree();
    }

    // Loading the states the controls already have clicks nothing.
    void unchangedValuesRunNoHandling()
    {
        start();
        m_app->windows().saveSettings();
        OptionsDialog& option = m_app->optionsDialog();
        QList<std::pair<QString, std::shared_ptr<QSignalSpy>>> spies;
        for (QAbstractButton* b : option.findChildren<QAbstractButton*>())
            if (b->isCheckable())
                spies.append({b->objectName(), std::make_shared<QSignalSpy>(b, &QAbstractButton::toggled)});
        QVERIFY(spies.size() >= 30);
        m_app->windows().loadSettings();
        QVERIFY(m_modal->messages.isEmpty());
        for (const auto& [name, spy] : std::as_const(spies))
            QVERIFY2(spy->isEmpty(), qPrintable(name));
    }

    // Both buttons of a pair cleared (a file not written by us) come back
    // cleared, and clearing runs no click handling.
    void clearedPairStaysCleared()
    {
        AppSettings s = firstStart();
        s.options.panelPictures.mode = {0, 0};
        QVERIFY(writeFile(writeSettings(s)));
        start();
        OptionsDialog& option = m_app->optionsDialog();
        QVERIFY(!option.pictureModeButtons[0]->isChecked() && !option.pictureModeButtons[1]->isChecked());
        // Option3(0) was selected and is only cleared: the picture frames
        // stay as the last selection left them.
        QVERIFY(!option.pictureFrames[0]->isVisibleTo(option.picturesFrame));
        const AppSettings back = savedNow();
        QCOMPARE(back.options.panelPictures.mode.first, qint16(0));
        QCOMPARE(back.options.panelPictures.mode.second, qint16(0));
    }
};

QTEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
