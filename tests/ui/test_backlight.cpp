// The backlight buttons on the control panel: which picture each state puts
// on the fare panel in either picture mode, user pictures read afresh from
// their files, the failures and their messages, and the label colours.
#include "AppFixture.h"
#include "FakeModal.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "panel/FarePanel.h"
#include "panel/PanelPicture.h"
#include "platform/WidgetColours.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// A 3 x 2 GIF: top row red, bottom row blue.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0,
                              0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                              0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x84, 0x83, 0x05, 0x00, 0x3b};

// Label colours per state, none of them the labels' first white or black.
constexpr int32_t kLabelColour[3] = {0x0000AA, 0x00BB00, 0xCC0000};
// The three built-in pictures, told apart by colour.
const QColor kBuiltIn[3] = {QColor(0x20, 0x20, 0x20), QColor(0x40, 0x60, 0x80), QColor(0x90, 0x30, 0x10)};
const QColor kStartPicture(0x11, 0x22, 0x33);

QImage filled(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QSet<int32_t> labelColours(const FarePanel& panel)
{
    QSet<int32_t> colours;
    for (int k = 1; k <= 40; ++k)
        colours.insert(foreColour(&panel.panelImage().ticketLabel(k)));
    return colours;
}

} // namespace

class TestBacklight : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    QTemporaryDir m_files;
    std::optional<test::AppFixture> m_app;

    QString file(const QString& name) const { return m_files.filePath(name); }
    FarePanel& panel() { return m_app->farePanel(); }
    ControlPanel& ctl() { return m_app->controlPanel(); }
    QColor shown(int x, int y) { return panel().picture().pixelColor(x, y); }

    // Mode one by one, with state s on its user picture at path.
    void useUserPicture(int s, const QString& path)
    {
        m_app->editOptions([s, &path](Options& o) {
            o.panelPictures.mode = {kOptionCleared, kOptionSelected};
            o.panelPictures.byBacklight[size_t(s)] = {kOptionCleared, kOptionSelected};
            o.panelPictures.userFiles[size_t(s)] = path;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.start() && m_files.isValid());
        QVERIFY(writeBytes(file("rows.gif"), QByteArray(reinterpret_cast<const char*>(kGif), sizeof kGif)));
        QVERIFY(filled(800, 400, QColor(0x10, 0x80, 0xF0)).save(file("large.bmp"), "BMP"));
        QVERIFY(filled(40, 30, Qt::white).save(file("white.jpg"), "JPEG"));
        QVERIFY(writeBytes(file("notes.bmp"), "This is not a picture.\r\n"));
    }
    void init()
    {
        m_app.emplace();
        FarePanel& p = panel();
        p.setBuiltInPictures(
            {filled(711, 344, kBuiltIn[0]), filled(711, 344, kBuiltIn[1]), filled(711, 344, kBuiltIn[2])});
        m_app->editOptions([](Options& o) {
            for (std::size_t s = 0; s < 3; ++s)
                o.ticketLabels.colourByBacklight[s] = kLabelColour[s];
        });
        p.setPicture(filled(711, 344, kStartPicture));
        ctl();
    }
    void cleanup() { m_app.reset(); }

    // The automatic mode ignores the per-state options and paths; so does a
    // state left on its built-in picture in the other mode.
    void builtInPicture_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("individual");
        QTest::newRow("auto OFF") << 0 << false;
        QTest::newRow("auto ON1") << 1 << false;
        QTest::newRow("auto ON2") << 2 << false;
        QTest::newRow("one by one, ON2 built-in") << 2 << true;
    }
    void builtInPicture()
    {
        QFETCH(int, state);
        QFETCH(bool, individual);
        test::FakeModal modal;
        m_app->editOptions([this, individual](Options& o) {
            for (std::size_t s = 0; s < 3; ++s) {
                if (!individual) o.panelPictures.byBacklight[s] = {kOptionCleared, kOptionSelected};
                o.panelPictures.userFiles[s] = file("rows.gif");
            }
            if (individual) o.panelPictures.mode = {kOptionCleared, kOptionSelected};
        });
        // Pressed as the operator does.
        ctl().backlightButtons[size_t(state)]->click();
        QCOMPARE(shown(0, 0), kBuiltIn[state]);
        QCOMPARE(shown(710, 343), kBuiltIn[state]);
        QCOMPARE(labelColours(panel()), QSet<int32_t>{kLabelColour[state]});
        QCOMPARE(foreColour(&panel().panelImage().ticketLabel(0)), 0xFFFFFF);
        QVERIFY(modal.messages.isEmpty());
    }

    // A user picture sits at the top-left at its own size: a small one with
    // the window grey around it, a large one cut at the panel's edges.
    void userPicture_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("topLeft");
        QTest::newRow("ON1 small gif") << 1 << "rows.gif" << QSize(3, 2) << QColor(Qt::red);
        QTest::newRow("OFF large bmp") << 0 << "large.bmp" << QSize(800, 400) << QColor(0x10, 0x80, 0xF0);
        QTest::newRow("ON2 jpeg") << 2 << "white.jpg" << QSize(40, 30) << QColor(Qt::white);
    }
    void userPicture()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, topLeft);
        test::FakeModal modal;
        useUserPicture(state, file(name));
        ctl().backlightButtons[size_t(state)]->click();

        QCOMPARE(panel().picture().size(), QSize(711, 344));
        QCOMPARE(shown(0, 0), topLeft);
        if (size.width() < 711) {
            QCOMPARE(shown(size.width() - 1, size.height() - 1),
                     name == "rows.gif" ? QColor(Qt::blue) : topLeft);
            QCOMPARE(shown(size.width(), 0), kPanelGrey);
            QCOMPARE(shown(0, size.height()), kPanelGrey);
            QCOMPARE(shown(710, 343), kPanelGrey);
        } else {
            QCOMPARE(shown(710, 343), topLeft);
        }
        QCOMPARE(labelColours(panel()), QSet<int32_t>{kLabelColour[state]});
        QVERIFY(modal.messages.isEmpty());

        // Another state on its built-in picture brings that back.
        const int other = (state + 1) % 3;
        ctl().backlightButtons[size_t(other)]->click();
        QCOMPARE(shown(0, 0), kBuiltIn[other]);
        QCOMPARE(labelColours(panel()), QSet<int32_t>{kLabelColour[other]});
    }

    // A path that finds nothing keeps the picture, silently; the labels
    // still take the state's colour.
    void userPictureNotThere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << file("absent.gif");
        QTest::newRow("missing folder") << file("nowhere/absent.gif");
        QTest::newRow("a folder") << m_files.path();
        QTest::newRow("erased path") << QString();
    }
    void userPictureNotThere()
    {
        QFETCH(QString, path);
        test::FakeModal modal;
        useUserPicture(1, path);
        ctl().backlightClicked(1);
        QCOMPARE(shown(0, 0), kStartPicture);
        QCOMPARE(labelColours(panel()), QSet<int32_t>{kLabelColour[1]});
        QVERIFY(modal.messages.isEmpty());
    }

    void notAPicture()
    {
        test::FakeModal modal;
        useUserPicture(2, file("notes.bmp"));
        ctl().backlightClicked(2);
        QCOMPARE(modal.messages.size(), 1);
        const MessageRequest& m = modal.messages.front();
        QCOMPARE(m.text, QStringLiteral("エラーです。\r\n\r\nエラーコード：481"
                                        "　指定した画像の内容が不正です。この部分では扱えません。"));
        QCOMPARE(m.title, QStringLiteral("エラー"));
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(shown(0, 0), kStartPicture);
        QCOMPARE(labelColours(panel()), QSet<int32_t>{kLabelColour[2]});
    }

    // Read from the file at every press, so an edited picture shows.
    void userPictureReadEachTime()
    {
        test::FakeModal modal;
        const QString path = file("edited.bmp");
        QVERIFY(filled(5, 5, Qt::yellow).save(path, "BMP"));
        useUserPicture(0, path);
        ctl().backlightClicked(0);
        QCOMPARE(shown(0, 0), QColor(Qt::yellow));
        QVERIFY(filled(5, 5, Qt::cyan).save(path, "BMP"));
        ctl().backlightClicked(0);
        QCOMPARE(shown(0, 0), QColor(Qt::cyan));
    }

    // Not a backlight state: black labels, the picture stays.
    void otherIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
    }
    void otherIndex()
    {
        QFETCH(int, index);
        test::FakeModal modal;
        ctl().backlightClicked(int16_t(index));
        QCOMPARE(shown(0, 0), kStartPicture);
        QCOMPARE(labelColours(panel()), QSet<int32_t>{0x000000});
        QVERIFY(modal.messages.isEmpty());
    }
};

QTEST_MAIN(TestBacklight)
#include "test_backlight.moc"
