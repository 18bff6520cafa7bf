// The fare panel's composed picture without any window: a change marks
// only its own place, a sequence of frames ends as that last frame alone
// would show, the name is set again only when it changed, and the lamp
// test gives the frame back.
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanelFace.h"
#include "panel/FarePanelImage.h"
#include "panel/core/SlotGrid.h"
#include "platform/Fonts.h"
#include "settings/core/Options.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace q58;

namespace {

// Too wide for the name window, so the display has to scroll it; nameSetAgainOnlyWhenChanged
// checks that first.
const QString kLong = QStringLiteral("県立中央病院前北口バスターミナル");

// Slot s holds base + 10 s, so with base 100 slot 1 shows 110 and slot 17 shows 270. The name is
// the same for every base: two such frames differ in their slots alone.
FareFrame fares(int base)
{
    FareFrame frame;
    for (int s = 1; s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = base + 10 * s;
    frame.name.text = QStringLiteral("市役所前");
    return frame;
}

// A panel image with the built-in face and the first-start look.
struct Fixture
{
    // Every Fixture starts from the same look and face, so two of them given the same calls must
    // compose the same picture. The tests lean on this whenever they compare with a fresh one.
    FarePanelImage image;
    Fixture()
    {
        image.setLook(Options{});
        image.setBacklightLook(renderPanelFace(), 0xC0FFC0);
    }
};

// Joins the rectangles of all signals caught so far. The number of signals and how they overlap do
// not matter, only the area they cover together.
QRegion changedRegion(const QSignalSpy& spy)
{
    QRegion r;
    for (const QList<QVariant>& args : spy)
        r += args.at(0).toRect();
    return r;
}

// Empty when a and b agree everywhere outside area.
QString differenceOutside(const QImage& a, const QImage& b, const QRegion& area)
{
    // Both images must have the same size, since the loops run over a's. The first differing pixel
    // is returned as text so that a failing QCOMPARE prints where it is.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!area.contains(QPoint(x, y)) && a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("differs at %1,%2").arg(x).arg(y);
    return {};
}

using Change = std::function<void(FarePanelImage&)>;

} // namespace

// Test data columns need their types known to Qt's meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(FareFrame)

class TestFarePanelImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pictures with text are compared pixel by pixel, so the fonts must be settled before the
    // first panel image is made.
    void initTestCase() { installFontSubstitutes(); }

