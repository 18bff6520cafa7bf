#pragma once
// What the commands write: UTF-8 text, and messages kept to one line so a
// script can read one reason per failure.
#include <QString>
#include <cstdio>

namespace q58::hy3 {

// The text as it stands, on standard output.
void out(const QString& text);
// The text with its line breaks turned into spaces.
QString oneLine(QString text);
// The line, made one line, and a line feed.
void printLine(std::FILE* to, const QString& line);
// "hy3tool: SUBJECT: MESSAGE" on standard error; returns 1, the status of a
// refused command.
int fail(const QString& subject, const QString& message);
// As fail, the message marked as a warning.
void warn(const QString& subject, const QString& message);

} // namespace q58::hy3
