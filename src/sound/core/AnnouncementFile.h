#pragma once
// The announcement file of a route: one entry per line, three comma-separated
// fields (the text, optionally in double quotes; the step flag; the sound
// flag), in Shift-JIS. An empty flag reads as 0, as spreadsheets write it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace q58 {

// What one file may hold: far beyond any route's announcements, yet small
// enough that reading a hostile file costs little time and memory.
inline constexpr qsizetype kMaxAnnouncementFileBytes = qsizetype(1) << 20;
inline constexpr int kMaxAnnouncementLines = 10000;

struct AnnouncementEntry
{
    QString text;
    // 1: stepping to this entry also steps the fare data.
    int16_t stepFlag = 0;
    // 1..3: which pre-announcement sound to play when chosen by flag.
    int16_t soundFlag = 0;

    bool operator==(const AnnouncementEntry&) const = default;
};

enum class AnnouncementError {
    NoFile,       // missing or unreadable
    Empty,        // no lines
    MissingField, // a line with fewer than three fields
    ExtraField,   // a line with more than three fields (an unquoted comma)
    BadQuote,     // a quote that does not close, or text after the closing quote
    BadFlag,      // a flag that is not a 16-bit decimal integer
    TooLarge,     // more bytes or lines than a file may hold
};

struct AnnouncementFile
{
    // Lines counted in the file (0 when it could not be read or is too large).
    int lineCount = 0;
    // The entries read, in order, up to the first line that failed.
    QList<AnnouncementEntry> entries;
    std::optional<AnnouncementError> error;
    // 1-based line of the error, 0 when the error is not about a line.
    int errorLine = 0;

    bool ok() const { return !error.has_value(); }
};

// Parses the file's bytes. A blank line is an entry with nothing to say;
// a final line end does not start another line.
AnnouncementFile parseAnnouncementFile(const QByteArray& bytes);
// Reads and parses the file at path; the file is closed before returning.
AnnouncementFile readAnnouncementFile(const QString& path);

// The bytes of a file holding the entries, a line each ending in CR LF, the
// text quoted when it needs to be. Nothing when a text has no Shift-JIS form
// or holds a line break.
std::optional<QByteArray> writeAnnouncementFile(const QList<AnnouncementEntry>& entries);

} // namespace q58
