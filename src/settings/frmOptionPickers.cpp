// The options dialog's pickers, colour buttons and OK.
#include "settings/frmOption.h"

namespace q58 {

void frmOption::connectPickerHandlers() {}
void frmOption::Command3_Click(int) {}
void frmOption::Command10_Click(int) {}
void frmOption::Command6_Click(int) {}
void frmOption::cmdSelectSound_Click(int) {}
void frmOption::Command5_Click(int) {}
void frmOption::Command8_Click(int) {}
void frmOption::Command9_Click(int) {}
void frmOption::Command4_Click() {}
void frmOption::GetBtnColor(ColourButton*) {}

} // namespace q58
