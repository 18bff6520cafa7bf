#pragma once
// The route editor's files: fare data files read and written through the
// emulator's own reader and writer, CSV in the command-line tool's layout,
// and one trip of a timetable feed made into rows as the tool's import
// makes it. Failures come back as one line for a message box.
#include "editor/core/RouteEdit.h"
#include "gtfs/core/FeedSource.h"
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

// The trip's rows (its stops in order, the fares of the feed's fare rules).
std::variant<Rows, QString> rowsFromTrip(gtfs::FeedSource& feed, const QString& tripId, bool group);

// The whole file at path; the reason when it cannot be read.
std::variant<QByteArray, QString> readWhole(const QString& path);

// The bytes to path, all or nothing: a file that was there stays as it was
// when the write fails. The reason when it does.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes,
                                       AtLink atLink = AtLink::WriteThrough);

} // namespace q58::editor
