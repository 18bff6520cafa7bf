// Route entry and reset.
#include "app/frmCtl.h"

namespace q58 {

// The bodies here are empty: a call returns at once and leaves route state and windows unchanged.
void frmCtl::connectRouteHandlers() {}
void frmCtl::Command1_Click(int) {}
void frmCtl::CommandButton1_Click(int) {}
void frmCtl::List2_Click(int) {}
void frmCtl::List3_Click(int) {}
void frmCtl::Frame1_DblClick(int) {}
void frmCtl::GetCtrlDataInfo() {}
void frmCtl::SetCtrlDataInfo() {}

} // namespace q58
