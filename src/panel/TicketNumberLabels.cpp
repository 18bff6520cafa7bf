/*
 * Applies a numbering plan to the real label widgets. The plan is computed in full before any
 * widget is touched, then written label by label. A missing label travels as an exception to the
 * public entry point, which turns it into an error box owned by the given window.
 */
#include "panel/TicketNumberLabels.h"

#include "panel/core/TicketNumbering.h"
#include "platform/Modal.h"

#include <QLabel>
#include <new>

namespace q58 {
namespace {

struct RunError
{
    int number;
    QString description;
};

// k must lie in 0..40, because operator[] checks no range; only a null entry throws.
QLabel& label(const std::array<QLabel*, 41>& labels, int k)
{
    if (!labels[size_t(k)])
        throw RunError{91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。")};
    return *labels[size_t(k)];
}

void writeLabels(const std::array<QLabel*, 41>& labels, int16_t scheme, int16_t zeroFill)
{
    // In the order the labels are written, so a failure part-way keeps the
    // labels done before it.
    const ticketlabels::LabelPlan plan = ticketlabels::plan(scheme, zeroFill);
    // Fetched before anything is written, so a missing label 1 stops the call with every label
    // unchanged, even under a scheme that gives label 1 no caption.
    QLabel& first = label(labels, 1);
    QFont font = first.font();
    font.setFamily(plan.label1Face);
    first.setFont(font);
    // A missing label counts only if it has a caption to take: scheme 12 captions label 1 alone,
    // so a null label 7 passes unnoticed.
    for (int k = 1; k <= ticketlabels::kLabelCount; ++k)
        if (const auto& text = plan.caption[size_t(k)]) label(labels, k).setText(*text);
    // The size follows the captions, so a failure at label 5 leaves label 1 with its new face and
    // text but its old size.
    font = first.font();
    font.setPointSizeF(plan.label1PointSize);
    first.setFont(font);
}

} // namespace

QString numberingErrorText(int number, const QString& description)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside description is not
    // replaced again.
    return QStringLiteral(
               "エラーです！\r\n\r\nコード：%1\r\n\r\n内容：%2\r\n\r\nモジュール：IniIO-SeirikenNumSet( )")
        .arg(QString::number(number), description);
}

void setTicketNumberLabels(const std::array<QLabel*, 41>& labels, int16_t scheme, int16_t zeroFill,
                           QWidget* owner)
{
    try {
        writeLabels(labels, scheme, zeroFill);
    } catch (const RunError& e) {
        messageBox(numberingErrorText(e.number, e.description), MsgButtons::Ok, MsgIcon::Stop,
                   QStringLiteral("エラー！"), owner);
    } catch (const std::bad_alloc&) {
        messageBox(numberingErrorText(7, QStringLiteral("メモリが不足しています。")), MsgButtons::Ok,
                   MsgIcon::Stop, QStringLiteral("エラー！"), owner);
    }
}

} // namespace q58
