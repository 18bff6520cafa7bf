// Drawing of the stop-name dot display: where the dots of a name land on
// the canvas, their geometry and colours, the prefix, the font rules and the
// persisted properties.
#include "controls/DotSampler.h"
#include "controls/StopNameDisplay.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/core/ShiftJis.h"

#include <QPainter>
#include <QTest>
#include <climits>

using namespace q58;

namespace {

constexpr int32_t kPanelBack = 4210752; // 0x404040
constexpr int32_t kPanelFore = 8438015; // 0x80C0FF

// Whatever is not background counts, so prefix and name dots are both found whatever their
// colours.
bool lit(const QImage& img, int x, int y, QRgb back)
{
    return img.pixel(x, y) != back;
}

// Starts inside out, so the first lit pixel sets all four edges. With no pixel right stays −1, and
// height() then means nothing: ask empty() first.
struct Box
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int height() const { return bottom - top + 1; }
};

// The bounding box of the dots in columns [x0, x1).
Box inkBox(const QImage& img, int x0, int x1, QRgb back)
{
    Box b;
    for (int y = 0; y < img.height(); ++y) {
        // The columns are cut to the image, so a cell that runs past the edge can be asked for:
        // from 404 to 458 on a 432-pixel canvas only columns up to 431 are read.
        for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x) {
            if (!lit(img, x, y, back)) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

int litCount(const QImage& img, QRgb back)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += lit(img, x, y, back);
    return n;
}

// Every lit pixel lies in one of the cells at the given origins and belongs
// to a full 2 x 2 dot on that cell's 3-pixel grid; so the last column and
// row of a 54-pixel cell stay dark and neighbouring cells never touch.
bool dotsOnGrid(const QImage& img, const QList<int>& origins, QRgb back, QString* why)
{
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (!lit(img, x, y, back)) continue;
            bool placed = false;
            for (const int o : origins) {
                if (x < o || x >= o + 54) continue;
                // The top left corner of the dot this pixel would belong to. With the cell at 54,
                // x = 58 is 4 columns in, so its dot starts at 57.
                const int bx = o + 3 * ((x - o) / 3);
                const int by = 3 * (y / 3);
                // Each step of three pixels is two of dot and one of gap, so a remainder of 2 can
                // hold no dot. The last test keeps the read of the dot's lower row inside the
                // image.
                if ((x - o) % 3 == 2 || y % 3 == 2 || by + 1 >= img.height()) continue;
                if (lit(img, bx, by, back) && lit(img, bx + 1, by, back) && lit(img, bx, by + 1, back) &&
                    lit(img, bx + 1, by + 1, back))
                    placed = true;
            }
            if (!placed) {
                *why = QStringLiteral("stray pixel at %1,%2").arg(x).arg(y);
                return false;
            }
        }
    }
    return true;
}

// Red is in the low byte: 0x80C0FF becomes qRgb(255, 192, 128).
QRgb rgbOf(int32_t bgr)
{
    return toQColor(bgr).rgb();
}

// A display with known colours and a prefix mode: 0 has no prefix, 1 draws its second character
// smaller and 2 draws both in one size. back() stays at kPanelBack even if a test gives the
// display another background.
struct Panel
{
    StopNameDisplay c;
    Panel(int tsugiwaMode = 0)
    {
        c.setBackColour(kPanelBack);
        c.setDotColour(kPanelFore);
        c.setPrefixMode(int16_t(tsugiwaMode));
    }
    QRgb back() const { return rgbOf(kPanelBack); }
};

// The canvas after drawing one cell at the origin with a font rule.
QImage oneCell(const QString& text, int fontMode)
{
    Panel p;
    p.c.setFontMode(int16_t(fontMode));
    int32_t x = 0, y = 0;
    // addCellDots may rewrite the text it is given, as substitutedCells shows, so it gets a copy
    // that can be changed.
    QString cell = text;
    p.c.addCellDots(x, y, cell);
    return p.c.canvasImage();
}

} // namespace

class TestStopNameDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void newInstance()
    {
        const StopNameDisplay c;
        QCOMPARE(c.size(), QSize(432, 56));
        QCOMPARE(c.backColour(), 0x404040);
        QCOMPARE(c.dotColour(), 0x80C0FF);
        QCOMPARE(c.speed(), int16_t(5));
        QCOMPARE(c.scrollPause(), 1500);
        QCOMPARE(c.prefixColour(), 0x79B9FF);
        QCOMPARE(c.canvasLeft(), 0);
        QCOMPARE(c.canvasWidth(), 432);
        // The size before anything is drawn; prefixLeavesTheSurfaceAt14Regular shows that the
        // prefix changes it.
        QCOMPARE(c.sampler().pointSize(), 14.25);
        QCOMPARE(c.sampler().face(), kGothic);
        const auto* frame = c.findChild<QWidget*>(QStringLiteral("Picture2"));
        const auto* canvas = c.findChild<QWidget*>(QStringLiteral("Picture1"));
        QVERIFY(frame && canvas);
        QCOMPARE(frame->geometry(), QRect(0, 0, 432, 58));
        QCOMPARE(canvas->parentWidget(), frame);
        // One row above the frame's top edge, so the first row of the canvas is never seen;
        // shownOnePixelUpInTheFrame checks this on the picture.
        QCOMPARE(canvas->geometry(), QRect(0, -1, 432, 56));
    }

    // Where the cells of a name land; cell origins that must stay dark are
    // passes past the canvas or cells of nothing.
    void placement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tsugiwaMode");
        QTest::addColumn<QList<int>>("litCells");
        QTest::addColumn<QList<int>>("darkCells");
        QTest::addColumn<int>("canvasWidth");
        QTest::addColumn<bool>("scrolls");
        const QString eight = QStringLiteral("東京駅八重洲北口");
        const QString seven = QStringLiteral("東京駅八重洲北");
        // 8 cells of 54 are exactly the 432 of the window, so nothing has to scroll.
        QTest::newRow("8 fill the window")
            << eight << 0 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378} << QList<int>{} << 432 << false;
        // The prefix takes two cells, so the name starts at 108 and the canvas grows to 10 × 54 =
        // 540.
        QTest::newRow("8 with prefix scroll")
            << eight << 1 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378, 432, 486} << QList<int>{} << 540
            << true;
        // Seven cells at a pitch of 57 from 18 end at 18 + 6 × 57 + 54 = 414, leaving 18 on the
        // right as well.
        QTest::newRow("7 stand spread")
            << seven << 0 << QList<int>{18, 75, 132, 189, 246, 303, 360} << QList<int>{} << 432 << false;
        QTest::newRow("7 with prefix scroll")
            << seven << 1 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378, 432} << QList<int>{} << 486
            << true;
        QTest::newRow("1 centred") << QStringLiteral("東") << 0 << QList<int>{188} << QList<int>{} << 432
                                   << false;
        QTest::newRow("1 after prefix")
            << QStringLiteral("東") << 2 << QList<int>{0, 54, 242} << QList<int>{} << 432 << false;
        // A single byte makes no whole cell, so it is not centred but starts at the left, or right
        // behind the prefix in the next row.
        QTest::newRow("one byte at 0")
            << QStringLiteral("A") << 0 << QList<int>{0} << QList<int>{} << 432 << false;
        QTest::newRow("one byte after the prefix")
            << QStringLiteral("A") << 1 << QList<int>{0, 54, 108} << QList<int>{} << 432 << false;
        // The pitch of 0 would put the odd byte over the first cell.
        QTest::newRow("odd byte follows a one-cell name")
            << QStringLiteral("東A") << 0 << QList<int>{188, 242} << QList<int>{} << 432 << false;
        // 5 bytes are two whole cells, from 135 at a pitch of 108; the odd byte takes the next
        // step, 243 + 108 = 351.
        QTest::newRow("odd byte forms its own cell")
            << QStringLiteral("東京A") << 0 << QList<int>{135, 243, 351} << QList<int>{} << 432 << false;
        // The ninth cell would start at 432, just past the canvas, which the odd byte does not
        // widen.
        QTest::newRow("odd byte past 8 cells is not shown")
            << QStringLiteral("東京駅八重洲北口A") << 0 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378}
            << QList<int>{} << 432 << false;
        QTest::newRow("odd byte past 7 cells with prefix")
            << QStringLiteral("東京駅八重洲北A") << 1 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378, 432}
            << QList<int>{} << 486 << true;
        // 41 | 93 8C | 8B 9E: 東 and 京 start mid-cell, nothing reaches the third.
        QTest::newRow("characters at their own bytes")
            << QStringLiteral("A東京") << 0 << QList<int>{135, 162, 270} << QList<int>{351} << 432 << false;
        // These have the most ink, so a dot in the gap between two cells would show up here.
        QTest::newRow("solid blocks never touch")
            << QStringLiteral("■■■■■■■■") << 0 << QList<int>{0, 54, 108, 162, 216, 270, 324, 378}
            << QList<int>{} << 432 << false;
    }
    void placement()
    {
        QFETCH(QString, text);
        QFETCH(int, tsugiwaMode);
        QFETCH(QList<int>, litCells);
        QFETCH(QList<int>, darkCells);
        Panel p(tsugiwaMode);
        p.c.setStopName(text);
        const QImage img = p.c.canvasImage();
        QTEST(img.width(), "canvasWidth");
        QTEST(p.c.isScrolling(), "scrolls");
        // This asks for ink in each listed cell, and dotsOnGrid below for no ink outside them;
        // together they fix where the name stands.
        for (const int o : litCells)
            QVERIFY2(!inkBox(img, o, o + 54, p.back()).empty(), qPrintable(QString::number(o)));
        for (const int o : darkCells)
            QVERIFY2(inkBox(img, o, o + 54, p.back()).empty(), qPrintable(QString::number(o)));
        QString why;
        QVERIFY2(dotsOnGrid(img, litCells, p.back(), &why), qPrintable(why));
    }

    // Names mixing half-width and full-width characters: each full-width
    // character, and each run of half-width ones, starts at its first byte's
    // place in the layout by byte count (half a cell on for an odd offset);
    // the characters of a run follow one another in half cells. The expected
    // canvas is made of the characters drawn alone at those places.
    void mixedNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tsugiwaMode");
        QTest::addColumn<QStringList>("chars");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("canvasWidth");
        // Splits by QChar, which is right as long as no name holds a character that needs two of
        // them.
        const auto split = [](const QString& t) {
            QStringList out;
            for (const QChar c : t)
                out << QString(c);
            return out;
        };
        // 9 bytes, 4 cells from 67 at a pitch of 81.
        QTest::newRow("第1病院前") << QStringLiteral("第1病院前") << 0 << split(QStringLiteral("第1病院前"))
                                   << QList<int>{67, 148, 175, 256, 337} << 432;
        // A character at byte b starts at 67 + 81 × (b / 2), and 27 further on if b is odd. The 2
        // is at byte 4, so 67 + 162 = 229; 丁 is at byte 5, so 229 + 27 = 256; 目 is at byte 7, so
        // 310 + 27 = 337.
        QTest::newRow("絵鞆2丁目") << QStringLiteral("絵鞆2丁目") << 0 << split(QStringLiteral("絵鞆2丁目"))
                                   << QList<int>{67, 148, 229, 256, 337} << 432;
        // 4 bytes, 2 cells from 135 at 108.
        QTest::newRow("A東B") << QStringLiteral("A東B") << 0 << split(QStringLiteral("A東B"))
                              << QList<int>{135, 162, 270} << 432;
        // 6 bytes are 3 cells from 81 at 108. J and R share the first cell at 81 and 108, and 駅
        // opens the second at 189.
        QTest::newRow("JR駅前") << QStringLiteral("JR駅前") << 0 << split(QStringLiteral("JR駅前"))
                                << QList<int>{81, 108, 189, 297} << 432;
        // The sound mark ﾞ is a character and a byte of its own, so it takes half a cell like the
        // ﾊ before it.
        QTest::newRow("half-width kana") << QStringLiteral("ﾊﾞｽ停") << 0 << split(QStringLiteral("ﾊﾞｽ停"))
                                         << QList<int>{135, 162, 189, 270} << 432;
        QTest::newRow("NHK前") << QStringLiteral("NHK前") << 0 << split(QStringLiteral("NHK前"))
                               << QList<int>{135, 162, 189, 270} << 432;
        // Runs of 1 to 4 half-width characters at the start, in the middle
        // and at the end, with and without the prefix: 5 to 8 bytes, from
        // 2 cells at a pitch of 108 to 4 cells at 81 (72 with the prefix).
        struct Run
        {
            // The name serves both as the text and as the row's tag; plain holds the places
            // without the prefix, prefixed those in mode 2.
            const char* name;
            QList<int> plain;
            QList<int> prefixed;
        };
        // Within a run only the first character follows the byte layout. In 東ABC京, with cells from
        // 81 at 108, A is at byte 2 and so at 189; B and C follow at 216 and 243, although C's own
        // byte 4 would put it at 297. 京 at byte 5 is back in the layout: 297 + 27 = 324.
        const Run runs[] = {
            {"A東京", {135, 162, 270}, {188, 215, 323}},
            {"AB東京", {81, 108, 189, 297}, {162, 189, 243, 324}},
            {"ABC東京", {81, 108, 135, 216, 324}, {162, 189, 216, 270, 351}},
            {"ABCD東京", {67, 94, 121, 148, 229, 310}, {135, 162, 189, 216, 279, 351}},
            {"東A京", {135, 243, 270}, {188, 296, 323}},
            {"東AB京", {81, 189, 216, 297}, {162, 243, 270, 324}},
            {"東ABC京", {81, 189, 216, 243, 324}, {162, 243, 270, 297, 351}},
            {"東ABCD京", {67, 148, 175, 202, 229, 310}, {135, 207, 234, 261, 288, 351}},
            {"東京A", {135, 243, 351}, {188, 296, 404}},
            {"東京AB", {81, 189, 297, 324}, {162, 243, 324, 351}},
            {"東京ABC", {81, 189, 297, 324, 351}, {162, 243, 324, 351, 378}},
            {"東京ABCD", {67, 148, 229, 256, 283, 310}, {135, 207, 279, 306, 333, 360}},
        };
        // Twelve names, each without and with the prefix, give 24 rows.
        for (const Run& r : runs) {
            const QString name = QString::fromUtf8(r.name);
            QTest::newRow(r.name) << name << 0 << split(name) << r.plain << 432;
            // newRow copies its tag, so the temporary string from qPrintable is enough.
            QTest::newRow(qPrintable(QStringLiteral("次は") + name))
                << name << 2 << split(name) << r.prefixed << 432;
        }
        // With the prefix: 4 cells from 135 at 72.
        QTest::newRow("第2中学校 after the prefix")
            << QStringLiteral("第2中学校") << 2 << split(QStringLiteral("第2中学校"))
            << QList<int>{135, 207, 234, 306, 378} << 432;
        // 19 bytes scroll at a pitch of 54; the last character runs past the
        // canvas, which ends with the ninth cell.
        QTest::newRow("scrolling") << QStringLiteral("ABC東京駅八重洲北口") << 0
                                   << split(QStringLiteral("ABC東京駅八重洲北口"))
                                   << QList<int>{0, 27, 54, 81, 135, 189, 243, 297, 351, 405, 459} << 486;
    }
    void mixedNames()
    {
        QFETCH(QString, text);
        QFETCH(int, tsugiwaMode);
        QFETCH(QStringList, chars);
        QFETCH(QList<int>, lefts);
        QFETCH(int, canvasWidth);
        // lefts is read by the index of chars below, so a row with lists of different length has
        // to stop here.
        QCOMPARE(chars.size(), lefts.size());
        Panel drawn(tsugiwaMode);
        drawn.c.setStopName(text);
        const QImage& shown = drawn.c.canvasImage();
        QCOMPARE(shown.width(), canvasWidth);

        QImage expected(shown.size(), QImage::Format_RGB32);
        expected.fill(drawn.back());
        if (tsugiwaMode != 0) {
            // The prefix as it shows before any name.
            Panel prefix(tsugiwaMode);
            // A name has to be set for the prefix to be drawn this way; in mode 2 this one lands
            // at 242, well clear of the 108 columns that are copied.
            prefix.c.setStopName(QStringLiteral("東"));
            // The painter is a temporary and is gone at the end of the line, which leaves the
            // image free for the dots that are set directly below.
            QPainter(&expected).drawImage(0, 0, prefix.c.canvasImage().copy(0, 0, 108, 56));
        }
        for (qsizetype i = 0; i < chars.size(); ++i) {
            // A new sampler for each character, so that nothing of the one before is left in the
            // sample or in the font.
            DotSampler alone;
            alone.print(chars[i]);
            QImage sample = alone.image();
            // A half-width character takes the left half of the 18 columns.
            if (sjis::encodeLossy(chars[i]).size() == 1) QPainter(&sample).fillRect(9, 0, 9, 18, Qt::white);
            sampleDots(sample, expected, lefts[i], 0, rgbOf(kPanelFore));
        }
        // The whole canvas is compared, so a dot too many anywhere fails as surely as one missing.
        QCOMPARE(shown, expected);
    }

    // A name no window could hold (a corrupt file's 32,767 characters) is cut
    // at a character boundary where the canvas would leave 16-bit
    // coordinates (606 cells): the canvas is the cut name's.
    void hugeNameIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tsugiwaMode");
        QTest::addColumn<int>("keptChars");
        QTest::addColumn<int>("canvasWidth");
        const QString kanji = QStringLiteral("東").repeated(32767);
        // 606 × 54 = 32724 still fits in 16 signed bits, which end at 32767; 607 cells would need
        // 32778.
        QTest::newRow("full-width") << kanji << 0 << 606 << 606 * 54;
        // Two half-width characters share a cell, so 1212 of them fill the 606.
        QTest::newRow("half-width") << QStringLiteral("A").repeated(32767) << 0 << 1212 << 606 * 54;
        // 東 at byte 1211 would end past the 1212th byte.
        QTest::newRow("a full-width character across the end")
            << QStringLiteral("A") + kanji.left(32766) << 0 << 606 << 605 * 54;
        // The prefix uses two of the 606 cells, which leaves 604 for the name.
        QTest::newRow("with the prefix") << kanji << 1 << 604 << 606 * 54;
    }
    void hugeNameIsCut()
    {
        QFETCH(QString, text);
        QFETCH(int, tsugiwaMode);
        QFETCH(int, keptChars);
        QFETCH(int, canvasWidth);
        Panel huge(tsugiwaMode);
        huge.c.setStopName(text);
        QCOMPARE(huge.c.canvasWidth(), canvasWidth);
        QVERIFY(huge.c.isScrolling());
        Panel cut(tsugiwaMode);
        cut.c.setStopName(text.left(keptChars));
        QCOMPARE(huge.c.canvasImage(), cut.c.canvasImage());
        Panel shorter(tsugiwaMode);
        // Guards the comparison above. If names were cut earlier than keptChars, the huge and the
        // cut name would still look alike; that one character less changes the picture shows that
        // the last one kept is really drawn.
        shorter.c.setStopName(text.left(keptChars - 1));
        QVERIFY(shorter.c.canvasImage() != cut.c.canvasImage());
    }

    void shownOnePixelUpInTheFrame()
    {
        Panel p;
        p.c.setStopName(QStringLiteral("東京駅八重洲北口"));
        // Grabs the widget as it appears on screen, in the format of the canvas, so that pixels
        // can be compared directly.
        const QImage shot = p.c.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(432, 56));
        const QImage& canvas = p.c.canvasImage();
        // The canvas is 56 rows high and sits one row up, so it covers widget rows 0 to 54. Row 55
        // lies below it and shows plain background, which the next loop checks.
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 432; ++x)
                QCOMPARE(shot.pixel(x, y), canvas.pixel(x, y + 1));
        for (int x = 0; x < 432; ++x)
            QCOMPARE(shot.pixel(x, 55), p.back());
        // What a host composing the display itself is given.
        QCOMPARE(p.c.image(), shot);
    }

    void coloursAreBgr()
    {
        Panel p(1);
        p.c.setDotColour(0x0000FF);    // red
        p.c.setPrefixColour(0xFF0000); // blue
        p.c.setStopName(QStringLiteral("東"));
        const QImage& img = p.c.canvasImage();
        QSet<QRgb> prefix, name;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // The prefix fills the first two cells, so column 108 parts its dots from those of
                // the name.
                if (lit(img, x, y, p.back())) (x < 108 ? prefix : name).insert(img.pixel(x, y));
            }
        }
        // Comparing whole sets also rules out blended shades, which would add a second colour.
        QCOMPARE(prefix, QSet<QRgb>{qRgb(0, 0, 255)});
        QCOMPARE(name, QSet<QRgb>{qRgb(255, 0, 0)});
    }

    void onlyExactlyBlackSamplesLight()
    {
        // One column and one row larger than the 18 × 18 that is read, so that black pixels can be
        // put just outside it.
        QImage sample(19, 19, QImage::Format_RGB32);
        sample.fill(Qt::white);
        sample.setPixel(0, 0, qRgb(0, 0, 0));
        // These three are dark but not black, down to a single step of blue, and must light
        // nothing.
        sample.setPixel(1, 0, qRgb(1, 1, 1));
        sample.setPixel(2, 0, qRgb(0, 0, 1));
        sample.setPixel(3, 0, qRgb(128, 128, 128));
        sample.setPixel(17, 17, qRgb(0, 0, 0));
        sample.setPixel(18, 0, qRgb(0, 0, 0)); // outside the 18 x 18 surface
        sample.setPixel(0, 18, qRgb(0, 0, 0));
        QImage canvas(60, 60, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        const QRgb dot = qRgb(255, 192, 128);
        sampleDots(sample, canvas, 0, 0, dot);
        QImage expected(60, 60, QImage::Format_RGB32);
        expected.fill(Qt::black);
        // Sample pixel (17, 17) goes to 3 × 17 = 51 in both directions, and each dot is two pixels
        // wide and high.
        for (const QPoint at : {QPoint(0, 0), QPoint(51, 51)})
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    expected.setPixel(at.x() + dx, at.y() + dy, dot);
        QCOMPARE(canvas, expected);
    }

    void emptyCellDrawsNothing()
    {
        Panel p;
        // With a name already there, the test would notice dots being erased as well as dots being
        // added.
        p.c.setStopName(QStringLiteral("駅前"));
        const QImage before = p.c.canvasImage();
        int32_t x = 0, y = 0;
        QString cell;
        p.c.addCellDots(x, y, cell);
        QCOMPARE(p.c.canvasImage(), before);
    }

    void substitutedCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("↑ as ←") << QStringLiteral("↑") << QStringLiteral("←");
        QTest::newRow("丨 as ー") << QStringLiteral("丨") << QStringLiteral("ー");
    }
    void substitutedCells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, drawn);
        Panel p;
        int32_t x = 0, y = 0;
        p.c.addCellDots(x, y, cell);
        // The caller's text is changed as well as the drawing, so the substitution is seen through
        // the reference.
        QCOMPARE(cell, drawn);
        QCOMPARE(p.c.canvasImage(), oneCell(drawn, 0));
    }

    // The face a cell is printed in, seen in its dots: the same as the
    // all-Gothic or all-Mincho drawing of the cell.
    void fontRules_data()
    {
        // The modes told apart here: 1 is all Mincho; 2 has kana in Mincho and kanji in Gothic; 3
        // is the reverse of 2; 4 keeps Gothic for the full-width letter, with the half-width
        // letter and kanji in Mincho.
        QTest::addColumn<int>("fontMode");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("gothic");
        QTest::newRow("4 full-width A Gothic") << 4 << QStringLiteral("Ａ") << true;
        QTest::newRow("4 half-width A Mincho") << 4 << QStringLiteral("A") << false;
        QTest::newRow("4 kanji Mincho") << 4 << QStringLiteral("東") << false;
        QTest::newRow("2 kana Mincho") << 2 << QStringLiteral("あ") << false;
        QTest::newRow("2 kanji Gothic") << 2 << QStringLiteral("東") << true;
        QTest::newRow("2 single byte Gothic") << 2 << QStringLiteral("AB") << true;
        QTest::newRow("3 kana Gothic") << 3 << QStringLiteral("あ") << true;
        QTest::newRow("3 kanji Mincho") << 3 << QStringLiteral("東") << false;
        QTest::newRow("1 kana Mincho") << 1 << QStringLiteral("あ") << false;
        // A mode outside the known ones draws like mode 0.
        QTest::newRow("7 acts as Gothic") << 7 << QStringLiteral("東") << true;
    }
    void fontRules()
    {
        QFETCH(int, fontMode);
        QFETCH(QString, cell);
        QFETCH(bool, gothic);
        const QImage g = oneCell(cell, 0);
        const QImage m = oneCell(cell, 1);
        // If both faces gave the same dots, the comparison below would pass whichever one was
        // used.
        QVERIFY2(g != m, "the faces draw this cell alike");
        QCOMPARE(oneCell(cell, fontMode), gothic ? g : m);
    }

    void boldDrawsHeavierDots()
    {
        Panel regular, bold;
        bold.c.setFontBold(true);
        QVERIFY(bold.c.sampler().bold());
        regular.c.setStopName(QStringLiteral("駅前"));
        bold.c.setStopName(QStringLiteral("駅前"));
        // Both panels show the same name and differ in weight alone, so the extra lit pixels come
        // from the bold face.
        QVERIFY(litCount(bold.c.canvasImage(), bold.back()) >
                litCount(regular.c.canvasImage(), regular.back()));
    }

    void smallWaSitsLower()
    {
        // Mode 1 has the small second character and mode 2 the full-sized one. Columns 0 to 53
        // hold 次 and 54 to 107 hold は.
        Panel small(1), same(2);
        small.c.setStopName(QStringLiteral("駅"));
        same.c.setStopName(QStringLiteral("駅"));
        const Box tsugi = inkBox(small.c.canvasImage(), 0, 54, small.back());
        const Box waSmall = inkBox(small.c.canvasImage(), 54, 108, small.back());
        const Box waSame = inkBox(same.c.canvasImage(), 54, 108, same.back());
        // An empty box has no usable top or height, so the comparisons below need this first.
        QVERIFY(!tsugi.empty() && !waSmall.empty() && !waSame.empty());
        QVERIFY(waSmall.top > tsugi.top);
        QVERIFY(waSmall.height() < tsugi.height());
        QVERIFY(waSmall.top > waSame.top);
        QVERIFY(waSmall.height() < waSame.height());
        // Same size: "次" is unchanged by the mode.
        QCOMPARE(inkBox(same.c.canvasImage(), 0, 54, same.back()).height(), tsugi.height());
    }

    void prefixLeavesTheSurfaceAt14Regular()
    {
        Panel p(1);
        // Bold is switched on for the prefix, so that the last check can show the sampler coming
        // back to regular.
        p.c.setPrefixBold(true);
        QCOMPARE(p.c.sampler().pointSize(), 14.25);
        p.c.addPrefixDots();
        QCOMPARE(p.c.sampler().pointSize(), 14.0);
        QVERIFY(!p.c.sampler().bold());
    }

    // An out-of-range prefix rule keeps the face of the last cell drawn.
    void prefixFaceCarriesOver()
    {
        Panel carried(1), mincho(1);
        carried.c.setFontMode(1);
        int32_t x = 0, y = 0;
        QString cell = QStringLiteral("東");
        // Draws one Mincho cell just to leave that face in the sampler; its dots are wiped again
        // before the prefix is drawn.
        carried.c.addCellDots(x, y, cell);
        carried.c.setPrefixFontMode(7);
        carried.c.setBackColour(kPanelBack); // clears the canvas
        carried.c.addPrefixDots();
        mincho.c.setPrefixFontMode(2);
        mincho.c.addPrefixDots();
        QCOMPARE(carried.c.canvasImage(), mincho.c.canvasImage());
        Panel gothic(1);
        gothic.c.addPrefixDots();
        // Shows that the two faces differ for the prefix; without it the equality above would
        // prove little.
        QVERIFY(gothic.c.canvasImage() != mincho.c.canvasImage());
    }

    void backColourErasesTheName()
    {
        Panel p;
        p.c.setStopName(QStringLiteral("駅前"));
        p.c.setDotColour(0x00FF00);
        // The name is still there after a change of dot colour, so it is the background change
        // that removes it.
        QVERIFY(litCount(p.c.canvasImage(), p.back()) > 0);
        p.c.setBackColour(0x800000);
        // Counted against the new background, since back() would still give the old one.
        QCOMPARE(litCount(p.c.canvasImage(), rgbOf(0x800000)), 0);
    }

    void emptyNameBlanks()
    {
        Panel p;
        p.c.setStopName(QStringLiteral("駅前"));
        // A name is shown first, so that the blank canvas comes from clearing and not from a
        // display that was never used.
        p.c.setStopName(QString());
        QCOMPARE(litCount(p.c.canvasImage(), p.back()), 0);
        QVERIFY(!p.c.isScrolling());
    }

    void tsugiwaModeRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("2") << 2 << 2;
        // Values past either end become 0, which means no prefix; they are not moved to the
        // nearest valid mode.
        QTest::newRow("3") << 3 << 0;
        QTest::newRow("-1") << -1 << 0;
    }
    void tsugiwaModeRange()
    {
        QFETCH(int, value);
        StopNameDisplay c;
        c.setPrefixMode(int16_t(value));
        QTEST(int(c.prefixMode()), "stored");
    }
};

QTEST_MAIN(TestStopNameDisplay)
#include "test_stopnamedisplay.moc"
