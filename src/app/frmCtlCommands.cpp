// Display clear, the preview pane, settings, version, scroll bars and the
// preview's copy menu.
#include "app/frmCtl.h"

namespace q58 {

void frmCtl::connectCommandHandlers() {}
void frmCtl::Check1_Click() {}
void frmCtl::Check4_Click() {}
void frmCtl::Command4_Click() {}
void frmCtl::Command8_Click() {}
void frmCtl::HScroll1_Change(int) {}
void frmCtl::picSeirikenPrev_MouseDown(Qt::MouseButton, const QPoint&) {}
void frmCtl::MnuHideCopy_Click() {}

} // namespace q58
