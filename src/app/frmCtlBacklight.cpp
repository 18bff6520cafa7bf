// The backlight buttons.
#include "app/frmCtl.h"

namespace q58 {

void frmCtl::connectBacklightHandlers() {}
void frmCtl::Option4_Click(int16_t) {}

} // namespace q58
