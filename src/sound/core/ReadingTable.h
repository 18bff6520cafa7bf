#pragma once
// The operator's reading table: an optional file "readings.csv" in the
// announcement folder, one "表記,よみ" (written form, reading) per line, in
// Shift-JIS like the announcement files beside it, or in UTF-8 when it starts
// with a byte order mark. Blank lines and lines starting with "#" say
// nothing. Speech applies it to every announcement before synthesis, the
// longest written form first.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace q58 {

inline constexpr char kReadingTableFile[] = "readings.csv";
// Far beyond any route's names, yet cheap to read from a hostile file.
inline constexpr qsizetype kMaxReadingTableBytes = qsizetype(1) << 20;
inline constexpr int kMaxReadingTableLines = 10000;

class ReadingTable
{
public:
    // Adds a written form and its reading (kept in katakana, as
    // kana::toKatakana says why); false (and nothing added) when either is
    // empty or the written form is there already.
    bool add(const QString& written, const QString& reading);
    // text with every written form replaced by its reading, scanning from the
    // start and taking at each place the longest written form found there.
    QString apply(const QString& text) const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.empty(); }

private:
    struct Entry
    {
        QString written;
        QString reading;
    };
    std::vector<Entry> m_entries;
    // By first character, the entries' indexes, longest written form first.
    QHash<QChar, std::vector<size_t>> m_byFirst;
};

struct ReadingTableRead
{
    ReadingTable table;
    // One per line skipped, "line N: why", and one for a file refused whole.
    QStringList warnings;
};

ReadingTableRead parseReadingTable(const QByteArray& bytes);
// A missing file is an empty table without a warning.
ReadingTableRead readReadingTable(const QString& path);

} // namespace q58
