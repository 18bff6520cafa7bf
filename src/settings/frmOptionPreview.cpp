// The ticket preview page: the plug-in and the ticket date.
#include "settings/frmOption.h"

namespace q58 {

void frmOption::connectPreviewHandlers() {}
int32_t frmOption::SetPlgin(const QString&)
{
    return 0;
}
void frmOption::Command1_Click() {}
void frmOption::Command11_Click() {}
void frmOption::Command7_Click() {}

} // namespace q58
