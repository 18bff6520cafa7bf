// The seven-segment digit row: its rules read back from the rendered image,
// its limits, the lamp test, its persisted properties and the size classes.
#include "FakeModal.h"
#include "controls/SegmentDisplay.h"
#include "controls/core/SegmentRules.h"
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <functional>

using namespace q58;

namespace {

// Colours carry red in the low byte, so 0x72D2F8 is red F8, green D2, blue 72; they go through
// toQColor before they are compared with pixels. litFallsOnUnlit sets no colours, so kLit has to
// match what a new display uses.
constexpr int32_t kUnlit = 0x969696;
constexpr int32_t kLit = 0x72D2F8;
constexpr int32_t kBack = 0x808080;

// Which pixels of one place a single character inks, drawn on its own.
QImage glyphMask(const SegmentDisplay& d, QChar c)
{
    const digits::SizeClass size = digits::sizeClass(d.digitSize());
    QImage img(size.placeWidth, size.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    if (c != QLatin1Char(' ')) {
        QPainter p(&img);
        p.setFont(digitFont(digits::faceName(d.digitStyle()), size.placeWidth, size.height, d.digitBold()));
        p.setPen(Qt::white);
        p.drawText(0, size.height, QString(c));
    }
    return img;
}

// Only pure white counts, so a half-toned edge pixel would be taken as not inked.
bool inked(const QImage& mask, int x, int y)
{
    return mask.pixel(x, y) == qRgb(255, 255, 255);
}

// Reads the display back: for each place, the character whose segments are
// lit ('?' when the lit pixels match none). Fails the test when a pixel has
// a colour other than background, unlit and lit, or when lit and unlit
// pixels together are not exactly the place's "8".
QString readDisplay(const SegmentDisplay& d)
{
    // The space comes first and stands for a dark place. A character missing from this list would
    // read back as '?'.
    static const QString kCandidates = QStringLiteral(" 0123456789-");
    const digits::SizeClass size = digits::sizeClass(d.digitSize());
    const QImage img = d.image();
    const QImage eight = glyphMask(d, QLatin1Char('8'));
    QList<QImage> masks;
    for (const QChar c : kCandidates)
        masks.append(glyphMask(d, c));

    QString out;
    for (int place = 0; place < d.places(); ++place) {
        const int x0 = place * size.placeWidth;
        QImage lit(size.placeWidth, size.height, QImage::Format_RGB32);
        lit.fill(Qt::black);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.placeWidth; ++x) {
                const QRgb px = img.pixel(x0 + x, y);
                // The three colours must differ from one another, or a pixel could count as both
                // lit and unlit, or as background.
                const bool isLit = px == toQColor(d.litColour()).rgb();
                const bool isUnlit = px == toQColor(d.unlitColour()).rgb();
                if (!isLit && !isUnlit && px != toQColor(d.backColour()).rgb()) {
                    qWarning("place %d pixel %d,%d has a stray colour %08x", place, x, y, px);
                    // The warning by itself fails nothing; the returned text does, since no
                    // expected row of digits equals it. The same goes for the return below.
                    return QStringLiteral("<stray>");
                }
                // A place showing "5" still has all the segments of its "8" drawn, some lit and
                // the rest unlit, so the two colours together must cover the ink of the 8 and
                // nothing else.
                if ((isLit || isUnlit) != inked(eight, x, y)) {
                    qWarning("place %d pixel %d,%d is off its 8", place, x, y);
                    return QStringLiteral("<off8>");
                }
                if (isLit) lit.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        // Whole images are compared, so one pixel too many or too few in a segment gives '?'. Both
        // sides are RGB32 in black and white, which makes the comparison fair.
        const qsizetype match = masks.indexOf(lit);
        out.append(match < 0 ? QLatin1Char('?') : kCandidates[match]);
    }
    return out;
}

// The rows below fill this by position: {0, 3, 0, 4} is zero mode 0, fill 3, shift 0 and 4 places.
// A new field in the middle would change what they mean without an error.
struct Settings
{
    int16_t zeroMode = 0;
    int16_t fillZero = 0;
    int16_t shift = 0;
    int16_t places = 3;
};

} // namespace

// Lets a QVariant hold Settings, which the test table needs. It stands outside the namespaces and
// before the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(Settings)

class TestSegmentDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other tests, since the displays and the masks both ask for the faces by
    // name.
    void initTestCase() { installFontSubstitutes(); }

