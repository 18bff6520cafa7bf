// Writing the ticket-number labels onto real labels, and its error box.
#include "FakeModal.h"
#include "panel/TicketNumberLabels.h"

#include <QLabel>
#include <QTest>
#include <memory>

using namespace q58;

class TestTicketNumberLabels : public QObject
{
    Q_OBJECT

    std::array<std::unique_ptr<QLabel>, 41> m_owned;
    // Plain pointers to the labels m_owned holds. A test can null one to act as a missing label
    // without destroying it.
    std::array<QLabel*, 41> labels{};

private Q_SLOTS:
    // Runs before each test, so captions, fonts and a pointer nulled by the test before are all
    // set afresh.
    void init()
    {
        for (int k = 0; k <= 40; ++k) {
            m_owned[size_t(k)] = std::make_unique<QLabel>(QStringLiteral("old"));
            QFont f(k == 0 ? QStringLiteral("ルミエ数字平体") : QStringLiteral("ＭＳ Ｐゴシック"));
            // Neither size is one the tests expect to be set, 12 or 14, so an untouched font can
            // be told from a changed one.
            f.setPointSizeF(k == 0 ? 12.75 : 14.25);
            f.setBold(true);
            m_owned[size_t(k)]->setFont(f);
            labels[size_t(k)] = m_owned[size_t(k)].get();
        }
    }

    void writesCaptionsAndLabelOneFont()
    {
        test::FakeModal modal;
        setTicketNumberLabels(labels, 3, 0);
        QCOMPARE(labels[1]->text(), QStringLiteral("な し"));
        QCOMPARE(labels[2]->text(), QStringLiteral("２"));
        QCOMPARE(labels[40]->text(), QStringLiteral("４０"));
        QCOMPARE(labels[1]->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(labels[1]->font().pointSizeF(), 12.0);
        QVERIFY(labels[1]->font().bold());
        // Only label 1's font changes; label 0 is never touched.
        QCOMPARE(labels[2]->font().pointSizeF(), 14.25);
        QCOMPARE(labels[0]->text(), QStringLiteral("old"));
        QCOMPARE(labels[0]->font().family(), QStringLiteral("ルミエ数字平体"));
        QCOMPARE(labels[0]->font().pointSizeF(), 12.75);

        // Run on the labels the first call left behind: label 1's size goes back up from 12 to 14,
        // so it is set each time and not only lowered.
        setTicketNumberLabels(labels, 0, 1);
        QCOMPARE(labels[1]->text(), QStringLiteral("０１"));
        QCOMPARE(labels[1]->font().pointSizeF(), 14.0);
        QVERIFY(labels[1]->font().bold());
        QVERIFY(modal.messages.isEmpty());
    }

    void noSelectionOnlyResizes()
    {
        test::FakeModal modal;
        setTicketNumberLabels(labels, 4, 0);
        // A selection of -1 writes no captions, so those checked below are still the ones from the
        // call with 4.
        setTicketNumberLabels(labels, -1, 0);
        QCOMPARE(labels[1]->text(), QStringLiteral("無 券"));
        QCOMPARE(labels[2]->text(), QStringLiteral("１"));
        QCOMPARE(labels[1]->font().pointSizeF(), 14.0);
        QVERIFY(modal.messages.isEmpty());
    }

    void missingLabelStopsWithTheBox()
    {
        test::FakeModal modal;
        labels[6] = nullptr;
        setTicketNumberLabels(labels, 2, 0);
        QCOMPARE(modal.messages.size(), 1);
        const MessageRequest& m = modal.messages[0];
        QCOMPARE(m.title, QStringLiteral("エラー！"));
        QCOMPARE(m.icon, MsgIcon::Stop);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(
            m.text,
            QStringLiteral("エラーです！\r\n\r\nコード：91\r\n\r\n内容：オブジェクト変数または With "
                           "ブロック変数が設定されていません。\r\n\r\nモジュール：IniIO-SeirikenNumSet( )"));
        // Written before the failure: kept; after it: untouched, size included.
        QCOMPARE(labels[1]->text(), QStringLiteral("な し"));
        // Label 5 is the last before the gap at 6: captions are written in rising order and stop
        // there. Label 1's size stays 14.25 because its font is set only after the captions.
        QCOMPARE(labels[5]->text(), QStringLiteral("４"));
        QCOMPARE(labels[7]->text(), QStringLiteral("old"));
        QCOMPARE(labels[1]->font().pointSizeF(), 14.25);
    }
};

// QLabel is a widget and needs a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestTicketNumberLabels)
#include "test_ticketnumberlabels.moc"
