/*
 * Converts between clipboard text and blocks of fields, and reads fields as 16-bit cell values.
 * parseBlock() and blockText() share one format: tabs between fields, line ends between lines, and
 * quotes around a field that holds a tab, a line end or a quote. pasteCells() takes a parsed
 * block, runs each field through cellValue() and builds one edit, or returns a message for the
 * first field that is no valid number.
 */
#include "editor/core/BlockText.h"

#include <limits>

namespace q58::editor {

Block parseBlock(const QString& text)
{
    constexpr qsizetype all = std::numeric_limits<qsizetype>::max();
    return parseBlock(text, all, all).block;
}

// Reads the text once, character by character. A quote opens a quoted field only as the field's
// first character; later ones are plain text, so 5"x stays as it is. After a closing quote, what
// follows up to the next tab or line end is added to the same field.
BoundedBlock parseBlock(const QString& text, qsizetype maxLines, qsizetype maxFields)
{
    BoundedBlock out;
    QStringList line;
    QString field;
    bool started = false; // the field has a character (or an opening quote)
    bool quoted = false;
    bool pending = false; // a line has started and not yet ended
    // Past the bounds characters are only read, to find where lines end.
    const auto keeping = [&] { return qsizetype(out.block.size()) < maxLines && line.size() < maxFields; };
    const auto endField = [&] {
        // Surplus fields are counted only in lines that are kept; a line past the bound counts
        // once, as a line.
        const bool lineKept = qsizetype(out.block.size()) < maxLines;
        if (lineKept && line.size() < maxFields)
            line.append(field);
        else if (lineKept)
            ++out.fieldsLeftOut;
        field.clear();
        started = false;
    };
    const auto endLine = [&] {
        endField();
        if (qsizetype(out.block.size()) < maxLines)
            out.block.push_back(line);
        else
            ++out.linesLeftOut;
        line.clear();
        pending = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one and a single one closes: "a""b" reads
            // as a"b. Tabs and line ends in between are part of the field.
            if (c == QLatin1Char('"') && !(i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))) {
                quoted = false;
                continue;
            }
            if (c == QLatin1Char('"')) ++i;
            if (keeping()) field += c;
            continue;
        }
        pending = true;
        if (c == QLatin1Char('"') && !started) {
            quoted = true;
            started = true;
        } else if (c == QLatin1Char('\t')) {
            endField();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A CR LF pair is one line end; taken singly it would add an empty line after each
            // line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            endLine();
        } else {
            started = true;
            if (keeping()) field += c;
        }
    }
    // Ends a last line that has no line end, or whose quote was left open. Text ending in a line
    // end has nothing pending, so no empty line is added.
    if (pending || quoted) endLine();
    return out;
}

std::optional<QString> leftOutText(const BoundedBlock& block, int lastRow, const QString& lastColumn)
{
    QStringList parts;
    if (block.linesLeftOut > 0)
        parts.append(
            QStringLiteral("%1 行目 (最後の行) より下の %2 行").arg(lastRow).arg(block.linesLeftOut));
    if (block.fieldsLeftOut > 0)
        parts.append(
            QStringLiteral("列「%1」(右端) より右の %2 個の値").arg(lastColumn).arg(block.fieldsLeftOut));
    // No message when everything fitted.
    if (parts.isEmpty()) return std::nullopt;
    return QStringLiteral("シートの外にはみ出した分は貼り付けていません: %1")
        .arg(parts.join(QStringLiteral("、")));
}

QString blockText(const Block& block)
{
    QString out;
    for (const QStringList& line : block) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0) out += QLatin1Char('\t');
            QString f = line[i];
            // Quoting keeps such a field in one piece when it is read back.
            if (f.contains(QLatin1Char('\t')) || f.contains(QLatin1Char('\n')) ||
                f.contains(QLatin1Char('\r')) || f.contains(QLatin1Char('"')))
                f = QLatin1Char('"') + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            out += f;
        }
        // The last line gets its line end too, which parseBlock() does not take for a further
        // line.
        out += QLatin1Char('\n');
    }
    return out;
}

std::optional<int16_t> cellValue(const QString& text)
{
    // Full-width digits and signs, as a Japanese input method types them.
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    // A blank field is 0, so pasting blanks clears cells.
    if (t.isEmpty()) return int16_t(0);
    const qsizetype start = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    // A sign with no digits after it is refused.
    if (start == t.size()) return std::nullopt;
    for (qsizetype i = start; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    // Read in 64 bits and then checked, so 32768 is refused and does not wrap to -32768; a number
    // too long even for that clears ok.
    const qlonglong n = t.toLongLong(&ok, 10);
    if (!ok || n < -32768 || n > 32767) return std::nullopt;
    return int16_t(n);
}

std::variant<Paste, QString> pasteCells(const Rows& rows, int row, int cell, int lastCell, const Block& block)
{
    Paste out;
    for (size_t line = 0; line < block.size(); ++line) {
        const QStringList& fields = block[line];
        for (qsizetype f = 0; f < fields.size(); ++f) {
            // The value is checked before its place, so a bad field refuses the whole paste even
            // where it would have been clipped.
            const auto value = cellValue(fields[f]);
            if (!value)
                return QStringLiteral(
                           "貼り付ける %1 行目 %2 列目の「%3」は -32768～32767 の整数ではありません")
                    .arg(line + 1)
                    .arg(f + 1)
                    .arg(fields[f]);
            const int r = row + int(line);
            const int c = cell + int(f);
            // With cell 39 as the start and 40 as lastCell, a line of three fields fills 39 and 40
            // and counts the third as clipped.
            if (r >= int(rows.size()) || c > lastCell) {
                ++out.clipped;
                continue;
            }
            out.edit.changes.push_back(CellChange{r, c, *value});
        }
    }
    return out;
}

} // namespace q58::editor
