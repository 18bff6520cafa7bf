#pragma once
// The commands of hy3tool. Each returns the process exit status: 0 done,
// 1 refused or failed (one line on standard error, or for check the
// program's message on standard output), 2 wrong arguments.
#include <QString>
#include <QStringList>

namespace q58::hy3 {

// FILE: the records of a fare data file as CSV on standard output.
int dump(const QStringList& args);
// IN.csv OUT.hy3: a fare data file from CSV, written only when all is good.
int make(const QStringList& args);
// FILE|FOLDER ROUTE SECTION: what the control panel's reset would say.
int check(const QStringList& args);

int usage();
// The file of that name in the folder, letter case aside, as the emulator
// finds it; the name as given when there is none.
QString findNoCase(const QString& folder, const QString& name);

} // namespace q58::hy3
