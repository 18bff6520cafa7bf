/*
 * Shows the stored web choice as a check box and an address field, and writes it back on request.
 * Edits live only in the two widgets until apply() succeeds; reload() overwrites them with the
 * stored values.
 */
#include "settings/WebChoiceRow.h"

#include "platform/Modal.h"
#include "settings/WebChoiceStore.h"
#include "web/core/WebAddress.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace q58 {

WebChoiceRow::WebChoiceRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebChoiceRow"));
    enabledBox = new QCheckBox(QStringLiteral("Web表示を開く（次回起動から）"), this);
    enabledBox->setObjectName(QStringLiteral("webEnabled"));
    listenEdit = new QLineEdit(this);
    listenEdit->setObjectName(QStringLiteral("webListen"));
    listenEdit->setToolTip(QStringLiteral("[アドレス:]ポート　例 127.0.0.1:8058"));
    listenEdit->setFixedWidth(130);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(enabledBox);
    row->addWidget(listenEdit);
    row->addStretch(1);
    // Comes last because reload() writes to both widgets.
    reload();
}

void WebChoiceRow::reload()
{
    const WebChoice choice = loadWebChoice();
    enabledBox->setChecked(choice.enabled);
    listenEdit->setText(choice.listen);
}

bool WebChoiceRow::apply()
{
    // Starts from the stored choice so that the token, which this row does not show, is written
    // back unchanged.
    WebChoice choice = loadWebChoice();
    choice.enabled = enabledBox->isChecked();
    choice.listen = listenEdit->text().trimmed();
    // The address is checked even when the box is off, and before saving, so an unreadable one
    // never replaces the stored one.
    const auto address = parseWebAddress(choice.listen);
    if (const auto* fault = std::get_if<WebAddressError>(&address)) {
        messageBox(QStringLiteral("Web表示の待ち受け先を読めません。\n%1").arg(fault->message),
                   MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
        return false;
    }
    if (saveWebChoice(choice)) return true;
    messageBox(QStringLiteral("Web表示の設定を保存できませんでした。\n%1").arg(preferencesFilePath()),
               MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
    return false;
}

} // namespace q58
