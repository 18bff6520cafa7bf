// The ticket preview page of the options dialog: what a chosen plug-in puts
// on the page and on the control panel, a refused choice, the clear button
// and the fixed-date button.
#include "AppFixture.h"
#include "FakeModal.h"
#include "FakeWaits.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "settings/OptionsDialog.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace q58;

namespace {

// A design with the given properties, the notes and companies it declares
// and as many barcode items as BarcodeCount asks for.
QByteArray design(const QString& properties, int barcodes, const QStringList& companies, const QString& notes)
{
    // The caller's properties go straight under the open section header, so each of them must end
    // with its own line break; without it the CompanyCount line would run into the last one.
    QString text = QStringLiteral("ticket-design 1\n[properties]\n") + properties;
    // Derived from the list, so the declared number agrees with the names written below. A caller
    // leaves CompanyCount out of its properties.
    text += QStringLiteral("CompanyCount = %1\n").arg(companies.size());
    text += QStringLiteral("[notes]\n") + notes + u'\n';
    if (!companies.isEmpty()) text += QStringLiteral("[companies]\n") + companies.join(u'\n') + u'\n';
    // The second box number is 4 for the first barcode and 28 for the next. The text item below
    // has 60 there, so the two barcodes of the largest test row come before it. Where the
    // properties declare a BarcodeCount, the caller passes the same number here, because the two
    // are not tied together.
    for (int i = 0; i < barcodes; ++i)
        text += QStringLiteral("[barcode]\nbox = 4 %1 100 20\nsymbology = code128\n").arg(4 + 24 * i);
    text += QStringLiteral("[text]\nbox = 4 60 100 20\ntext = {stop}\n");
    return text.toUtf8();
}

QStringList listLines(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

} // namespace

class TestPreviewPage : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    // Held in an optional so that init() and cleanup() can build and destroy a whole application
    // around each data row. It is declared after m_program, which therefore outlives it.
    std::optional<test::AppFixture> m_app;
    int m_files = 0;

