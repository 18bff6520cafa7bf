/*
 * Converts announcement files between Shift-JIS bytes and entries. Reading checks the size,
 * decodes the whole text, counts its lines and then walks it again, parsing one line at a time and
 * stopping at the first that fails, with the entries before it kept. Both walks use nextLine, so
 * the count and the parsed lines agree. Writing adds quotes just where the parser would otherwise
 * trim, split or misread a text.
 */
#include "sound/core/AnnouncementFile.h"

#include "platform/core/RegularFile.h"
#include "platform/core/ShiftJis.h"

#include <QList>
#include <QStringView>

namespace q58 {
namespace {

// A blank line gives a default entry and no error. When error is set, the entry may be half filled
// and must not be used.
struct LineResult
{
    AnnouncementEntry entry;
    std::optional<AnnouncementError> error;
};

// The line starting at pos, which moves past its end (CR LF, LF or CR).
// Lines are views into the text, so no line is copied.
QStringView nextLine(QStringView text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != QLatin1Char('\r') && text[pos] != QLatin1Char('\n'))
        ++pos;
    const QStringView line = text.mid(start, pos - start);
    // Text that ends without a line break leaves pos at its size, which is what ends the loop in
    // countLines.
    if (pos == text.size()) return line;
    const bool cr = text[pos] == QLatin1Char('\r');
    ++pos;
    // CR LF is one line end: in "a\r\nb" pos goes from 1 to 3. Stopping at 2 would make the LF an
    // extra blank line and shift the later line numbers.
    if (cr && pos < text.size() && text[pos] == QLatin1Char('\n')) ++pos;
    return line;
}

// Lines in the text, counting no further than limit + 1.
qsizetype countLines(QStringView text, qsizetype limit)
{
    qsizetype lines = 0;
    // Going one past the limit lets the caller tell a full file from one that is too long: with
    // 10000 the count stops at 10001. "a\r\n" counts as one line, because pos is then already at
    // the end.
    for (qsizetype pos = 0; pos < text.size() && lines <= limit; ++lines)
        nextLine(text, pos);
    return lines;
}

std::optional<int16_t> parseFlag(QStringView field)
{
    const QStringView t = field.trimmed();
    if (t.isEmpty()) return int16_t(0);
    bool ok = false;
    const short v = t.toShort(&ok, 10);
    // toShort also fails on numbers outside -32768 to 32767. Within that range nothing is refused
    // here, so a sound flag of 7 is passed on as it is.
    if (!ok) return std::nullopt;
    return int16_t(v);
}

// The text field: quoted (a doubled quote stands for one) or plain (trimmed).
// pos ends on the comma after the field, or at the end of the line.
std::optional<QString> parseText(QStringView line, qsizetype& pos, AnnouncementError& error)
{
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
        QString text;
        ++pos;
        for (;;) {
            // The view ends at the line break, so a quoted text cannot run on into the next line;
            // it ends here as a quote that does not close.
            if (pos >= line.size()) {
                error = AnnouncementError::BadQuote;
                return std::nullopt;
            }
            const QChar c = line.at(pos++);
            if (c != QLatin1Char('"')) {
                text.append(c);
                continue;
            }
            // pos is already past the first quote, so this looks at the character after it.
            // `"a""b",1,2` gives a"b, and the quote before the comma closes the field.
            if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
                text.append(c);
                ++pos;
                continue;
            }
            break;
        }
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos < line.size() && line.at(pos) != QLatin1Char(',')) {
            error = AnnouncementError::BadQuote;
            return std::nullopt;
        }
        return text;
    }
    // A quote further inside a plain field is an ordinary character: `a"b,1,2` reads as a"b.
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    const qsizetype end = comma < 0 ? line.size() : comma;
    const QString text = line.mid(pos, end - pos).trimmed().toString();
    pos = end;
    return text;
}

