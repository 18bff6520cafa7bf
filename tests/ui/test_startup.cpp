// Start-up and quit as a whole: the model defaults, where the two windows
// end, and the quit question with both answers.
#include "FakeModal.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "app/Startup.h"
#include "app/Windows.h"
#include "panel/FarePanel.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsDialogWidgets.h"
#include "settings/OptionsStore.h"
#include "sound/AnnouncementTape.h"
#include "sound/SoundBackend.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace q58;

class TestStartup : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    int m_ends = 0;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    void init()
    {
        // The executable's folder without a settings file: the first start.
        m_program.pointExeHere();
        m_ends = 0;
        setEndProcess([this] { ++m_ends; });
    }
    void cleanup()
    {
        win::destroyAll();
        setEndProcess({});
    }

    void firstStart()
    {
        QVERIFY(!win::hasControlPanel() && !win::hasOptionsDialog());
        win::farePanel();
        Form1_Load();

        FarePanel& panel = win::farePanel();
        ControlPanel& ctl = win::controlPanel();
        QVERIFY(panel.isVisible());
        QVERIFY(ctl.isVisible());
        QCOMPARE(panel.pos(), QPoint(0, 0));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(ctl.frameGeometry().bottomRight(), screen.bottomRight());
        QCOMPARE(ctl.size(), QSize(353, 173));

        QCOMPARE(panel.windowTitle(), QStringLiteral("カルノアプログラム - 型番:Q58"));
        QCOMPARE(panel.mask().boundingRect(), QRect(0, 0, 711, 344));
        QVERIFY(!panel.mask().contains(QPoint(0, 0)));
        QVERIFY(!ctl.keypadKeys[5]->mask().isEmpty());

        // Model defaults: the built-in picture everywhere, the option values.
        QVERIFY(!panel.builtInPictures[0].isNull());
        QCOMPARE(panel.picture(), panel.builtInPictures[0]);
        QCOMPARE(panel.builtInPictures[1], panel.builtInPictures[0]);
        QCOMPARE(panel.builtInPictures[2], panel.builtInPictures[0]);
        // The options dialog is made when first opened, not for the first frame.
        QVERIFY(!win::hasOptionsDialog());
        const Options::TicketLabels& labels = win::options().options().ticketLabels;
        QCOMPARE(labels.shown, qint16(1));
        QCOMPARE(labels.colourByBacklight[0], 0xFFFFFF);
        QCOMPARE(labels.colourByBacklight[1], 0xC0FFC0);
        QCOMPARE(labels.colourByBacklight[2], 0xC0FFC0);
        QCOMPARE(m_ends, 0);
        // Nothing that makes sound is loaded before something is heard.
        QVERIFY(!soundBackendLoaded());
    }

    void quit_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("no") << MsgResult::No << false;
        QTest::newRow("yes") << MsgResult::Yes << true;
    }
    void quit()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, ends);
        win::farePanel();
        Form1_Load();
        ControlPanel& ctl = win::controlPanel();
        const QPoint placed = ctl.pos();

        test::FakeModal modal;
        modal.messageAnswers.push_back(answer);
        const bool closed = ctl.close();

        QCOMPARE(modal.messages.size(), 1);
        const MessageRequest& asked = modal.messages.front();
        QCOMPARE(asked.text, QStringLiteral("カルノアを終了しますか？"));
        QCOMPARE(asked.title, QStringLiteral("カルノアの終了確認"));
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.icon, MsgIcon::Question);

        QCOMPARE(closed, ends);
        QCOMPARE(m_ends, ends ? 1 : 0);
        QCOMPARE(ctl.isVisible(), !ends);
        QVERIFY(win::farePanel().isVisible());
        if (!ends) {
            // Cancelled: nothing moved, nothing written beside the program.
            QCOMPARE(ctl.pos(), placed);
            QCOMPARE(QDir(m_program.exeDir()).entryList(QDir::Files), QStringList());
        }
    }

    // Creating the control panel runs its load once, whoever reaches it first.
    void controlPanelLoadsOnFirstAccess()
    {
        QVERIFY(!win::hasControlPanel());
        m_program.pointExeHere(QStringLiteral("Q58X"));
        ControlPanel& ctl = win::controlPanel();
        QCOMPARE(win::farePanel().windowTitle(), QStringLiteral("カルノアプログラム - 型番:Q58X"));
        QVERIFY(!ctl.isVisible());
        QCOMPARE(ctl.keypadKeys[0]->mask(), ctl.keypadKeyShapes[0]);
        QCOMPARE(&win::controlPanel(), &ctl);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
