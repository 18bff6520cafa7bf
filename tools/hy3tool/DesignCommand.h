#pragma once
// hy3tool design: checks a ticket design file as the options page reads it.
#include <QStringList>

namespace q58::hy3 {

// FILE: a one-line summary on standard output when the design is good; else
// "FILE:LINE: reason" on standard error and status 1.
int design(const QStringList& args);

} // namespace q58::hy3
