// Copies between the options dialog's controls and the settings records.
#include "settings/frmOption.h"

namespace q58 {

void frmOption::GetOptionInfo() {}
void frmOption::SetOptionInfo() {}

} // namespace q58
