// Pushes the display options to the fare panel in one pass.
#include "settings/frmOption.h"

namespace q58 {

void frmOption::SetProp() {}

} // namespace q58
