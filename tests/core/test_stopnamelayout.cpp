// The pure rules of the stop-name display: layout, substitutions, font
// rules and the scroll step.
#include "controls/core/StopNameLayout.h"

#include <QTest>

using namespace q58;
using namespace q58::stopname;

// Face has to be a known metatype because the test tables keep it in a QVariant, as column, row
// value and fetched expectation. The macro specializes a Qt template, so it stands at global scope
// with the full name, ahead of the class that uses it.
Q_DECLARE_METATYPE(q58::stopname::Face)

class TestStopNameLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutTable_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("canvasWidth");
        QTest::addColumn<int>("canvasLeft");
        QTest::addColumn<bool>("scrolls");
        // bytes prefix first pitch passes width left scrolls
        QTest::newRow("empty") << 0 << false << 0 << 0 << 0 << 432 << 0 << false;
        // A single byte makes no whole two-byte cell, so even with the prefix it gets neither an
        // offset nor the prefix's passes.
        QTest::newRow("one byte") << 1 << false << 0 << 0 << 1 << 432 << 0 << false;
        QTest::newRow("one byte, prefix: no extra passes") << 1 << true << 0 << 0 << 1 << 432 << 0 << false;
        QTest::newRow("c1") << 2 << false << 188 << 0 << 2 << 432 << 0 << false;
        // The positions follow whole cells, bytes / 2, while the passes follow bytes: 3 bytes are
        // placed like 2 but take 3 passes.
        QTest::newRow("c1 odd byte") << 3 << false << 188 << 0 << 3 << 432 << 0 << false;
        // From one cell up the prefix adds 4 passes, here 2 + 4 = 6, and moves the first cell
        // right to make room.
        QTest::newRow("c1 prefix") << 2 << true << 242 << 0 << 6 << 432 << 0 << false;
        QTest::newRow("c2") << 4 << false << 135 << 108 << 4 << 432 << 0 << false;
        QTest::newRow("c2 prefix") << 4 << true << 188 << 108 << 8 << 432 << 0 << false;
        QTest::newRow("c3") << 6 << false << 81 << 108 << 6 << 432 << 0 << false;
        QTest::newRow("c3 prefix") << 6 << true << 162 << 81 << 10 << 432 << 0 << false;
        QTest::newRow("c4") << 8 << false << 67 << 81 << 8 << 432 << 0 << false;
        QTest::newRow("c4 prefix") << 8 << true << 135 << 72 << 12 << 432 << 0 << false;
        QTest::newRow("c5") << 10 << false << 27 << 81 << 10 << 432 << 0 << false;
        QTest::newRow("c5 prefix") << 10 << true << 135 << 54 << 14 << 432 << 0 << false;
        QTest::newRow("c6") << 12 << false << 21 << 66 << 12 << 432 << 0 << false;
        // This is the longest prefixed name that fits: 108 + 6 * 54 is exactly 432, so it stands
        // still.
        QTest::newRow("c6 prefix") << 12 << true << 108 << 54 << 16 << 432 << 0 << false;
        QTest::newRow("c7") << 14 << false << 18 << 57 << 14 << 432 << 0 << false;
        // One cell more gives 108 + 7 * 54 = 486, wider than the window. The canvas grows and
        // scrolls, but starts at 0 with the name in view.
        QTest::newRow("c7 prefix scrolls") << 14 << true << 108 << 54 << 18 << 486 << 0 << true;
        QTest::newRow("c8 fills the window") << 16 << false << 0 << 54 << 16 << 432 << 0 << false;
        QTest::newRow("c8 odd byte") << 17 << false << 0 << 54 << 17 << 432 << 0 << false;
        QTest::newRow("c8 prefix scrolls") << 16 << true << 108 << 54 << 20 << 540 << 0 << true;
        // From nine cells on the canvas starts at 432, just beyond the right edge. Its width is 9
        // * 54 = 486.
        QTest::newRow("c9 starts hidden") << 18 << false << 0 << 54 << 18 << 486 << 432 << true;
        QTest::newRow("c9 prefix") << 18 << true << 108 << 54 << 22 << 594 << 432 << true;
        QTest::newRow("c20") << 40 << false << 0 << 54 << 40 << 1080 << 432 << true;
        // The odd byte adds a pass but no width: 108 + 20 * 54 = 1188, and 41 + 4 = 45 passes.
        QTest::newRow("c20 odd byte prefix") << 41 << true << 108 << 54 << 45 << 1188 << 432 << true;
    }
    void layoutTable()
    {
        QFETCH(int, bytes);
        QFETCH(bool, prefix);
        const Layout l = layoutFor(bytes, prefix);
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH.
        QTEST(l.first, "first");
        QTEST(l.pitch, "pitch");
        QTEST(l.passes, "passes");
        QTEST(l.canvasWidth, "canvasWidth");
        QTEST(l.canvasLeft, "canvasLeft");
        QTEST(l.scrolls, "scrolls");
    }

    void substitution_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("drawn");
        // These full-width signs are exchanged for sideways forms. The replacement isn't looked up
        // again.
        QTest::newRow("丨") << QStringLiteral("丨") << QStringLiteral("ー");
        QTest::newRow("｜") << QStringLiteral("｜") << QStringLiteral("－");
        QTest::newRow("↓") << QStringLiteral("↓") << QStringLiteral("→");
        QTest::newRow("↑") << QStringLiteral("↑") << QStringLiteral("←");
        // The comparison takes in the cell as a whole, so an arrow that shares it with another
        // character stays as it is.
        QTest::newRow("only a whole cell") << QStringLiteral("↑A") << QStringLiteral("↑A");
        QTest::newRow("half-width bar kept") << QStringLiteral("|") << QStringLiteral("|");
        QTest::newRow("target kept") << QStringLiteral("←") << QStringLiteral("←");
        QTest::newRow("empty") << QString() << QString();
    }
    void substitution()
    {
        QFETCH(QString, cell);
        QTEST(substituteCell(cell), "drawn");
    }

    void cellCode_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<uint>("code");
        // A double-byte code has the lead byte on top: 東 is 0x93 0x8C in CP932, hence 0x938C.
        QTest::newRow("kanji") << QStringLiteral("東") << 0x938Cu;
        QTest::newRow("hiragana") << QStringLiteral("あ") << 0x82A0u;
        QTest::newRow("first kanji") << QStringLiteral("亜") << 0x889Fu;
        QTest::newRow("full-width A") << QStringLiteral("Ａ") << 0x8260u;
        // A cell can hold two single bytes, and only the first gives the code.
        QTest::newRow("two single bytes: first") << QStringLiteral("AB") << 0x41u;
        QTest::newRow("half-width kana") << QStringLiteral("ｱ") << 0xB1u;
        QTest::newRow("empty") << QString() << 0u;
    }
    void cellCode()
    {
        QFETCH(QString, cell);
        // The cast matches the column's type, since QTEST compares values of one type.
        QTEST(uint(stopname::cellCode(cell)), "code");
    }

    // The characters of a name with their CP932 byte offsets, cut at a
    // character boundary within the byte limit.
    void nameCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QList<uint>>("codes");
        QTest::addColumn<int>("byteCount");
        // Offsets count CP932 bytes and indices count UTF-16 units. The half-width 1 takes one
        // byte at offset 2, so 病 starts at 3 and the name ends after 9 bytes.
        QTest::newRow("第1病院前") << QStringLiteral("第1病院前") << 100 << QList<int>{0, 2, 3, 5, 7}
                                   << QList<int>{0, 1, 2, 3, 4}
                                   << QList<uint>{0x91E6u, 0x31u, 0x9561u, 0x8940u, 0x914Fu} << 9;
        QTest::newRow("half-width kana") << QStringLiteral("ｱ駅") << 100 << QList<int>{0, 1}
                                         << QList<int>{0, 1} << QList<uint>{0xB1u, 0x8977u} << 3;
        // 𠮷 lies outside the basic plane and takes two UTF-16 units, so A has index 2. It encodes
        // to a single question mark, 0x3F, so A has offset 1.
        QTest::newRow("no CP932 form: one byte") << QStringLiteral("𠮷A") << 100 << QList<int>{0, 1}
                                                 << QList<int>{0, 2} << QList<uint>{0x3Fu, 0x41u} << 2;
        // 東 would end at byte 3, past the limit of 2. It is left out whole, and the byte count is
        // 1, not the limit.
        QTest::newRow("a full-width character across the limit")
            << QStringLiteral("A東") << 2 << QList<int>{0} << QList<int>{0} << QList<uint>{0x41u} << 1;
        QTest::newRow("ending at the limit") << QStringLiteral("A東") << 3 << QList<int>{0, 1}
                                             << QList<int>{0, 1} << QList<uint>{0x41u, 0x938Cu} << 3;
        QTest::newRow("empty") << QString() << 100 << QList<int>{} << QList<int>{} << QList<uint>{} << 0;
    }
    void nameCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QList<int>, offsets);
        QFETCH(QList<int>, indices);
        QFETCH(QList<uint>, codes);
        const NameBytes name = stopname::nameCharacters(text, limit);
        // The fields are gathered into separate lists so that a failure shows which of them is
        // wrong.
        QList<int> gotOffsets, gotIndices;
        QList<uint> gotCodes;
        for (const NameChar& c : name.chars) {
            gotOffsets << c.offset;
            gotIndices << int(c.index);
            gotCodes << c.code;
        }
        QCOMPARE(gotOffsets, offsets);
        QCOMPARE(gotIndices, indices);
        QCOMPARE(gotCodes, codes);
        QTEST(name.byteCount, "byteCount");
    }

    void nameFace_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("code");
        QTest::addColumn<Face>("face");
        const Face G = Face::Gothic;
        const Face M = Face::Mincho;
        QTest::newRow("0 kanji") << 0 << 0x938Cu << G;
        QTest::newRow("0 single byte") << 0 << 0x41u << G;
        QTest::newRow("1 kanji") << 1 << 0x938Cu << M;
        QTest::newRow("1 single byte") << 1 << 0x41u << M;
        // Mode 2 draws double-byte characters below the first kanji, 0x889F, in Mincho, and kanji
        // and single bytes in Gothic. Mode 3 is the exact reverse. The rows sit on both sides of
        // that border.
        QTest::newRow("2 first double byte") << 2 << 0x8140u << M;
        QTest::newRow("2 below kanji") << 2 << 0x889Eu << M;
        QTest::newRow("2 first kanji") << 2 << 0x889Fu << G;
        QTest::newRow("2 single byte") << 2 << 0x41u << G;
        QTest::newRow("2 half-width kana") << 2 << 0xB1u << G;
        QTest::newRow("3 below kanji") << 3 << 0x82A0u << G;
        QTest::newRow("3 first kanji") << 3 << 0x889Fu << M;
        QTest::newRow("3 single byte") << 3 << 0x41u << M;
        // Mode 4 singles out the codes from 0x824F to 0x829A for Gothic, both ends included.
        // Everything else, half-width letters too, is Mincho.
        QTest::newRow("4 before digits") << 4 << 0x824Eu << M;
        QTest::newRow("4 full-width 0") << 4 << 0x824Fu << G;
        QTest::newRow("4 full-width z") << 4 << 0x829Au << G;
        QTest::newRow("4 after letters") << 4 << 0x829Bu << M;
        QTest::newRow("4 half-width A") << 4 << 0x41u << M;
        // A mode outside 0 to 4 falls back to Gothic throughout, even for a code that modes 2 and
        // 3 would treat by range.
        QTest::newRow("5 acts as 0") << 5 << 0x82A0u << G;
        QTest::newRow("-1 acts as 0") << -1 << 0x41u << G;
    }
    void nameFace()
    {
        QFETCH(int, mode);
        QFETCH(uint, code);
        QTEST(stopname::nameFace(mode, code), "face");
    }

    void prefixFaces_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Face>("tsugi");
        QTest::addColumn<Face>("wa");
        QTest::newRow("all Gothic") << 0 << Face::Gothic << Face::Gothic;
        QTest::newRow("only は Mincho") << 1 << Face::Gothic << Face::Mincho;
        QTest::newRow("all Mincho") << 2 << Face::Mincho << Face::Mincho;
        QTest::newRow("only は Gothic") << 3 << Face::Mincho << Face::Gothic;
        // Unlike nameFace, a mode outside the range picks no face here but reports Unchanged.
        QTest::newRow("4 keeps the face") << 4 << Face::Unchanged << Face::Unchanged;
        QTest::newRow("-1 keeps the face") << -1 << Face::Unchanged << Face::Unchanged;
    }
    void prefixFaces()
    {
        QFETCH(int, mode);
        QTEST(prefixFirstFace(mode), "tsugi");
        QTEST(prefixSecondFace(mode), "wa");
    }

    // Where the canvas stands after a number of passes from the start.
    void scrollMotion_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("left");
        // The first pass takes only the whole step; each later one whole + exact.
        QTest::newRow("5: 0.025 px per pass") << 5 << 401 << 422;
        QTest::newRow("200: 2 px per pass") << 200 << 100 << 433 - 200;
        // The whole step is 1 and the exact one 1.5: the first pass reaches 431, and two more of
        // 2.5 reach 426.
        QTest::newRow("300: 2.5 px per pass") << 300 << 3 << 426;
        QTest::newRow("1000: 10 px") << 1000 << 10 << 432 - 50 - 45;
        QTest::newRow("2000: 20 px") << 2000 << 10 << 432 - 100 - 90;
        // The quotient 0.995 has no whole part, so ten exact steps give 422.05, which rounds to
        // 422.
        QTest::newRow("199: only the exact part") << 199 << 11 << 422;
        QTest::newRow("-200 moves right") << -200 << 100 << 431 + 200;
    }
    void scrollMotion()
    {
        QFETCH(int, speed);
        QFETCH(int, passes);
        ScrollMotion m;
        // Puts the canvas at its start, 432, before the first pass.
        m.begin();
        ScrollMotion::Pass p;
        for (int i = 0; i < passes; ++i) {
            // The width of 100000 is far more than these rows can travel, so a wrap here is an
            // error.
            p = m.pass(int16_t(speed), 100000);
            QVERIFY(!p.wrapped);
        }
        QTEST(p.left, "left");
    }

    void scrollWraps()
    {
        // 2 px per pass: x after pass k is 433 - 2k; the name has left once
        // the edge reaches -486.
        ScrollMotion m;
        m.begin();
        int k = 0;
        ScrollMotion::Pass p;
        do {
            p = m.pass(200, 486);
            // The limit on k ends the loop if the motion never wraps; the count below then fails.
            ++k;
        } while (!p.wrapped && k < 10000);
        // After pass 459 the edge is at 433 - 918 = -485, still short of -486. Pass 460 reaches
        // -487 and wraps, and it already reports the start position.
        QCOMPARE(k, 460);
        QCOMPARE(p.left, 432);
        // The next pass starts from the right edge with a whole pass step.
        QCOMPARE(m.pass(200, 486).left, 430);
    }

    void leftEdgeStaysRepresentable()
    {
        // Converting a double beyond the range of int is undefined in C++, so the edge is limited
        // to 2^28 either way before it becomes an int. Values within range are rounded, not cut:
        // 431.5 gives 432.
        QCOMPARE(leftEdgeFor(1e300), 1 << 28);
        QCOMPARE(leftEdgeFor(-1e300), -(1 << 28));
        QCOMPARE(leftEdgeFor(431.5), 432);
        QCOMPARE(leftEdgeFor(-3.4), -3);
    }
};

QTEST_APPLESS_MAIN(TestStopNameLayout)
#include "test_stopnamelayout.moc"
