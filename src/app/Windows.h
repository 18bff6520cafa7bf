#pragma once
// The three windows of the program. Each exists once for the whole run and is
// created by its first access, as the start-up sequence relies on (the options
// dialog and the control panel come into being, hidden, when first touched).
namespace q58 {
class Form1;
class frmCtl;
class frmOption;
} // namespace q58

namespace q58::win {

Form1& Form1();
frmCtl& frmCtl();
frmOption& frmOption();

// True once the window has been created.
bool hasForm1();
bool hasFrmCtl();
bool hasFrmOption();

// Destroys all three; the next access creates them anew. For tests and quit.
void destroyAll();

} // namespace q58::win
