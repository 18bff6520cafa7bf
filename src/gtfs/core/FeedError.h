#pragma once
// A fault in a timetable feed: which file, where in it, and why.
#include <QString>

namespace q58::gtfs {

struct FeedError
{
    QString file;       // "stops.txt"; empty for the feed as a whole
    int line = 0;       // 1-based; 0 when the fault is not about a line
    int column = 0;     // 1-based; 0 when the fault is not about a column
    QString columnName; // the header's name for the column, when known
    QString message;

    // "stops.txt: line 3, column 2 (stop_name): ..."
    QString text() const;
};

} // namespace q58::gtfs
