// User panel pictures: loading with its error numbers and texts, the panel
// background they make, and the picture each backlight state chooses.
#include "FakeModal.h"
#include "panel/FarePanelFace.h"
#include "panel/PanelPicture.h"
#include "panel/core/Backlight.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace q58;
using backlight::Source;

namespace {

// A 3 x 2 GIF: top row red, bottom row blue.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0,
                              0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                              0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x84, 0x83, 0x05, 0x00, 0x3b};

// QVERIFY and QCOMPARE return from the function they stand in, so this has to be void, and after a
// failure here the caller carries on. The file is closed, and so flushed, when f goes out of
// scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// RGB32 has no transparency, so a picture made here covers whatever lies under it completely.
QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The texts expected after the error number, compared character for character: the full-width
// space each one opens with is part of it.
const QString kDeviceText = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
const QString kNotFoundText = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
const QString kInvalidText = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
const QString kInternalText =
    QStringLiteral("　内部的なエラーです。ミトランへ報告してください。エラー場所：frmCtl.Option4_Click()");

} // namespace

class TestPanelPicture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Takes relative names only: QTemporaryDir::filePath gives an empty string for an absolute
    // path.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs once, before the first test. The tests share these files, so one that needs to change a
    // file makes its own, as locked.bmp and changing.bmp are made below.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(filled(20, 10, QColor(0x10, 0x80, 0xF0)).save(path("blue.bmp"), "BMP"));
        QVERIFY(filled(20, 10, QColor(0xFF, 0xFF, 0xFF)).save(path("white.jpg"), "JPEG"));
        QVERIFY(filled(20, 10, Qt::green).save(path("green.png"), "PNG"));
        // Written from raw bytes because Qt reads GIF but has no writer for it.
        writeBytes(path("rows.gif"), QByteArray(reinterpret_cast<const char*>(kGif), sizeof kGif));
        writeBytes(path("notes.bmp"), "This is not a picture.\r\n");
        writeBytes(path("empty.bmp"), QByteArray());
        // A PNG and a BMP under each other's names: the content decides.
        QVERIFY(QFile::copy(path("green.png"), path("png-named.bmp")));
        QVERIFY(QFile::copy(path("blue.bmp"), path("bmp-named.jpg")));
        // A folder whose name ends like a picture's, so the name alone cannot tell the two apart.
        QVERIFY(QDir(m_dir.path()).mkdir("folder.bmp"));
        // Opening a fifo for reading normally blocks until someone opens it for writing. Nobody
        // does here, so a loader that simply opened it would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.bmp")).constData(), 0600), 0);
    }

    void loads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        // (19, 9) is the last pixel of a 20 x 10 picture, so the far corner has to be decoded too.
        QTest::newRow("bmp") << "blue.bmp" << QSize(20, 10) << QPoint(19, 9) << QColor(0x10, 0x80, 0xF0);
        // Plain white comes through JPEG's lossy coding unchanged, so the colour can be compared
        // exactly.
        QTest::newRow("jpeg") << "white.jpg" << QSize(20, 10) << QPoint(5, 5) << QColor(Qt::white);
        // One pixel from each of the two rows: a picture decoded upside down would swap red and
        // blue and fail both cases.
        QTest::newRow("gif top") << "rows.gif" << QSize(3, 2) << QPoint(2, 0) << QColor(Qt::red);
        QTest::newRow("gif bottom") << "rows.gif" << QSize(3, 2) << QPoint(0, 1) << QColor(Qt::blue);
        const QString samples = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../samples/panels/");
        // The expected colour is read from the same file by QImage directly, so these rows check
        // that the loader agrees with Qt's own reading.
        QTest::newRow("sample ON1") << samples + "panel_on1.gif" << QSize(711, 344) << QPoint(0, 0)
                                    << QImage(samples + "panel_on1.gif").pixelColor(0, 0);
        QTest::newRow("sample ON2") << samples + "panel_on2.gif" << QSize(711, 344) << QPoint(0, 0)
                                    << QImage(samples + "panel_on2.gif").pixelColor(0, 0);
        QTest::newRow("bmp named jpg")
            << "bmp-named.jpg" << QSize(20, 10) << QPoint(0, 0) << QColor(0x10, 0x80, 0xF0);
    }
    void loads()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        // The samples come with absolute paths, which path() cannot take; the other names lie in
        // the temporary folder.
        const QString file = QDir::isAbsolutePath(name) ? name : path(name);
        QVERIFY(isExistingFile(file));
        const PictureLoad load = loadPanelPicture(file);
        QCOMPARE(load.error, 0);
        QCOMPARE(load.image.size(), size);
        QCOMPARE(load.image.pixelColor(at), colour);
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << "absent.bmp" << 53;
        // A missing folder counts as a missing file, 53, while a file standing where a folder
        // should be gives 76. The system tells them apart too, as ENOENT and ENOTDIR.
        QTest::newRow("missing folder") << "nowhere/absent.bmp" << 53;
        QTest::newRow("file used as folder") << "blue.bmp/inner.bmp" << 76;
        QTest::newRow("text named bmp") << "notes.bmp" << 481;
        QTest::newRow("empty file") << "empty.bmp" << 481;
        // A real PNG under a .bmp name gets the same number as plain text, although Qt could
        // decode it. The BMP under a .jpg name loads, so it is the format found in the file that
        // counts.
        QTest::newRow("png is not offered") << "png-named.bmp" << 481;
        QTest::newRow("folder") << "folder.bmp" << 68;
        // Has to come back with an error at once; the fifo has no writer, so a blocking open would
        // never return.
        QTest::newRow("fifo does not block") << "pipe.bmp" << 68;
    }
    void loadFailures()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        const PictureLoad load = loadPanelPicture(path(name));
        QCOMPARE(load.error, error);
        // A failed load hands over no image, not even a partly decoded one.
        QVERIFY(load.image.isNull());
    }

    void deviceAndPermission()
    {
        QCOMPARE(loadPanelPicture("/dev/null").error, 68);
        // Root passes the permission bits, so the unreadable file below would load and 75 could
        // not be provoked. The device check above needs no such condition and runs for every user.
        if (::geteuid() == 0) QSKIP("root reads any file");
        QVERIFY(QFile::copy(path("blue.bmp"), path("locked.bmp")));
        // Write permission alone: the file exists and can be found, but its owner cannot read it.
        QVERIFY(QFile::setPermissions(path("locked.bmp"), QFileDevice::WriteOwner));
        QCOMPARE(loadPanelPicture(path("locked.bmp")).error, 75);
    }

    // Existing is wider than loadable: a device counts as existing though loading it gives 68,
    // while a folder does not count. backlightStates depends on the latter, where a folder is
    // handled like a missing file.
    void fileExists()
    {
        QVERIFY(isExistingFile(path("blue.bmp")));
        QVERIFY(!isExistingFile(path("folder.bmp")));
        QVERIFY(isExistingFile(QStringLiteral("/dev/null")));
        QVERIFY(!isExistingFile(path("absent.bmp")));
        QVERIFY(!isExistingFile(QString()));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("appended");
        for (int n : {7, 28, 51})
            QTest::addRow("%d", n) << n << kInternalText;
        for (int n : {53, 75, 76})
            QTest::addRow("%d", n) << n << kNotFoundText;
        for (int n : {57, 68})
            QTest::addRow("%d", n) << n << kDeviceText;
        QTest::newRow("481") << 481 << kInvalidText;
        // Numbers with no text of their own, among them the direct neighbours of 53 and 481, so a
        // range check in place of exact numbers would be caught.
        for (int n : {0, 52, 480, 482})
            QTest::addRow("other %d", n) << n << QString();
    }
    void errorTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, appended);
        // The number always stands in the message, even when no explanation follows: 52 ends right
        // after its digits.
        QCOMPARE(panelPictureErrorText(error),
                 QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(error) + appended);
    }

    void smallerPictureLeavesGrey()
    {
        // The picture keeps its size and sits at the top left: 100 x 50 covers x 0 to 99 and y 0
        // to 49, so (99, 49) is its last pixel and (100, 0) and (0, 50) are the first grey ones.
        const QImage face = composePanelBackground(filled(100, 50, Qt::red));
        QCOMPARE(face.size(), QSize(kPanelWidth, kPanelHeight));
        QCOMPARE(face.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(face.pixelColor(99, 49), QColor(Qt::red));
        QCOMPARE(face.pixelColor(100, 0), kPanelGrey);
        QCOMPARE(face.pixelColor(0, 50), kPanelGrey);
        QCOMPARE(face.pixelColor(kPanelWidth - 1, kPanelHeight - 1), kPanelGrey);
        // A null image is accepted and gives a plain grey panel.
        QCOMPARE(composePanelBackground(QImage()).pixelColor(300, 200), kPanelGrey);
    }

    // A panel-sized opaque picture is the background itself, not a copy;
    // one with transparency still lets the grey through.
    void panelSizedPicture_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("shared");
        QTest::newRow("opaque") << QImage::Format_RGB32 << true;
        QTest::newRow("transparent") << QImage::Format_ARGB32 << false;
    }
    void panelSizedPicture()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, shared);
        QImage picture(kPanelWidth, kPanelHeight, format);
        // The fill follows the format: red hides the grey completely, full transparency lets all
        // of it show.
        picture.fill(shared ? QColor(Qt::red) : QColor(Qt::transparent));
        const QImage face = composePanelBackground(picture);
        QCOMPARE(face.size(), QSize(kPanelWidth, kPanelHeight));
        QCOMPARE(face.pixelColor(10, 10), shared ? QColor(Qt::red) : kPanelGrey);
        // QImage shares its pixels between copies until one is written to, so equal addresses mean
        // nothing was copied. constBits is needed here, as bits() would detach the picture and
        // make the addresses differ.
        QCOMPARE(face.constBits() == picture.constBits(), shared);
    }

    void largerPictureIsCut()
    {
        // A top row yellow up to the panel's width, red past it.
        QImage big = filled(900, 500, Qt::blue);
        // The colour changes exactly at the panel's edge. Cutting leaves yellow in the last column
        // of the top row, while scaling 900 pixels down to the panel would bring red there.
        for (int x = 0; x < 900; ++x)
            big.setPixelColor(x, 0, x < kPanelWidth ? Qt::yellow : Qt::red);
        const QImage face = composePanelBackground(big);
        QCOMPARE(face.size(), QSize(kPanelWidth, kPanelHeight));
        QCOMPARE(face.pixelColor(kPanelWidth - 1, 0), QColor(Qt::yellow));
        QCOMPARE(face.pixelColor(kPanelWidth - 1, kPanelHeight - 1), QColor(Qt::blue));
        QCOMPARE(face.pixelColor(0, kPanelHeight - 1), QColor(Qt::blue));
    }

    // The picture and label colour each state chooses, as pressing its
    // button shows them. Pictures are told apart by their top-left pixel.
    void backlightStates_data()
    {
        QTest::addColumn<bool>("individual");
        QTest::addColumn<int>("userState"); // the one state set to "ユーザーパネル", -1 none
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("picture"); // invalid: the panel keeps its picture
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("message"); // error number shown, 0 none
        // These have to match the built-in pictures made in backlightStates, since the top-left
        // pixel is what tells which one was chosen.
        const QColor off(0x30, 0x30, 0x30), on1(0x40, 0x40, 0x40), on2(0x50, 0x50, 0x50);
        const QColor user(Qt::red);
        // Without individual settings the built-in picture is used even for the state that has a
        // user panel set.
        QTest::newRow("auto OFF ignores user choice")
            << false << 0 << "rows.gif" << 0 << off << 0xFFFFFF << 0;
        QTest::newRow("auto ON1 ignores user choice")
            << false << 1 << "rows.gif" << 1 << on1 << 0xC0FFC0 << 0;
        QTest::newRow("auto ON2") << false << -1 << "" << 2 << on2 << 0x123456 << 0;
        QTest::newRow("individual ON1 user gif") << true << 1 << "rows.gif" << 1 << user << 0xC0FFC0 << 0;
        // The user panel is set for state 1 only, so states 0 and 2 keep their built-in pictures
        // though individual is on.
        QTest::newRow("individual OFF built-in") << true << 1 << "rows.gif" << 0 << off << 0xFFFFFF << 0;
        QTest::newRow("individual ON2 built-in") << true << 1 << "rows.gif" << 2 << on2 << 0x123456 << 0;
        // A missing file is passed over silently: no picture and no message, but the label colour
        // still changes.
        QTest::newRow("user file missing") << true << 2 << "absent.gif" << 2 << QColor() << 0x123456 << 0;
        QTest::newRow("user path empty") << true << 0 << "" << 0 << QColor() << 0xFFFFFF << 0;
        // This file exists but cannot be read as a picture, so unlike a missing one it brings up
        // the error box. The panel keeps its picture in both cases.
        QTest::newRow("user text as bmp") << true << 1 << "notes.bmp" << 1 << QColor() << 0xC0FFC0 << 481;
        // Loading a folder directly gives 68, yet no box is expected, since a folder does not
        // count as an existing file.
        QTest::newRow("user folder, as if missing")
            << true << 0 << "folder.bmp" << 0 << QColor() << 0xFFFFFF << 0;
        // States run from 0 to 2. An index outside them, on either side, changes no picture and
        // gives label colour 0.
        QTest::newRow("other index") << true << 1 << "rows.gif" << 3 << QColor() << 0 << 0;
        QTest::newRow("negative index") << false << -1 << "" << -1 << QColor() << 0 << 0;
    }
    void backlightStates()
    {
        QFETCH(bool, individual);
        QFETCH(int, userState);
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(QColor, picture);
        QFETCH(int, colour);
        QFETCH(int, message);

        backlight::Options o;
        o.individual = individual;
        o.labelColour = {0xFFFFFF, 0xC0FFC0, 0x123456};
        // A userState of -1 matches no state, so all three flags stay false. Blue is none of the
        // expected colours, so a path used for the wrong state shows up in the pixel check.
        for (int s = 0; s < backlight::kStateCount; ++s) {
            o.userPanel[size_t(s)] = s == userState;
            // Every state has a path; only the user state's is meant to be used.
            o.paths[size_t(s)] =
                s == userState ? (file.isEmpty() ? QString() : path(file)) : path("blue.bmp");
        }
        const std::array<QImage, 3> builtInPictures = {filled(711, 344, QColor(0x30, 0x30, 0x30)),
                                                       filled(711, 344, QColor(0x40, 0x40, 0x40)),
                                                       filled(711, 344, QColor(0x50, 0x50, 0x50))};

        // Made before the calls below, so that a box they ask for ends up in modal.messages.
        test::FakeModal modal;
        // Two steps: decide picks the source and label colour from the options, and
        // panelPictureFor turns that decision into a picture, or into nothing when the panel is to
        // stay as it is.
        const backlight::Decision d = backlight::decide(int16_t(index), o);
        QCOMPARE(d.labelColour, colour);
        const std::optional<QImage> shown = panelPictureFor(d, builtInPictures);
        QCOMPARE(shown.has_value(), picture.isValid());
        if (shown) {
            // Even the 3 x 2 GIF comes back at panel size, already laid on the background, with
            // its red corner at (0, 0).
            QCOMPARE(shown->size(), QSize(kPanelWidth, kPanelHeight));
            QCOMPARE(shown->pixelColor(0, 0), picture);
        }
        // A row without a message needs an empty list, so an unexpected box fails the test as
        // surely as a missing one.
        if (message == 0) {
            QVERIFY(modal.messages.isEmpty());
        } else {
            QCOMPARE(modal.messages.size(), 1);
            QCOMPARE(modal.messages[0].text, panelPictureErrorText(message));
            QCOMPARE(modal.messages[0].title, QStringLiteral("エラー"));
            QCOMPARE(modal.messages[0].icon, MsgIcon::Stop);
            QCOMPARE(modal.messages[0].buttons, MsgButtons::Ok);
        }
    }

    void userPictureIsReadEachTime()
    {
        const QString p = path("changing.bmp");
        QVERIFY(filled(10, 10, Qt::red).save(p, "BMP"));
        backlight::Options o;
        o.individual = true;
        o.userPanel = {false, true, false};
        o.paths[1] = p;
        // Null images are enough here, as state 1 takes the user's file.
        const std::array<QImage, 3> builtInPictures;
        QCOMPARE(panelPictureFor(backlight::decide(1, o), builtInPictures)->pixelColor(0, 0),
                 QColor(Qt::red));
        // Same path, new content: a picture kept from the first call would still be red.
        QVERIFY(filled(10, 10, Qt::green).save(p, "BMP"));
        QCOMPARE(panelPictureFor(backlight::decide(1, o), builtInPictures)->pixelColor(0, 0),
                 QColor(Qt::green));
    }
};

QTEST_MAIN(TestPanelPicture)
#include "test_panelpicture.moc"
