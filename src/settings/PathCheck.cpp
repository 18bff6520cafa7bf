/*
 * Tests the texts of the dialog's path boxes with storableInSettings and warns, by field name,
 * about those that would not survive saving. Lookup and checks all go through pathFields, one
 * table pairing each box with its label. keepablePathOrWarn tests a path before it goes into a
 * box, while allPathsKeepableOrWarn tests what the boxes already hold. Neither changes a box; the
 * caller acts on the returned bool.
 */
#include "settings/PathCheck.h"

#include "platform/Modal.h"
#include "settings/OptionsDialog.h"
#include "settings/core/StorableText.h"

#include <QLineEdit>
#include <utility>
#include <vector>

namespace q58 {
namespace {

const QString kSteps = QStringLiteral("送り・戻し時のサウンド");
const QString kPre = QStringLiteral("放送前のサウンド");

// Each path box with the name its page shows it by, in page order.
std::vector<std::pair<const QLineEdit*, QString>> pathFields(const OptionsDialog& o)
{
    // The box pointers are read from the dialog on each call. This order is also the order of the
    // lines in the joint warning.
    std::vector<std::pair<const QLineEdit*, QString>> fields{
        {o.folderEdits[0], QStringLiteral("運賃データ(*.hy3)のあるフォルダー")},
        {o.folderEdits[1], QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー")},
        {o.userPictureEdits[0], QStringLiteral("バックライトOFF時の画像")},
        {o.userPictureEdits[1], QStringLiteral("ON1の画像")},
        {o.userPictureEdits[2], QStringLiteral("ON2の画像")},
        {o.soundEdits[OptionsDialog::RouteSetSound], QStringLiteral("系統設定時のサウンド")},
        {o.soundEdits[OptionsDialog::ResetSound], QStringLiteral("リセット時のサウンド")},
    };
    // Steps, then before announcements: the one sound, then the three chosen
    // by value, which follow it.
    for (const auto& [group, always] :
         {std::pair{QStringLiteral("送り・戻し時のサウンド"), OptionsDialog::StepSound},
          std::pair{QStringLiteral("放送前のサウンド"), OptionsDialog::PreSound}}) {
        // Relies on the numbering of soundEdits: the three boxes chosen by value must sit directly
        // after StepSound and after PreSound. For n = 2 the box is soundEdits[always + 2],
        // labelled with 2.
        fields.emplace_back(o.soundEdits[always], group + QStringLiteral("（常に）"));
        for (std::size_t n = 1; n <= 3; ++n)
            fields.emplace_back(o.soundEdits[always + n], group + QStringLiteral("「%1」の場合").arg(n));
    }
    fields.emplace_back(o.pluginEdit, QStringLiteral("整理券プラグイン"));
    return fields;
}

void warn(OptionsDialog& dialog, const QString& lines)
{
    messageBox(QStringLiteral("次のパスには設定ファイルに保存できない文字が含まれているため、"
                              "次回の起動時に正しく読み込めません。\n\n%1\n\n"
                              "保存できる名前のファイルやフォルダーを指定してください。")
                   .arg(lines),
               MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, &dialog);
}

QString line(const QString& field, const QString& path)
{
    // Both values go in with one arg call, so a path that itself contains %1 or %2 is shown
    // unchanged.
    return QStringLiteral("「%1」: %2").arg(field, path);
}

} // namespace

// Boxes are matched by pointer, not by content, so two boxes with the same text keep their own
// names.
QString pathFieldName(const OptionsDialog& dialog, const QLineEdit* box)
{
    for (const auto& [field, name] : pathFields(dialog))
        if (field == box) return name;
    return QString();
}

bool keepablePathOrWarn(OptionsDialog& dialog, const QLineEdit* box, const QString& path)
{
    if (storableInSettings(path)) return true;
    warn(dialog, line(pathFieldName(dialog, box), path));
    return false;
}

bool allPathsKeepableOrWarn(OptionsDialog& dialog)
{
    QStringList refused;
    // Refusals are gathered first, so the operator sees one message and not one per box. A null
    // box is passed over.
    for (const auto& [box, name] : pathFields(dialog))
        if (box && !storableInSettings(box->text())) refused << line(name, box->text());
    if (refused.isEmpty()) return true;
    warn(dialog, refused.join(QLatin1Char('\n')));
    return false;
}

} // namespace q58