    // One table for the zero rule, zero fill, shift and the cut to places,
    // checked both on the rule and on what the fare digits light.
    void shows_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("places");
        // A QVariant holding an empty string, which is not the same as a QVariant holding nothing.
        const QVariant empty = QString();
        QTest::newRow("120") << QVariant(120) << Settings{} << QStringLiteral("120");
        QTest::newRow("5 rightmost") << QVariant(5) << Settings{} << QStringLiteral("  5");
        QTest::newRow("5 fill 3") << QVariant(5) << Settings{0, 3, 0, 3} << QStringLiteral("005");
        QTest::newRow("5 shift 1") << QVariant(5) << Settings{0, 0, 1, 3} << QStringLiteral(" 5 ");
        QTest::newRow("5 shift 2") << QVariant(5) << Settings{0, 0, 2, 3} << QStringLiteral("5  ");
        QTest::newRow("0 mode 1 fill 2") << QVariant(0) << Settings{1, 2, 0, 3} << QStringLiteral(" 00");
        // Digits that do not fit are lost on the left: 345 keeps 45.
        QTest::newRow("345 in 2 places") << QVariant(345) << Settings{0, 0, 0, 2} << QStringLiteral("45");
        // Mode 1 shows the zero, fill makes it two digits, and the third place stays dark on the
        // left.
        QTest::newRow("1230 in 3 places") << QVariant(1230) << Settings{} << QStringLiteral("230");
        QTest::newRow("one space") << QVariant(QStringLiteral(" ")) << Settings{} << QStringLiteral("   ");
        QTest::newRow("dash text") << QVariant(QStringLiteral("-")) << Settings{} << QStringLiteral("  -");
        // The sign is not counted in the fill, so three digits and the dash need four places.
        QTest::newRow("-5 fill 3") << QVariant(-5) << Settings{0, 3, 0, 4} << QStringLiteral("-005");
        // Filling works on a whole number: 12.5 becomes 13 and then 013.
        QTest::newRow("12.5 rounds up in fill")
            << QVariant(12.5) << Settings{0, 3, 0, 3} << QStringLiteral("013");
        QTest::newRow("numeric text fill")
            << QVariant(QStringLiteral("7")) << Settings{0, 2, 0, 3} << QStringLiteral(" 07");
        QTest::newRow("text fill ignored")
            << QVariant(QStringLiteral("-")) << Settings{0, 3, 0, 3} << QStringLiteral("  -");
        QTest::newRow("whole double") << QVariant(180.0) << Settings{} << QStringLiteral("180");
        QTest::newRow("mode 0, fill 2 on a blanked 0")
            << QVariant(0) << Settings{0, 2, 0, 3} << QStringLiteral("   ");
        // The zero rule: 0, −1 and the empty text under each mode.
        const struct
        {
            // The number of the mode, then what three places show for 0, for −1 and for the empty
            // text. Mode 1 turns the empty text into a 0 while mode -1 leaves it dark; modes 2 and
            // 3 show −1 as 0.
            int16_t mode;
            const char* zero;
            const char* minusOne;
            const char* empty;
        } rules[] = {
            {0, "   ", " -1", "   "}, {1, "  0", " -1", "  0"},  {2, "   ", "  0", "   "},
            {3, "  0", "  0", "  0"}, {-1, "  0", " -1", "   "},
        };
        // Five modes with four values each give 20 rows; the text "0" must be treated as the
        // number 0.
        for (const auto& r : rules) {
            const Settings s{r.mode, 0, 0, 3};
            QTest::addRow("mode %d: 0", r.mode) << QVariant(0) << s << QString::fromLatin1(r.zero);
            QTest::addRow("mode %d: -1", r.mode) << QVariant(-1) << s << QString::fromLatin1(r.minusOne);
            QTest::addRow("mode %d: empty", r.mode) << empty << s << QString::fromLatin1(r.empty);
            QTest::addRow("mode %d: text 0", r.mode)
                << QVariant(QStringLiteral("0")) << s << QString::fromLatin1(r.zero);
        }
    }
    void shows()
    {
        QFETCH(QVariant, value);
        QFETCH(Settings, settings);
        QFETCH(QString, places);
        // The rule is checked before the drawing, so a failure here lies in placeText and one at
        // the end lies in the control.
        QCOMPARE(
            digits::placeText(value, settings.zeroMode, settings.fillZero, settings.shift, settings.places),
            places);

        // The order of the setters matters. Places goes before fill and shift, which are limited
        // by it, and the value goes last, because settings show only when a value is written.
        SegmentDisplay d;
        d.setDigitSize(2);
        d.setDigitStyle(1);
        d.setPlaces(settings.places);
        d.setZeroMode(settings.zeroMode);
        d.setFillZero(settings.fillZero);
        d.setShift(settings.shift);
        d.setValue(value);
        QCOMPARE(readDisplay(d), places);
    }

    void limits_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored");
        // A places out of range becomes 4, neither the nearest bound nor the 3 that limits() has
        // set before.
        QTest::newRow("places 0") << "places" << 0 << 4;
        QTest::newRow("places 16") << "places" << 16 << 4;
        QTest::newRow("places -3") << "places" << -3 << 4;
        QTest::newRow("places 15") << "places" << 15 << 15;
        QTest::newRow("digitSize 7") << "digitSize" << 7 << 0;
        QTest::newRow("digitSize -1") << "digitSize" << -1 << 0;
        QTest::newRow("digitSize 3") << "digitSize" << 3 << 3;
        // With the 3 places of limits(), fillZero goes no higher than 3 and shift no higher than
        // 2, which is one less than places.
        QTest::newRow("fillZero above places") << "fillZero" << 5 << 3;
        QTest::newRow("fillZero negative stays") << "fillZero" << -2 << -2;
        QTest::newRow("zeroMode 4") << "zeroMode" << 4 << 0;
        QTest::newRow("zeroMode 3") << "zeroMode" << 3 << 3;
        // Kept because −1 is a mode of its own, with its own row in the zero rule table above.
        QTest::newRow("zeroMode -1 stays") << "zeroMode" << -1 << -1;
        QTest::newRow("shift places") << "shift" << 3 << 2;
        QTest::newRow("shift negative") << "shift" << -1 << 0;
    }
    void limits()
    {
        QFETCH(QString, property);
        QFETCH(int, written);
        QFETCH(int, stored);
        SegmentDisplay d;
        d.setPlaces(3);
        // Pairs each property's setter with its getter so that one test body serves the whole
        // table. The lambdas hold d by reference and must not outlive it; a property name missing
        // here makes at() throw.
        const std::map<QString, std::pair<std::function<void(int16_t)>, std::function<int()>>> access = {
            {"places", {[&](int16_t v) { d.setPlaces(v); }, [&] { return int(d.places()); }}},
            {"digitSize", {[&](int16_t v) { d.setDigitSize(v); }, [&] { return int(d.digitSize()); }}},
            {"fillZero", {[&](int16_t v) { d.setFillZero(v); }, [&] { return int(d.fillZero()); }}},
            {"zeroMode", {[&](int16_t v) { d.setZeroMode(v); }, [&] { return int(d.zeroMode()); }}},
            {"shift", {[&](int16_t v) { d.setShift(v); }, [&] { return int(d.shift()); }}},
        };
        access.at(property).first(int16_t(written));
        QCOMPARE(access.at(property).second(), stored);
        // places and digitSize resize the control to whole places.
        const digits::SizeClass size = digits::sizeClass(d.digitSize());
        // Checked after every row, so a setter that should leave the size alone is covered too.
        QCOMPARE(d.size(), QSize(d.places() * size.placeWidth, size.height));
    }

    void settingsWaitForTheNextValue()
    {
        SegmentDisplay d;
        d.setPlaces(3);
        d.setValue(5);
        const QImage before = d.image();
        d.setFillZero(3);
        d.setShift(1);
        d.setZeroMode(3);
        QCOMPARE(d.image(), before);
        // Writing the same value again is enough to bring the settings in: 5 filled to 005 and
        // moved one place left loses its first zero and shows "05 ".
        d.setValue(5);
        QCOMPARE(readDisplay(d), QStringLiteral("05 "));
        // A smaller places does not re-limit the settings already written.
        d.setPlaces(2);
        QCOMPARE(d.fillZero(), int16_t(3));
        QCOMPARE(d.shift(), int16_t(1));
    }

    void resetIsALampTestThatKeepsTheSettings()
    {
        SegmentDisplay d;
        d.setDigitSize(2);
        d.setPlaces(3);
        d.setZeroMode(2);
        d.setFillZero(2);
        d.setShift(1);
        // Fill 2 and shift 1 are in force, yet all three places light: the lamp test passes them
        // by. It also replaces the value, as the next lines show.
        d.lightAll();
        QCOMPARE(readDisplay(d), QStringLiteral("888"));
        QCOMPARE(d.value(), QVariant(QStringLiteral("888")));
        QCOMPARE(d.zeroMode(), int16_t(2));
        QCOMPARE(d.fillZero(), int16_t(2));
        QCOMPARE(d.shift(), int16_t(1));
        d.blankAll();
        QCOMPARE(readDisplay(d), QStringLiteral("   "));
        // The kept settings work again with the next value: 7 is filled to 07 and moved one place
        // left.
        d.setValue(7);
        QCOMPARE(readDisplay(d), QStringLiteral("07 "));
    }

    // Every size class and face: a lit "8" covers the unlit "8" exactly and a
    // lit "5" lies within it; the 8 fills the place height.
    void litFallsOnUnlit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("style");
        // Four sizes with three faces, 12 rows in all.
        for (int size = 0; size < 4; ++size)
            for (int style = 0; style < 3; ++style)
                QTest::addRow("size %d style %d", size, style) << size << style;
    }
    void litFallsOnUnlit()
    {
        QFETCH(int, size);
        QFETCH(int, style);
        SegmentDisplay d;
        d.setPlaces(3);
        d.setDigitSize(int16_t(size));
        d.setDigitStyle(int16_t(style));
        const digits::SizeClass sc = digits::sizeClass(int16_t(size));
        // The faces must really be the seven-segment ones, not a fallback.
        const QString face = digits::faceName(int16_t(style));
        // QFontInfo tells which font was really found, whereas QFont would only repeat the name it
        // was asked for. The next check does the same for the bare face name.
        QCOMPARE(QFontInfo(digitFont(face, sc.placeWidth, sc.height, d.digitBold())).family(),
                 digitFamily(face));
        QCOMPARE(QFontInfo(QFont(face)).family(), digitFamily(face));
        QCOMPARE(d.image().size(), QSize(3 * sc.placeWidth, sc.height));

        // With an 8 in all three places no segment is left unlit, so an unlit pixel means that the
        // lit and unlit drawings are out of line.
        d.setValue(888);
        const QImage img = d.image();
        int lit = 0;
        bool top = false, bottom = false;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                QVERIFY2(img.pixel(x, y) != toQColor(kUnlit).rgb(), "an unlit pixel shows beside a lit 8");
                if (img.pixel(x, y) == toQColor(kLit).rgb()) {
                    ++lit;
                    // Set once ink is met in the first and in the last row; both are needed for
                    // the digit to fill the height.
                    top |= y == 0;
                    bottom |= y == sc.height - 1;
                }
            }
        }
        QVERIFY(lit > 0);
        QVERIFY(top && bottom);
        QCOMPARE(readDisplay(d), QStringLiteral("888"));
        // That the 5 lies within the 8 is checked by readDisplay, which gives "<off8>" for a pixel
        // outside it.
        d.setValue(555);
        QCOMPARE(readDisplay(d), QStringLiteral("555"));
    }

    // Displays showing the same text in the same look share one drawn
    // surface, which stays as shown however many texts come after it; a
    // colour of its own draws a surface of its own.
    void sharedSurfacesStayAsShown()
    {
        SegmentDisplay kept;
        kept.setPlaces(3);
        kept.setValue(123);
        // A deep copy, so that drawing into the shared surface later could not change the picture
        // it is compared with.
        const QImage shown = kept.image().copy();
        SegmentDisplay other;
        other.setPlaces(3);
        // Runs through 0 to 999 twice, so each text is asked for again after 999 others.
        for (int v = 0; v < 2000; ++v) {
            other.setValue(v % 1000);
            QVERIFY(!other.image().isNull());
        }
        QCOMPARE(kept.image(), shown);
        QCOMPARE(readDisplay(kept), QStringLiteral("123"));
        other.setValue(123);
        // QImage compares pixels, so this proves an equal picture and not that the memory is
        // shared.
        QCOMPARE(other.image(), shown);
        other.setLitColour(0x0000FF);
        other.setValue(123);
        QVERIFY(other.image() != shown);
        QCOMPARE(readDisplay(other), QStringLiteral("123"));
    }

    void showSetDlgStoresWhatTheDialogGives()
    {
        test::FakeModal fake;
        SegmentDisplay d;
        d.setPlaces(3);
        d.setValue(5);
        d.setZeroMode(1);
        DigitDialogValues seen;
        // One answer is queued. The first editStyle uses it up and returns its 1; the second finds
        // none and ends as cancelled, though it still counts as a request.
        fake.digitAnswers.push_back([&](DigitDialogValues& v) {
            seen = v;
            // The order is zero mode, shift, fill, which differs from Settings above.
            v = DigitDialogValues{3, 1, 9}; // fill 9 is beyond places: kept as given
            return 1;
        });
        QCOMPARE(d.editStyle(), 1);
        QCOMPARE(seen.zeroMode, int16_t(1));
        QCOMPARE(d.zeroMode(), int16_t(3));
        QCOMPARE(d.shift(), int16_t(1));
        QCOMPARE(d.fillZero(), int16_t(9));
        // No value was written after the dialog, so unlike the setters its answer shows at once.
        // Fill 9 runs past the three places and is cut on the left, which leaves "05 ".
        QCOMPARE(readDisplay(d), QStringLiteral("05 "));

        // Cancelled: nothing changes.
        QCOMPARE(d.editStyle(), 0);
        QCOMPARE(fake.digitRequests, 2);
        QCOMPARE(d.zeroMode(), int16_t(3));
        QCOMPARE(d.fillZero(), int16_t(9));
        QCOMPARE(readDisplay(d), QStringLiteral("05 "));
    }

    // The panel drags its window from presses on its background, so presses
    // on a digit must not reach it.
    void clicksStayWithTheDigit()
    {
        // Qt passes a mouse event that a child ignores on to its parent, so a count here means
        // that the digit let one through.
        struct Background : QWidget
        {
            int presses = 0;
            void mousePressEvent(QMouseEvent*) override { ++presses; }
            void mouseDoubleClickEvent(QMouseEvent*) override { ++presses; }
        } panel;
        // The panel is its parent and deletes it.
        auto* d = new SegmentDisplay(&panel);
        // A double click sends plain presses as well as its own event, which is why the panel
        // counts both.
        QTest::mouseDClick(d, Qt::RightButton);
        QTest::mouseDClick(d, Qt::LeftButton);
        QTest::mousePress(d, Qt::LeftButton);
        QCOMPARE(panel.presses, 0);
    }

    void lookFollowsTheSystemVersion()
    {
        // Of these pairs bold is checked as true just for (2, 5); (1, 5) has the same second
        // number and is not bold, so both numbers matter. The extra spacing goes with a second
        // number of 4.
        QCOMPARE(digits::lookForVersion(1, 4).bold, false);
        QCOMPARE(digits::lookForVersion(1, 4).charExtra, 1);
        QCOMPARE(digits::lookForVersion(2, 4).charExtra, 1);
        QCOMPARE(digits::lookForVersion(1, 5).bold, false);
        QCOMPARE(digits::lookForVersion(2, 5).bold, true);
        QCOMPARE(digits::lookForVersion(2, 10).charExtra, 0);
        const SegmentDisplay d;
        QVERIFY(d.digitBold());
        QCOMPARE(d.charExtra(), 0);
    }
};

// Makes the application object that widgets and fonts need. The moc output is included below
// because the test class is declared in this source file.
QTEST_MAIN(TestSegmentDisplay)
#include "test_segmentdisplay.moc"