LineResult parseLine(QStringView line)
{
    LineResult r;
    if (line.trimmed().isEmpty()) return r;
    qsizetype pos = 0;
    // The initial value carries no meaning; parseText sets it before each return without a text.
    AnnouncementError error{};
    const std::optional<QString> text = parseText(line, pos, error);
    if (!text) {
        r.error = error;
        return r;
    }
    r.entry.text = *text;
    // No comma follows the text, so there are no flags. Past this check pos is on a comma, which
    // makes pos + 1 below the start of the flags.
    if (pos >= line.size()) {
        r.error = AnnouncementError::MissingField;
        return r;
    }
    // split keeps empty parts, so "a,," yields two empty flags, both 0. "a,1" yields one part and
    // is short a field; "a,b,1,2" yields three and has one too many.
    const QList<QStringView> flags = line.mid(pos + 1).split(QLatin1Char(','));
    if (flags.size() < 2) {
        r.error = AnnouncementError::MissingField;
        return r;
    }
    if (flags.size() > 2) {
        r.error = AnnouncementError::ExtraField;
        return r;
    }
    const std::optional<int16_t> step = parseFlag(flags[0]);
    const std::optional<int16_t> sound = parseFlag(flags[1]);
    if (!step || !sound) {
        r.error = AnnouncementError::BadFlag;
        return r;
    }
    r.entry.stepFlag = *step;
    r.entry.soundFlag = *sound;
    return r;
}

} // namespace

AnnouncementFile parseAnnouncementFile(const QByteArray& bytes)
{
    AnnouncementFile file;
    if (bytes.size() > kMaxAnnouncementFileBytes) {
        file.error = AnnouncementError::TooLarge;
        return file;
    }
    const QString text = sjis::decode(bytes);
    // Counting before parsing refuses an overlong file before any entry is built, and lets
    // lineCount give the full number even when an early line fails.
    const qsizetype lines = countLines(text, kMaxAnnouncementLines);
    if (lines > kMaxAnnouncementLines) {
        file.error = AnnouncementError::TooLarge;
        return file;
    }
    file.lineCount = int(lines);
    if (lines == 0) {
        file.error = AnnouncementError::Empty;
        return file;
    }
    file.entries.reserve(lines);
    qsizetype pos = 0;
    for (int number = 1; number <= file.lineCount; ++number) {
        LineResult r = parseLine(nextLine(text, pos));
        if (r.error) {
            file.error = r.error;
            file.errorLine = number;
            return file;
        }
        file.entries.append(std::move(r.entry));
    }
    return file;
}

AnnouncementFile readAnnouncementFile(const QString& path)
{
    // Never read more than a file may hold, whatever its size claims.
    const auto read = readRegularFile(path, kMaxAnnouncementFileBytes);
    AnnouncementFile file;
    if (!std::holds_alternative<QByteArray>(read)) {
        file.error = AnnouncementError::NoFile;
        return file;
    }
    const QByteArray& bytes = std::get<QByteArray>(read);
    if (bytes.size() > kMaxAnnouncementFileBytes) {
        file.error = AnnouncementError::TooLarge;
        return file;
    }
    return parseAnnouncementFile(bytes);
}

std::optional<QByteArray> writeAnnouncementFile(const QList<AnnouncementEntry>& entries)
{
    QString text;
    for (const AnnouncementEntry& e : entries) {
        // The format cannot carry a line break even inside quotes, since lines are split before
        // quotes are looked at.
        if (e.text.contains(QLatin1Char('\r')) || e.text.contains(QLatin1Char('\n'))) return std::nullopt;
        // Plain text is read trimmed and up to the first comma.
        const bool quote = e.text.contains(QLatin1Char(',')) || e.text.contains(QLatin1Char('"')) ||
                           e.text != e.text.trimmed();
        QString field = e.text;
        if (quote)
            field =
                QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        // The three-argument arg fills the places in a single pass, so a text that itself contains
        // "%2" stays as it is. Chained calls would replace it with a flag.
        text += QStringLiteral("%1,%2,%3\r\n")
                    .arg(field, QString::number(e.stepFlag), QString::number(e.soundFlag));
    }
    return sjis::encode(text);
}

} // namespace q58
