#pragma once
// hy3tool gtfs: routes from a timetable feed (a zip archive or a folder of
// its .txt files).
#include <QStringList>

namespace q58::hy3 {

// list FEED [--json] | import FEED --trip TRIP_ID --route NUMBER [--out
// FOLDER] [--group] [--force]. Exit status as the other commands.
int gtfs(const QStringList& args);

} // namespace q58::hy3
