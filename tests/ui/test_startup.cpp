// Start-up and quit as a whole: the windows made in order, the model
// defaults, where the two windows end, the options dialog made on its first
// opening, and the quit question with both answers.
#include "AppFixture.h"
#include "FakeModal.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "panel/FarePanel.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsDialogWidgets.h"
#include "settings/OptionsStore.h"
#include "sound/AnnouncementTape.h"
#include "sound/SoundBackend.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using namespace q58;

class TestStartup : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    void init()
    {
        // The executable's folder without a settings file: the first start.
        m_program.pointExeHere();
        QDir folder(m_program.exeDir());
        for (const QString& file : folder.entryList(QDir::Files))
            QVERIFY(folder.remove(file));
    }

    void firstStart()
    {
        test::AppFixture app;
        app.start();

        FarePanel& panel = app.farePanel();
        ControlPanel& ctl = app.controlPanel();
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
        QVERIFY(!panel.builtInPictures()[0].isNull());
        QCOMPARE(panel.picture(), panel.builtInPictures()[0]);
        QCOMPARE(panel.builtInPictures()[1], panel.builtInPictures()[0]);
        QCOMPARE(panel.builtInPictures()[2], panel.builtInPictures()[0]);
        // The options dialog is made when first opened, not for the first frame.
        QVERIFY(!app.hasOptionsDialog());
        const Options::TicketLabels& labels = app.options().options().ticketLabels;
        QCOMPARE(labels.shown, qint16(1));
        QCOMPARE(labels.colourByBacklight[0], 0xFFFFFF);
        QCOMPARE(labels.colourByBacklight[1], 0xC0FFC0);
        QCOMPARE(labels.colourByBacklight[2], 0xC0FFC0);
        QCOMPARE(app.ends, 0);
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
        test::AppFixture app;
        app.start();
        ControlPanel& ctl = app.controlPanel();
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
        QCOMPARE(app.ends, ends ? 1 : 0);
        QCOMPARE(ctl.isVisible(), !ends);
        QVERIFY(app.farePanel().isVisible());
        if (!ends) {
            // Cancelled: nothing moved, nothing written beside the program.
            QCOMPARE(ctl.pos(), placed);
            QCOMPARE(QDir(m_program.exeDir()).entryList(QDir::Files), QStringList());
        }
    }

    // Making the windows captions the fare panel; the control panel is made
    // when first asked, and runs its load then; nothing is shown, and the
    // options dialog waits for its first opening.
    void windowsMadeInOrder()
    {
        m_program.pointExeHere(QStringLiteral("Q58X"));
        test::AppFixture app;
        QCOMPARE(app.farePanel().windowTitle(), QStringLiteral("カルノアプログラム - 型番:Q58X"));
        QVERIFY(!app.windows().hasControlPanel());
        const ControlPanel& ctl = app.controlPanel();
        QVERIFY(app.windows().hasControlPanel());
        QVERIFY(!ctl.isVisible() && !app.farePanel().isVisible());
        QCOMPARE(ctl.keypadKeys[0]->mask(), ctl.keypadKeyShapes[0]);
        QCOMPARE(&ctl.session(), &app.trip());
        QVERIFY(!app.hasOptionsDialog());
    }

    // Opened for the first time after the start, the options dialog is made
    // showing the options in force, and stays for the next opening.
    void optionsDialogMadeOnFirstOpen()
    {
        test::AppFixture app;
        app.start();
        app.editOptions([](Options& o) { o.folders.fares = QStringLiteral("/運賃"); });
        QVERIFY(!app.hasOptionsDialog());
        test::FakeModal modal;
        QString shown;
        modal.execAnswers.push_back([&](QDialog&) {
            shown = app.optionsDialog().folderEdits[0]->text();
            return 0;
        });
        app.controlPanel().openOptions();
        QCOMPARE(modal.execRequests, 1);
        QVERIFY(app.hasOptionsDialog());
        QCOMPARE(shown, QStringLiteral("/運賃"));
        QVERIFY(app.optionsDialog().ticketLabelsBox->isChecked());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
