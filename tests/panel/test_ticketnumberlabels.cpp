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
    std::array<QLabel*, 41> ticketNumberLabels{};

private Q_SLOTS:
    void init()
    {
        for (int k = 0; k <= 40; ++k) {
            m_owned[size_t(k)] = std::make_unique<QLabel>(QStringLiteral("old"));
            QFont f(k == 0 ? QStringLiteral("ルミエ数字平体") : QStringLiteral("ＭＳ Ｐゴシック"));
            f.setPointSizeF(k == 0 ? 12.75 : 14.25);
            f.setBold(true);
            m_owned[size_t(k)]->setFont(f);
            ticketNumberLabels[size_t(k)] = m_owned[size_t(k)].get();
        }
    }

    void writesCaptionsAndLabelOneFont()
    {
        test::FakeModal modal;
        setTicketNumberLabels(ticketNumberLabels, 3, 0);
        QCOMPARE(ticketNumberLabels[1]->text(), QStringLiteral("な し"));
        QCOMPARE(ticketNumberLabels[2]->text(), QStringLiteral("２"));
        QCOMPARE(ticketNumberLabels[40]->text(), QStringLiteral("４０"));
        QCOMPARE(ticketNumberLabels[1]->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(ticketNumberLabels[1]->font().pointSizeF(), 12.0);
        QVERIFY(ticketNumberLabels[1]->font().bold());
        // Only label 1's font changes; label 0 is never touched.
        QCOMPARE(ticketNumberLabels[2]->font().pointSizeF(), 14.25);
        QCOMPARE(ticketNumberLabels[0]->text(), QStringLiteral("old"));
        QCOMPARE(ticketNumberLabels[0]->font().family(), QStringLiteral("ルミエ数字平体"));
        QCOMPARE(ticketNumberLabels[0]->font().pointSizeF(), 12.75);

        setTicketNumberLabels(ticketNumberLabels, 0, 1);
        QCOMPARE(ticketNumberLabels[1]->text(), QStringLiteral("０１"));
        QCOMPARE(ticketNumberLabels[1]->font().pointSizeF(), 14.0);
        QVERIFY(ticketNumberLabels[1]->font().bold());
        QVERIFY(modal.messages.isEmpty());
    }

    void noSelectionOnlyResizes()
    {
        test::FakeModal modal;
        setTicketNumberLabels(ticketNumberLabels, 4, 0);
        setTicketNumberLabels(ticketNumberLabels, -1, 0);
        QCOMPARE(ticketNumberLabels[1]->text(), QStringLiteral("無 券"));
        QCOMPARE(ticketNumberLabels[2]->text(), QStringLiteral("１"));
        QCOMPARE(ticketNumberLabels[1]->font().pointSizeF(), 14.0);
        QVERIFY(modal.messages.isEmpty());
    }

    void missingLabelStopsWithTheBox()
    {
        test::FakeModal modal;
        ticketNumberLabels[6] = nullptr;
        setTicketNumberLabels(ticketNumberLabels, 2, 0);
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
        QCOMPARE(ticketNumberLabels[1]->text(), QStringLiteral("な し"));
        QCOMPARE(ticketNumberLabels[5]->text(), QStringLiteral("４"));
        QCOMPARE(ticketNumberLabels[7]->text(), QStringLiteral("old"));
        QCOMPARE(ticketNumberLabels[1]->font().pointSizeF(), 14.25);
    }
};

QTEST_MAIN(TestTicketNumberLabels)
#include "test_ticketnumberlabels.moc"