    // Returns the path of a new file, or an empty path when it can't be opened or is written
    // short. The counter is not reset between tests, so names run d1.4SP, d2.4SP and so on and no
    // design overwrites an earlier one.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = m_program.filePath(QStringLiteral("d%1.4SP").arg(++m_files));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return path;
    }

    // The companion design chosen first where a test needs one on the page.
    QString twoCompanyDesign()
    {
        // Other tests rely on these values: refusedChoice() and clearButton() expect 200 by 90 and
        // two company names, and the empty-path test expects loadPlugin() to return 2.
        return writeFile(design(QStringLiteral("PreviewWidth = 200\nPreviewHeight = 90\nDatePrint = 1\n"
                                               "TimePrint = 1\nRoutePrint = 1\nStopNamePrint = 1\n"
                                               "BarcodePrint = 0\n"),
                                0, {QStringLiteral("市営交通局"), QStringLiteral("北部バス")},
                                QStringLiteral("前の整理券")));
    }

    // The options dialog opened, with the preview in use, so that its frames
    // take clicks.
    OptionsDialog& page()
    {
        OptionsDialog& option = m_app->optionsDialog();
        option.show();
        // click() does nothing on a disabled button, so the tests that press the page's buttons go
        // through page() first.
        option.ticketPreviewBox->setChecked(true);
        return option;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    void init() { m_app.emplace(); }
    void cleanup() { m_app.reset(); }

    void choosePlugin_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<int>("barcodes");
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QStringList>("lines");

        // The first four properties alternate between 1 and 0, so that a line taking its
        // neighbour's property shows up. With BarcodePrint = 0 the list has six lines: the barcode
        // count, the scheme and the two ranges are left out.
        QTest::newRow("no barcode")
            << QStringLiteral("PreviewWidth = 224\nPreviewHeight = 112\nDatePrint = 1\nTimePrint = 0\n"
                              "RoutePrint = 1\nStopNamePrint = 0\nBarcodePrint = 0\n")
            << 0 << QStringList()
            << QStringList{
                   QStringLiteral("日付の印字 ---> 可能"),     QStringLiteral("時刻の印字 ---> 不可"),
                   QStringLiteral("系統番号の印字 ---> 可能"), QStringLiteral("停名の印字 ---> 不可"),
                   QStringLiteral("バーコード印字 ---> 不可"), QStringLiteral("社名切り替え:---> 不可")};
        // The first four properties are the reverse of the row above. BarcodePrint = 1 adds four
        // lines, ten in all; the route range starts at 1 and ends at RouteMax, so 999 reads 1 to
        // 999, while the stop range takes both ends from the design.
        QTest::newRow("serial barcode, no companies")
            << QStringLiteral("PreviewWidth = 300\nPreviewHeight = 80\nDatePrint = 0\nTimePrint = 1\n"
                              "RoutePrint = 0\nStopNamePrint = 1\nBarcodePrint = 1\nBarcodeCount = 1\n"
                              "RouteMax = 999\nBarcodeScheme = 1\nStopRangeFirst = 1\nStopRangeLast = 60\n")
            << 1 << QStringList() << QStringList{QStringLiteral("日付の印字 ---> 不可"),
                                                 QStringLiteral("時刻の印字 ---> 可能"),
                                                 QStringLiteral("系統番号の印字 ---> 不可"),
                                                 QStringLiteral("停名の印字 ---> 可能"),
                                                 QStringLiteral("バーコード印字 ---> 可能"),
                                                 QStringLiteral("バーコード本数 ---> 1"),
                                                 QStringLiteral("バーコード系統方式 ---> 連番式"),
                                                 QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"),
                                                 QStringLiteral("停留所認識範囲 ---> 1 ～ 60"),
                                                 QStringLiteral("社名切り替え:---> 不可")};
        // StopRangeFirst = 0 must be shown as 0, whereas the route range still starts at 1, giving
        // 1 to 5. The two company names turn the last line to its yes form.
        QTest::newRow("route and flag, two companies")
            << QStringLiteral("PreviewWidth = 228\nPreviewHeight = 112\nDatePrint = 1\nTimePrint = 1\n"
                              "RoutePrint = 1\nStopNamePrint = 1\nBarcodePrint = 1\nBarcodeCount = 2\n"
                              "RouteMax = 5\nBarcodeScheme = 2\nStopRangeFirst = 0\nStopRangeLast = 999\n")
            << 2 << QStringList{QStringLiteral("市営交通局"), QStringLiteral("北部バス")}
            << QStringList{QStringLiteral("日付の印字 ---> 可能"),
                           QStringLiteral("時刻の印字 ---> 可能"),
                           QStringLiteral("系統番号の印字 ---> 可能"),
                           QStringLiteral("停名の印字 ---> 可能"),
                           QStringLiteral("バーコード印字 ---> 可能"),
                           QStringLiteral("バーコード本数 ---> 2"),
                           QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"),
                           QStringLiteral("設定可能な系統範囲 ---> 1 ～ 5"),
                           QStringLiteral("停留所認識範囲 ---> 0 ～ 999"),
                           QStringLiteral("社名切り替え:---> 可能")};
    }
    void choosePlugin()
    {
        QFETCH(QString, properties);
        QFETCH(int, barcodes);
        QFETCH(QStringList, companies);
        QFETCH(QStringList, lines);
        const QString path =
            writeFile(design(properties, barcodes, companies, QStringLiteral("特記\n二行目")));
        // An empty path would be taken as a cancelled dialog, so a failed write has to stop the
        // test here.
        QVERIFY(!path.isEmpty());

        OptionsDialog& option = page();
        ControlPanel& ctl = m_app->controlPanel();
        // Names from an earlier plug-in go whatever the new one has.
        ctl.companyList->addItem(QStringLiteral("前の社名"));
        test::FakeModal modal;
        // The answer must be queued before the click, since the handler asks for the file and
        // loads it before click() returns.
        modal.fileAnswers.push_back(path);
        option.pluginPickButton->click();

        QCOMPARE(modal.fileRequests.size(), 1);
        QCOMPARE(modal.fileRequests[0].title, QStringLiteral("プラグインの選択"));
        QCOMPARE(modal.fileRequests[0].filters.size(), 1);
        QCOMPARE(modal.fileRequests[0].filters[0].description, QStringLiteral("整理券プラグイン(*.4SP)"));
        QCOMPARE(modal.fileRequests[0].filters[0].pattern, QStringLiteral("*.4SP"));
        QVERIFY(modal.messages.isEmpty());

        QCOMPARE(option.pluginEdit->text(), path);
        QCOMPARE(listLines(*option.pluginProperties), lines);
        // design() ends the notes with a line break; the box has to show the two lines without an
        // empty third one.
        QCOMPARE(option.pluginNotes->toPlainText(), QStringLiteral("特記\n二行目"));
        // The expected size is read back from the row's own properties, 224 by 112 for the first
        // row. The pattern needs PreviewHeight on the line right after PreviewWidth; otherwise
        // nothing is captured and the expected size becomes 0 by 0.
        const QRegularExpression size(QStringLiteral("PreviewWidth = (\\d+)\nPreviewHeight = (\\d+)"));
        const QRegularExpressionMatch m = size.match(properties);
        QCOMPARE(ctl.ticketPreview->size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        QStringList names;
        for (int i = 0; i < ctl.companyList->count(); ++i)
            names << ctl.companyList->itemText(i);
        QCOMPARE(names, companies);
        // No company chosen without names: the drawing call gets -1.
        QCOMPARE(ctl.companyList->currentIndex(), companies.isEmpty() ? -1 : 0);
    }

    void setPlginEmptyPathChangesNothing()
    {
        OptionsDialog& option = page();
        // A marker put in by hand: a load that cleared the list before looking at the path would
        // lose it.
        option.pluginProperties->addItem(QStringLiteral("残る"));
        QCOMPARE(option.loadPlugin(QString()), 0);
        QCOMPARE(listLines(*option.pluginProperties), QStringList{QStringLiteral("残る")});
        QCOMPARE(option.loadPlugin(twoCompanyDesign()), 2);
    }

    // The message, the old path kept, the company list emptied, the rest of
    // the page still describing the earlier plug-in.
    void refusedChoice_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("details"); // %1: the refused file
        // The third line of the refused file sets the width to 5, below the lower limit of 16, so
        // the details name that line.
        QTest::newRow("not a plug-in") << false << "%1:3: PreviewWidth must be 16..1024";
        QTest::newRow("dialog cancelled") << true << "";
    }
    void refusedChoice()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, details);
        OptionsDialog& option = page();
        ControlPanel& ctl = m_app->controlPanel();
        const QString first = twoCompanyDesign();
        test::FakeModal modal;
        modal.fileAnswers.push_back(first);
        option.pickPlugin();
        QCOMPARE(ctl.companyList->count(), 2);
        const QStringList lines = listLines(*option.pluginProperties);
        const QString notes = option.pluginNotes->toPlainText();
        const QSize size = ctl.ticketPreview->size();
        // Proves that the first design reached the control panel; otherwise an unchanged size
        // after the refusal would mean nothing.
        QCOMPARE(size, QSize(200, 90));

        const QString refused = writeFile("ticket-design 1\n[properties]\nPreviewWidth = 5\n");
        modal.fileAnswers.push_back(cancelled ? QString() : refused);
        option.pickPlugin();

        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text,
                 QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
        QCOMPARE(modal.messages[0].title, QStringLiteral("プラグインロードエラー"));
        QCOMPARE(modal.messages[0].icon, MsgIcon::Stop);
        QCOMPARE(modal.messages[0].buttons, MsgButtons::Ok);
        // arg() warns about a string without a place marker, so the empty details are compared
        // apart.
        QCOMPARE(modal.messages[0].details, details.isEmpty() ? QString() : details.arg(refused));
        QCOMPARE(option.pluginEdit->text(), first);
        QCOMPARE(ctl.companyList->count(), 0);
        QCOMPARE(listLines(*option.pluginProperties), lines);
        QCOMPARE(option.pluginNotes->toPlainText(), notes);
        QCOMPARE(ctl.ticketPreview->size(), size);
    }

    void clearButton()
    {
        OptionsDialog& option = page();
        ControlPanel& ctl = m_app->controlPanel();
        test::FakeModal modal;
        modal.fileAnswers.push_back(twoCompanyDesign());
        option.pickPlugin();
        QVERIFY(option.pluginProperties->count() > 0);

        option.pluginClearButton->click();
        QCOMPARE(option.pluginEdit->text(), QString());
        QCOMPARE(option.pluginProperties->count(), 0);
        QCOMPARE(option.pluginNotes->toPlainText(), QString());
        // What the control panel shows stays until another plug-in is chosen.
        QCOMPARE(ctl.companyList->count(), 2);
        QCOMPARE(ctl.ticketPreview->size(), QSize(200, 90));
    }

    void dateButton_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("label");
        QTest::newRow("chosen") << true << QStringLiteral("2024/01/05");
        // After a cancel the label shows today's date, although the fake dialog has written
        // 2024/01/05 into the structure.
        QTest::newRow("cancelled") << false << QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    }
    void dateButton()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, label);
        OptionsDialog& option = page();
        test::FakeModal modal;
        bool zeroed = false;
        // Plays the date dialog during the click. It notes whether the structure arrives zeroed
        // and fills it in for both rows, so that in the cancelled one just the return value 0 can
        // keep the date from being taken. Month 1 and day 5 must come out padded, as 01/05.
        modal.dateAnswers.push_back([&](SystemTime& d) {
            zeroed = d.wYear == 0 && d.wMonth == 0 && d.wDay == 0 && d.wDayOfWeek == 0;
            d.wYear = 2024;
            d.wMonth = 1;
            d.wDay = 5;
            return chosen ? 1 : 0;
        });
        option.fixedDatePickButton->click();
        QCOMPARE(modal.dateRequests, 1);
        QVERIFY(zeroed);
        QCOMPARE(option.fixedDateLabel->text(), label);
    }
};

QTEST_MAIN(TestPreviewPage)
#include "test_preview_page.moc"
