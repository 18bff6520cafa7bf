#include "sound/core/AnnouncementFile.h"

#include "platform/core/ShiftJis.h"

#include <QFile>
#include <QStringList>

namespace q58 {
namespace {

struct LineResult
{
    AnnouncementEntry entry;
    std::optional<AnnouncementError> error;
};

// Splits the text into lines at CR LF, LF or CR.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

std::optional<int16_t> parseFlag(const QString& field)
{
    const QString t = field.trimmed();
    bool ok = false;
    const short v = t.toShort(&ok, 10);
    if (!ok) return std::nullopt;
    return int16_t(v);
}

// The text field: quoted (a doubled quote stands for one) or plain (trimmed).
// pos ends on the comma after the field, or at the end of the line.
std::optional<QString> parseText(const QString& line, qsizetype& pos, AnnouncementError& error)
{
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
        QString text;
        ++pos;
        for (;;) {
            if (pos >= line.size()) {
                error = AnnouncementError::BadQuote;
                return std::nullopt;
            }
            const QChar c = line.at(pos++);
            if (c != QLatin1Char('"')) {
                text.append(c);
                continue;
            }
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
    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    const qsizetype end = comma < 0 ? line.size() : comma;
    const QString text = line.mid(pos, end - pos).trimmed();
    pos = end;
    return text;
}

LineResult parseLine(const QString& line)
{
    LineResult r;
    if (line.trimmed().isEmpty()) return r;
    qsizetype pos = 0;
    AnnouncementError error{};
    const std::optional<QString> text = parseText(line, pos, error);
    if (!text) {
        r.error = error;
        return r;
    }
    r.entry.Text = *text;
    if (pos >= line.size()) {
        r.error = AnnouncementError::MissingField;
        return r;
    }
    const QStringList flags = line.mid(pos + 1).split(QLatin1Char(','));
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
    r.entry.StepFlag = *step;
    r.entry.SoundFlag = *sound;
    return r;
}

} // namespace

AnnouncementFile parseAnnouncementFile(const QByteArray& bytes)
{
    AnnouncementFile file;
    const QStringList lines = splitLines(sjis::decode(bytes));
    file.lineCount = int(lines.size());
    if (lines.isEmpty()) {
        file.error = AnnouncementError::Empty;
        return file;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        LineResult r = parseLine(lines[i]);
        if (r.error) {
            file.error = r.error;
            file.errorLine = int(i + 1);
            return file;
        }
        file.entries.append(std::move(r.entry));
    }
    return file;
}

AnnouncementFile readAnnouncementFile(const QString& path)
{
    QByteArray bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            AnnouncementFile file;
            file.error = AnnouncementError::NoFile;
            return file;
        }
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            AnnouncementFile file;
            file.error = AnnouncementError::NoFile;
            return file;
        }
    }
    return parseAnnouncementFile(bytes);
}

std::optional<QByteArray> writeAnnouncementFile(const QList<AnnouncementEntry>& entries)
{
    QString text;
    for (const AnnouncementEntry& e : entries) {
        if (e.Text.contains(QLatin1Char('\r')) || e.Text.contains(QLatin1Char('\n'))) return std::nullopt;
        // Plain text is read trimmed and up to the first comma.
        const bool quote = e.Text.contains(QLatin1Char(',')) || e.Text.contains(QLatin1Char('"')) ||
                           e.Text != e.Text.trimmed();
        QString field = e.Text;
        if (quote)
            field =
                QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        text += QStringLiteral("%1,%2,%3\r\n")
                    .arg(field, QString::number(e.StepFlag), QString::number(e.SoundFlag));
    }
    return sjis::encode(text);
}

} // namespace q58
