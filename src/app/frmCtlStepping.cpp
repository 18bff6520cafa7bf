// Stepping through the stops and the display update.
#include "app/frmCtl.h"

namespace q58 {

void frmCtl::connectSteppingHandlers() {}
void frmCtl::Command2_Click(int) {}
void frmCtl::DispData(int16_t) {}

} // namespace q58
