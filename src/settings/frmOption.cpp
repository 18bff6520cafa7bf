/*
 * Creates the dialog's first controls as its children, so Qt deletes them with it.
 */
#include "settings/frmOption.h"

#include <QCheckBox>
#include <QPushButton>

namespace q58 {

frmOption::frmOption()
{
    setWindowTitle(QStringLiteral("オプション"));
    Check1 = new QCheckBox(this);
    for (auto& b : Command5)
        b = new QPushButton(this);
}

void frmOption::SetProp() {}

} // namespace q58
