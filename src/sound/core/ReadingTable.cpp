/*
 * Reads the operator's table of written forms and readings, and applies it to text. The bytes are
 * split into lines first, then each line is decoded and offered to the table on its own, so a bad
 * line costs a warning and not the rest of the file. The table keeps its entries in one vector and
 * finds them through per-character index lists, whose longest-first order add maintains and apply
 * relies on.
 */
#include "sound/core/ReadingTable.h"

#include "platform/core/Kana.h"
#include "platform/core/ShiftJis.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace q58 {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The lines of the file's bytes; a line break byte is never part of a
// Shift-JIS character, so bytes can be split before they are decoded.
QList<QByteArray> byteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // The loop includes the position just past the last byte, so a last line without a line break
    // is taken too.
    for (qsizetype pos = 0; pos <= bytes.size(); ++pos) {
        if (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') continue;
        lines.append(bytes.mid(start, pos - start));
        if (pos + 1 < bytes.size() && bytes[pos] == '\r' && bytes[pos + 1] == '\n') ++pos;
        start = pos + 1;
    }
    // After a final line break the loop has added one empty line, as it does for empty input. Just
    // that one is removed; blank lines before it stay, so the line numbers in warnings match the
    // file.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

std::optional<QString> decodeLine(const QByteArray& line, bool utf8)
{
    if (utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding happens in the conversion to QString, so the text must be stored as one before
        // hasError is asked.
        QString text = decoder.decode(line);
        if (decoder.hasError()) return std::nullopt;
        return text;
    }
    QString text = sjis::decode(line);
    // decode drops what is not Shift-JIS; a line that does not come back the
    // same had such bytes.
    if (sjis::encode(text) != line) return std::nullopt;
    return text;
}

// The reason a line is skipped, or nothing when it was taken (or says nothing).
std::optional<QString> takeLine(const QString& line, ReadingTable& table)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) return std::nullopt;
    // There is no quoting here, so neither field can contain a comma: "a,b,c" is skipped as three
    // fields.
    const QStringList fields = t.split(QLatin1Char(','));
    if (fields.size() != 2) return QStringLiteral("not 表記,よみ");
    const QString written = fields[0].trimmed();
    const QString reading = fields[1].trimmed();
    if (written.isEmpty() || reading.isEmpty()) return QStringLiteral("an empty 表記 or よみ");
    if (!table.add(written, reading)) return QStringLiteral("\"%1\" is given a reading already").arg(written);
    return std::nullopt;
}

} // namespace

bool ReadingTable::add(const QString& written, const QString& reading)
{
    if (written.isEmpty() || reading.isEmpty()) return false;
    // Two equal written forms share their first character, so searching this one list is enough to
    // find a duplicate. The empty check above must come first, as front() needs a character.
    std::vector<size_t>& list = m_byFirst[written.front()];
    for (const size_t i : list) {
        if (m_entries[i].written == written) return false;
    }
    m_entries.push_back(Entry{written, kana::toKatakana(reading)});
    const size_t added = m_entries.size() - 1;
    // The new index goes before the first shorter form: with lengths 3 and 1 listed, a form of
    // length 2 lands between them. Forms of equal length stay in the order they were added.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](size_t i) { return m_entries[i].written.size() < written.size(); });
    list.insert(at, added);
    return true;
}

QString ReadingTable::apply(const QString& text) const
{
    if (m_entries.empty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const Entry* match = nullptr;
        const auto list = m_byFirst.constFind(text[pos]);
        if (list != m_byFirst.constEnd()) {
            for (const size_t i : *list) {
                // The first hit is the longest because of the list's order. With "ab" and "a" in
                // the table, "aab" matches "a" at 0 and then "ab" at 1.
                if (QStringView(text).mid(pos).startsWith(m_entries[i].written)) {
                    match = &m_entries[i];
                    break;
                }
            }
        }
        if (match) {
            // The reading goes straight to the output and is not scanned again, so one entry's
            // reading cannot trigger another entry. Written forms are never empty, so pos always
            // moves on.
            out += match->reading;
            pos += match->written.size();
        } else {
            out += text[pos++];
        }
    }
    return out;
}

ReadingTableRead parseReadingTable(const QByteArray& bytes)
{
    ReadingTableRead r;
    if (bytes.size() > kMaxReadingTableBytes) {
        r.warnings << QStringLiteral("larger than %1 bytes; not used").arg(kMaxReadingTableBytes);
        return r;
    }
    const bool utf8 = bytes.startsWith(kUtf8Bom);
    const QList<QByteArray> lines = byteLines(utf8 ? bytes.mid(kUtf8Bom.size()) : bytes);
    if (lines.size() > kMaxReadingTableLines) {
        r.warnings << QStringLiteral("more than %1 lines; not used").arg(kMaxReadingTableLines);
        return r;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto line = decodeLine(lines[i], utf8);
        const auto why = line ? takeLine(*line, r.table)
                              : std::optional<QString>(utf8 ? QStringLiteral("not UTF-8")
                                                            : QStringLiteral("not Shift-JIS"));
        // The reason is filled in last because it may quote the file's own text; a "%2" in it
        // would be replaced if another arg call followed.
        if (why) r.warnings << QStringLiteral("line %1: %2; skipped").arg(i + 1).arg(*why);
    }
    return r;
}

ReadingTableRead readReadingTable(const QString& path)
{
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        ReadingTableRead r;
        r.warnings << QStringLiteral("cannot be read (%1); not used").arg(file.errorString());
        return r;
    }
    // The one byte over the limit lets parseReadingTable see that the file is too large. Reading
    // exactly the limit would pass a cut-off file as a whole one.
    const QByteArray bytes = file.read(kMaxReadingTableBytes + 1);
    // A failed read may return no bytes, just as an empty file does, so the error state has to be
    // asked separately.
    if (file.error() != QFileDevice::NoError) {
        ReadingTableRead r;
        r.warnings << QStringLiteral("cannot be read (%1); not used").arg(file.errorString());
        return r;
    }
    return parseReadingTable(bytes);
}

} // namespace q58
