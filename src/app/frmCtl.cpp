/*
 * Constructs the control panel dialog and sets its window title.
 */
#include "app/frmCtl.h"

namespace q58 {

frmCtl::frmCtl() { setWindowTitle(QStringLiteral("集中操作盤")); }

} // namespace q58
