// Numbering of the ticket-number labels and the entries of the numbering list.
#include "panel/core/TicketNumbering.h"

#include <QTest>

using namespace q58;
using namespace q58::ticketlabels;

namespace {

// The captions after applying plan p over the current ones.
std::array<QString, kLabelCount + 1> applied(const LabelPlan& p, std::array<QString, kLabelCount + 1> current)
{
    // Labels are numbered from 1, so element 0 stays unused in both arrays. A caption without a
    // value leaves the label as it was, while an empty string clears it.
    for (int k = 1; k <= kLabelCount; ++k)
        if (p.caption[size_t(k)]) current[size_t(k)] = *p.caption[size_t(k)];
    return current;
}

// Gives the labels distinct old texts, old1 to old40, so one that a plan leaves alone can be told
// from one it blanks.
std::array<QString, kLabelCount + 1> marked()
{
    std::array<QString, kLabelCount + 1> labels;
    for (int k = 1; k <= kLabelCount; ++k)
        labels[size_t(k)] = QStringLiteral("old%1").arg(k);
    return labels;
}

} // namespace

// The tests look at a plan through its effect: applied lays it over known captions, and the result
// is compared. That covers both what a scheme writes and what it leaves alone.
class TestTicketNumbering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void schemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("zeroFill");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label10");
        QTest::addColumn<QString>("label40");
        QTest::addColumn<int>("size");
        // Scheme 0 shows label k as k, scheme 1 as k - 1. Labels 1, 2, 10 and 40 cover the start,
        // the step to two digits and the end. The digits are full-width.
        QTest::newRow("0 from one") << 0 << 0 << "１"
                                    << "２"
                                    << "１０"
                                    << "４０" << 14;
        QTest::newRow("0 zero fill") << 0 << 1 << "０１"
                                     << "０２"
                                     << "１０"
                                     << "４０" << 14;
        QTest::newRow("1 from zero") << 1 << 0 << "０"
                                     << "１"
                                     << "９"
                                     << "３９" << 14;
        // Zero fill works on the shown number, not the label's: label 10 shows 9 here and becomes
        // ０９.
        QTest::newRow("1 zero fill") << 1 << 1 << "００"
                                     << "０１"
                                     << "０９"
                                     << "３９" << 14;
        // From scheme 2 on label 1 carries a word or a blank, and the numbers start at label 2.
        // Even schemes start there with 1 and end at 39, odd ones start with 2 and end at 40. A
        // word is set at 12 points instead of 14.
        QTest::newRow("2 nashi 1..") << 2 << 0 << "な し"
                                     << "１"
                                     << "９"
                                     << "３９" << 12;
        QTest::newRow("3 nashi 2..") << 3 << 0 << "な し"
                                     << "２"
                                     << "１０"
                                     << "４０" << 12;
        QTest::newRow("4 muken 1..") << 4 << 0 << "無 券"
                                     << "１"
                                     << "９"
                                     << "３９" << 12;
        // The fill flag of -1 pads just as 1 does, so the flag is not compared with 1. The word
        // itself isn't padded.
        QTest::newRow("5 muken 2.. zero fill") << 5 << -1 << "無 券"
                                               << "０２"
                                               << "１０"
                                               << "４０" << 12;
        QTest::newRow("6 ken-nashi 1..") << 6 << 0 << "券なし"
                                         << "１"
                                         << "９"
                                         << "３９" << 12;
        QTest::newRow("7 ken-nashi 2..") << 7 << 0 << "券なし"
                                         << "２"
                                         << "１０"
                                         << "４０" << 12;
        QTest::newRow("8 ken-mu-shi 1.. zero fill") << 8 << 1 << "券無し"
                                                    << "０１"
                                                    << "０９"
                                                    << "３９" << 12;
        QTest::newRow("9 ken-mu-shi 2..") << 9 << 0 << "券無し"
                                          << "２"
                                          << "１０"
                                          << "４０" << 12;
        // The blank is an empty caption that is really written, so it removes the old text. With
        // no word to fit in, the size stays 14.
        QTest::newRow("10 blank 1..") << 10 << 0 << ""
                                      << "１"
                                      << "９"
                                      << "３９" << 14;
        QTest::newRow("11 blank 2..") << 11 << 0 << ""
                                      << "２"
                                      << "１０"
                                      << "４０" << 14;
    }
    void schemes()
    {
        QFETCH(int, scheme);
        QFETCH(int, zeroFill);
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, label10);
        QFETCH(QString, label40);
        QFETCH(int, size);
        const LabelPlan p = plan(int16_t(scheme), int16_t(zeroFill));
        // Starting from marked captions, a label that the plan missed would show its old text.
        const auto labels = applied(p, marked());
        QCOMPARE(labels[1], label1);
        QCOMPARE(labels[2], label2);
        QCOMPARE(labels[10], label10);
        QCOMPARE(labels[40], label40);
        QCOMPARE(p.label1PointSize, size);
        QCOMPARE(p.label1Face, QStringLiteral("ＭＳ Ｐゴシック"));
        // Every label is written by a scheme of the list.
        for (int k = 1; k <= kLabelCount; ++k)
            QVERIFY2(p.caption[size_t(k)].has_value(), qPrintable(QString::number(k)));
    }

    void wordsUseTheirBlanks()
    {
        // The two-character words carry one half-width blank, the others none.
        QCOMPARE(noTicketWord(2), QString::fromUtf16(u"な\u0020し"));
        QCOMPARE(noTicketWord(5), QString::fromUtf16(u"無\u0020券"));
        QVERIFY(!noTicketWord(7).contains(u' '));
        // Scheme 0 has a number on label 1 and scheme 10 has nothing, and both give an empty word.
        QVERIFY(noTicketWord(0).isEmpty());
        QVERIFY(noTicketWord(10).isEmpty());
    }

    void zeroFillOnlyPadsOneDigit()
    {
        for (int k = 1; k <= kLabelCount; ++k) {
            const QString plain = *plan(0, 0).caption[size_t(k)];
            const QString filled = *plan(0, 1).caption[size_t(k)];
            // U+FF10 to U+FF19 are the full-width digits; an ASCII zero used for padding would
            // fail here.
            for (const QChar c : plain + filled)
                QVERIFY(c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
            // Under scheme 0 the shown number equals k, so the plain text has one digit up to 9,
            // and padding adds one there and none from 10 on.
            QCOMPARE(filled.size(), 2);
            QCOMPARE(plain.size(), k < 10 ? 1 : 2);
        }
    }

    void outsideTheList_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<bool>("label1Blanked");
        // The scheme is a signed 16-bit number, and the rows include both ends of its range.
        // Negative values leave label 1 alone, while those past the last scheme, 11, blank it.
        QTest::newRow("no selection") << -1 << false;
        QTest::newRow("past the list") << 12 << true;
        QTest::newRow("far past") << 32767 << true;
        QTest::newRow("very negative") << -32768 << false;
    }
    void outsideTheList()
    {
        QFETCH(int, scheme);
        QFETCH(bool, label1Blanked);
        const LabelPlan p = plan(int16_t(scheme), 1);
        const auto before = marked();
        const auto after = applied(p, before);
        // No number is written outside the list, on either side, so labels 2 to 40 keep their old
        // texts.
        for (int k = 2; k <= kLabelCount; ++k)
            QCOMPARE(after[size_t(k)], before[size_t(k)]);
        // Any value from 2 up writes its word, which is empty past the list.
        QCOMPARE(after[1], label1Blanked ? QString() : before[1]);
        // Size and face are filled in even when no caption is, so a caller can set them without
        // checking the scheme.
        QCOMPARE(p.label1PointSize, 14);
        QCOMPARE(p.label1Face, kLabel1Face);
    }

    void switchingBackRestoresLabelOne()
    {
        auto labels = applied(plan(2, 0), marked());
        QCOMPARE(labels[1], QStringLiteral("な し"));
        const LabelPlan back = plan(0, 0);
        // The second plan is laid over the result of the first, as when the user changes the
        // choice. Scheme 0 must write label 1 itself, or な し would remain.
        labels = applied(back, labels);
        QCOMPARE(labels[1], QStringLiteral("１"));
        QCOMPARE(labels[40], QStringLiteral("４０"));
        // The plan has to name the normal size too, since scheme 2 had set 12.
        QCOMPARE(back.label1PointSize, 14);
    }

    void listEntries()
    {
        // The position in this list is the scheme number: entry 2 announces なし and then 1 to 39,
        // which is what plan(2, 0) writes. Reordering the entries would tie a choice to the wrong
        // numbering.
        const QStringList expected = {
            "1,2,3... 40 （既定の表示）", "0,1,2... 39",           "「なし」、1,2... 39",
            "「なし」、2,3... 40",        "「無券」、1,2... 39",   "「無券」、2,3... 40",
            "「券なし」、1,2... 39",      "「券なし」、2,3... 40", "「券無し」、1,2... 39",
            "「券無し」、2,3... 40",      "(無地)、1,2... 39",     "(無地)、2,3... 40",
        };
        QCOMPARE(schemeListEntries(), expected);
    }
};

QTEST_APPLESS_MAIN(TestTicketNumbering)
#include "test_ticketnumbering.moc"
