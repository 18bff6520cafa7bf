/*
 * Converts text to UTF-8 and writes it to standard output or standard error, with messages first
 * flattened to one line.
 */
#include "Output.h"

namespace q58::hy3 {
namespace {

void write(std::FILE* to, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), to);
}

} // namespace

void out(const QString& text)
{
    write(stdout, text);
}

// A CR LF pair becomes two spaces, as each character is replaced by itself.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void printLine(std::FILE* to, const QString& line)
{
    write(to, oneLine(line) + QLatin1Char('\n'));
}

int fail(const QString& subject, const QString& message)
{
    printLine(stderr, QStringLiteral("hy3tool: %1: %2").arg(subject, message));
    return 1;
}

// Drops the status from fail, since a warning does not end the command.
void warn(const QString& subject, const QString& message)
{
    fail(subject, QStringLiteral("warning: ") + message);
}

} // namespace q58::hy3