    void changeMarksItsPlaceOnly_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QRegion>("place");
        QRegion labels;
        for (int s = 1; s <= slotgrid::kSlotCount; ++s)
            labels += slotgrid::labelRect(s);
        QTest::newRow("one slot's value") << Change([](FarePanelImage& i) {
            FareFrame f = fares(100);
            f.slots[17] = 990;
            i.showFrame(f);
        }) << QRegion(slotgrid::slotRect(17));
        QTest::newRow("the name") << Change([](FarePanelImage& i) {
            FareFrame f = fares(100);
            f.name.text = QStringLiteral("駅前");
            i.showFrame(f);
        }) << QRegion(slotgrid::kNameWindow);
        QTest::newRow("the numbering") << Change([](FarePanelImage& i) { i.setNumbering(3, 1); }) << labels;
        QTest::newRow("the labels' colour alone")
            << Change([](FarePanelImage& i) { i.setLabelColour(0x00FF00); }) << labels;
        QTest::newRow("the backlight")
            << Change([](FarePanelImage& i) { i.setBacklightLook(QImage(), 0x00FF00); })
            << QRegion(0, 0, kPanelWidth, kPanelHeight);
    }
    void changeMarksItsPlaceOnly()
    {
        QFETCH(Change, change);
        QFETCH(QRegion, place);
        Fixture f;
        f.image.showFrame(fares(100));
        const QImage before = f.image.image();
        QSignalSpy changed(&f.image, &FarePanelImage::changed);
        change(f.image);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changedRegion(changed), place);
        const QImage after = f.image.image();
        QVERIFY(after != before);
        QCOMPARE(differenceOutside(before, after, place), QString());
        // Composed piecemeal, the picture is what a fresh compose gives.
        Fixture fresh;
        fresh.image.showFrame(fares(100));
        change(fresh.image);
        QCOMPARE(after, fresh.image.image());
    }

    void framesEndAsTheLastAlone_data()
    {
        QTest::addColumn<FareFrame>("first");
        QTest::addColumn<FareFrame>("last");
        FareFrame cleared = fares(100);
        // The cleared frame still carries its values; only the flag tells the panel to show none
        // of them.
        cleared.cleared = true;
        FareFrame partly = fares(300);
        // Slots 1 to 11 hold no value while slot 12 onwards shows 420 and up. After the first
        // frame, slot 1 must not be left showing its old 110.
        for (int s = 1; s < 12; ++s)
            partly.slots[size_t(s)] = QVariant();
        FareFrame prefixed = fares(200);
        prefixed.name.prefixMode = 2;
        FareFrame texts = fares(100);
        texts.slots[3] = QStringLiteral(" ");
        texts.slots[4] = QStringLiteral("12");
        QTest::newRow("fares to other fares") << fares(100) << fares(500);
        QTest::newRow("fares to cleared") << fares(100) << cleared;
        QTest::newRow("cleared to fares") << cleared << fares(100);
        QTest::newRow("slots never set since the clear") << fares(100) << partly;
        QTest::newRow("a prefix mode") << fares(100) << prefixed;
        QTest::newRow("texts in slots") << fares(100) << texts;
    }
    void framesEndAsTheLastAlone()
    {
        QFETCH(FareFrame, first);
        QFETCH(FareFrame, last);
        Fixture seq;
        seq.image.showFrame(first);
        // The result is dropped on purpose: the call makes the first frame really drawn, so
        // leftovers of it would show in the second.
        seq.image.image();
        seq.image.showFrame(last);
        Fixture alone;
        alone.image.showFrame(last);
        QCOMPARE(seq.image.image(), alone.image.image());
    }

    void nameSetAgainOnlyWhenChanged()
    {
        Fixture f;
        int64_t now = 0;
        const StopNameDisplay& name = f.image.stopName();
        f.image.setScrollClock([&now] { return now; });
        FareFrame frame = fares(100);
        frame.name.text = kLong;
        f.image.showFrame(frame);
        QVERIFY(name.isScrolling());
        const int start = name.canvasLeft();
        for (int ms = 1; ms <= 300; ++ms) {
            now = int64_t(ms) * 1'000'000;
            f.image.runDueScrollPasses();
        }
        const int moved = name.canvasLeft();
        QVERIFY(moved != start);
        // The same frame again (a fare changed): the scroll goes on.
        frame.slots[1] = 990;
        f.image.showFrame(frame);
        QCOMPARE(name.canvasLeft(), moved);
        // A new generation: the name is set again and starts over.
        ++frame.name.generation;
        f.image.showFrame(frame);
        QCOMPARE(name.canvasLeft(), start);
        f.image.setScrollClock({});
    }

    // The lamp test lights every segment and ends with every slot 0, as
    // the trip's frame after it has them, whatever came in between; the
    // next frame then writes what changed from those 0s.
    void lampTestEndsOnZeros()
    {
        Fixture f;
        f.image.showFrame(fares(100));
        const QImage shown = f.image.image();
        f.image.showLampTest(true);
        for (int s = 1; s <= kFrameSlots; ++s)
            QCOMPARE(f.image.slot(s).value().toString(), QStringLiteral("888"));
        QVERIFY(f.image.image() != shown);
        f.image.showFrame(fares(500));
        QCOMPARE(f.image.slot(1).value().toString(), QStringLiteral("888"));
        f.image.showLampTest(false);
        Fixture zeros;
        zeros.image.showFrame(fares(0));
        zeros.image.showLampTest(true);
        zeros.image.showLampTest(false);
        QCOMPARE(f.image.image(), zeros.image.image());
        for (int s = 1; s <= kFrameSlots; ++s)
            QCOMPARE(f.image.slot(s).value(), QVariant(0));

        f.image.showFrame(fares(500));
        Fixture alone;
        alone.image.showFrame(fares(500));
        QCOMPARE(f.image.image(), alone.image.image());
    }

    // A slot written other than by a frame (blanked by a settings load)
    // keeps what it shows while the frames leave it alone, and takes the
    // frame's once it changes.
    void slotWrittenElsewhereSurvivesUntilItsFrameChanges()
    {
        Fixture f;
        FareFrame frame = fares(100);
        f.image.showFrame(frame);
        f.image.blankSlots();
        frame.slots[1] = 990;
        f.image.showFrame(frame);
        QCOMPARE(f.image.slot(3).value(), QVariant(QStringLiteral(" ")));
        QCOMPARE(f.image.slot(1).value(), QVariant(990));
        frame.slots[3] = 555;
        f.image.showFrame(frame);
        QCOMPARE(f.image.slot(3).value(), QVariant(555));
    }

    // The labels come out as labels of their own would draw themselves.
    void labelsDrawnAsLabels_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("scheme");
        QTest::newRow("white") << 0xFFFFFF << 3;
        QTest::newRow("a backlight's colour") << 0x40A0FF << 3;
        QTest::newRow("other numbering, a backlight's colour") << 0x40A0FF << 0;
    }
    void labelsDrawnAsLabels()
    {
        QFETCH(int, colour);
        QFETCH(int, scheme);
        Fixture f;
        f.image.setNumbering(int16_t(scheme), 1);
        f.image.setLabelColour(colour);
        const QImage composed = f.image.image();
        Fixture bare;
        Options hidden;
        hidden.ticketLabels.shown = 0;
        bare.image.setLook(hidden);
        bare.image.setNumbering(int16_t(scheme), 1);
        const QImage under = bare.image.image();
        for (const int k : {1, 2, 17, 40}) {
            const QLabel& part = f.image.ticketLabel(k);
            QLabel real(part.text());
            real.setFont(part.font());
            real.setPalette(part.palette());
            real.setAlignment(part.alignment());
            real.resize(part.size());
            QImage expected = under.copy(part.geometry());
            real.render(&expected, QPoint(), QRegion(), QWidget::RenderFlags());
            QCOMPARE(composed.copy(part.geometry()), expected);
        }
    }

    // Nothing of it is ever on screen.
    void noWindow()
    {
        Fixture f;
        f.image.showFrame(fares(100));
        QCOMPARE(f.image.image().size(), QSize(kPanelWidth, kPanelHeight));
        // Looks at every widget the application has, parts inside the panel image included, after
        // a full compose that might have shown one.
        for (QWidget* w : QApplication::allWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
};

QTEST_MAIN(TestFarePanelImage)
#include "test_fare_panel_image.moc"
