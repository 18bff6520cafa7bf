// The ticket preview page: the plug-in and the ticket date.
#include "platform/Modal.h"
#include "platform/SupportLibrary.h"
#include "preview/PluginCalls.h"
#include "preview/core/DesignFile.h"
#include "settings/OptionsDialog.h"
#include "settings/PathCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace q58 {
namespace {

// Only the value 1 counts as able; 0, -1 and other values read as not possible.
QString canOrNot(int32_t flag)
{
    return flag == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

// The page's description of a plug-in, one list line each.
QStringList propertyLines(const PluginInfo& info)
{
    QStringList lines{
        QStringLiteral("日付の印字 ") + canOrNot(info.DatePrint),
        QStringLiteral("時刻の印字 ") + canOrNot(info.TimePrint),
        QStringLiteral("系統番号の印字 ") + canOrNot(info.RoutePrint),
        QStringLiteral("停名の印字 ") + canOrNot(info.StopNamePrint),
        QStringLiteral("バーコード印字 ") + canOrNot(info.BarcodePrint),
    };
    // The barcode details mean something only for a plug-in that prints one, so the list has ten
    // lines with a barcode and six without.
    if (info.BarcodePrint == 1) {
        // The + operators bind tighter than <<, so each << appends one finished line; the
        // parentheses round the conditional keep it inside its own line.
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount)
              << QStringLiteral("バーコード系統方式 ") + (info.BarcodeScheme == 1
                                                              ? QStringLiteral("---> 連番式")
                                                              : QStringLiteral("---> 系統番号＋往復フラグ"))
              << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.RouteMax)
              << QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopRangeFirst) +
                     QStringLiteral(" ～ ") + QString::number(info.StopRangeLast);
    }
    // CompanyCount is a number and not a flag, so it is tested against 0: with 3 companies
    // canOrNot would answer that switching is not possible.
    lines << QStringLiteral("社名切り替え:") +
                 (info.CompanyCount > 0 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
    return lines;
}

} // namespace

void OptionsDialog::connectPreviewHandlers()
{
    connect(pluginPickButton, &QPushButton::clicked, this, [this] { pickPlugin(); });
    connect(pluginClearButton, &QPushButton::clicked, this, [this] { clearPlugin(); });
    connect(fixedDatePickButton, &QPushButton::clicked, this, [this] { pickFixedDate(); });
}

// A file that cannot be read as a plug-in returns false before info or a widget is touched, so the
// page goes on describing the plug-in it showed before.
bool OptionsDialog::describePlugin(const QString& path, PluginInfo& info)
{
    const std::optional<PluginInfo> read = pluginInfo(path);
    if (!read) return false;
    info = *read;
    // The q58:: is needed: inside the class the plain name finds the dialog's own text box and not
    // the function that reads the notes.
    pluginNotes->setPlainText(q58::pluginNotes(path));
    pluginProperties->clear();
    pluginProperties->addItems(propertyLines(info));
    return true;
}

// Fills the page as loadPlugin does, but emits no pluginLoaded; the info read on the way is
// dropped.
bool OptionsDialog::showPlugin(const QString& path)
{
    PluginInfo info;
    return describePlugin(path, info);
}

// Gives 0 for a refused file and 2 for a loaded one. The signal goes out after the page is filled
// in, and not at all on a refusal.
int32_t OptionsDialog::loadPlugin(const QString& path)
{
    PluginInfo info;
    if (!describePlugin(path, info)) return 0;
    Q_EMIT pluginLoaded(path, info);
    return 2;
}

void OptionsDialog::pickPlugin()
{
    // Label and pattern are separated by NUL bytes. QByteArrayLiteral takes its length from the
    // literal, so they stay in the array; a conversion from a plain C string would stop at the
    // first one.
    static const QByteArray filter = QByteArrayLiteral("整理券プラグイン(*.4SP)\0*.4SP\0\0");
    const QString path = askForFile(this, 0, filter, QString(), QStringLiteral("プラグインの選択"));
    // A path that the settings file cannot keep ends the pick here, before the signal and the
    // load, so box and page stay as they were.
    if (!path.isEmpty() && !keepablePathOrWarn(*this, pluginEdit, path)) return;
    // Sent ahead of the load, so receivers get it before pluginLoaded, and also when the load then
    // fails.
    Q_EMIT companyListCleared();
    if (loadPlugin(path) != 0) {
        // The box takes the path only after a successful load; a refused file leaves the former
        // path standing.
        pluginEdit->setText(path);
        return;
    }
    // Where and why, so that whoever writes the design can find the mistake.
    QString details;
    // loadPlugin tells only that it failed, so the design is read again for the reason. The
    // details stay empty when this second read finds no error.
    const DesignOrError read = readPluginDesign(path);
    if (const auto* error = std::get_if<DesignError>(&read); error && !path.isEmpty())
        details = describeDesignError(path, *error);
    modal().message(this,
                    MessageRequest{QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                                   QStringLiteral("プラグインロードエラー"), MsgButtons::Ok, MsgIcon::Stop,
                                   details});
}

void OptionsDialog::clearPlugin()
{
    pluginEdit->clear();
    pluginProperties->clear();
    pluginNotes->clear();
}

void OptionsDialog::pickFixedDate()
{
    SystemTime date;
    // 0 means that no date was chosen, and the label keeps its text.
    if (askForDate(this, date) == 0) return;
    // Month and day are padded to two digits, the year is not: 2024, 3, 5 gives 2024/03/05.
    fixedDateLabel->setText(QStringLiteral("%1/%2/%3")
                                .arg(date.wYear)
                                .arg(date.wMonth, 2, 10, QLatin1Char('0'))
                                .arg(date.wDay, 2, 10, QLatin1Char('0')));
}

} // namespace q58
