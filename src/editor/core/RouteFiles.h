#pragma once
// The route editor's files: fare data files read and written through the
// emulator's own reader and writer, CSV in the command-line tool's layout,
// and one trip of a timetable feed made into rows as the tool's import
// makes it. Failures come back as one line for a message box.
#include "editor/core/RouteEdit.h"
#include "gtfs/core/FeedSource.h"
#include "gtfs/core/GtfsRoute.h"
#include "gtfs/core/OutputFiles.h"
#include "platform/core/SafeWrite.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

namespace q58::editor {

std::variant<Rows, QString> rowsFromFareFile(const QByteArray& bytes);
std::variant<QByteArray, QString> fareFileBytes(const Rows& rows);

// What saving rows read from bytes would change, as the command-line dump
// warns: a stop name that does not convert back to the same bytes, bytes
// after the last record. Nothing when saving gives the same file.
std::optional<QString> roundTripChange(const QByteArray& bytes, const Rows& rows);

std::variant<Rows, QString> rowsFromCsv(const QByteArray& bytes);
QByteArray csvBytes(const Rows& rows); // UTF-8, LF line ends

// A trip of a feed and the route made of it.
struct ImportedTrip
{
    gtfs::Trip trip;
    gtfs::RouteFiles route;
};

// The trip made into a route as the command-line import makes it: its rows
// (its stops in order, the fares of the feed's fare rules) and its
// announcements. Whatever the import learns to take from a feed comes in
// here, for both the rows and the files written.
std::variant<ImportedTrip, QString> importTrip(gtfs::FeedSource& feed, const QString& tripId, bool group);

// The files the command-line import writes for the route number (digits,
// at most five) into folder: its fare data file, with tape its announcement
// file, and its geo file when the feed tells where and when each stop is.
// The reason when one cannot be made.
std::variant<std::vector<gtfs::OutputFile>, QString>
routeOutputFiles(const ImportedTrip& imported, const QString& routeDigits, const QString& folder, bool tape);

// One line on what an import made, for the status bar.
QString importSummary(const ImportedTrip& imported);

// The largest file the editor reads: far past any route (301 stops with
// names of 65535 bytes are 20 MB), small enough to hold without a thought.
inline constexpr qint64 kMostFileBytes = 64 * 1024 * 1024;

// The whole file at path; the reason when it cannot be read or is larger
// than most bytes, told before more than that is read.
std::variant<QByteArray, QString> readWhole(const QString& path, qint64 most = kMostFileBytes);

// Why the folder of path takes no new file (it is not there, or it is
// read-only), found by trying; nothing when it takes one. A save replaces
// a file by a new one beside it, so a folder that refuses new files
// refuses every save, whatever the file's own permissions.
std::optional<QString> folderRefusal(const QString& path);

// The bytes to path, all or nothing: a file that was there stays as it was
// when the write fails. The reason when it does.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes,
                                       AtLink atLink = AtLink::WriteThrough);

} // namespace q58::editor
