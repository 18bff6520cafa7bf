#pragma once
// The route's geo file (where each stop is and when the timetable calls
// there, one line per row) as the route editor keeps it beside the rows:
// read with the route, moved, added and deleted with its rows, written with
// the route. A row added in the editor has neither place nor times, which
// following takes as a stop it cannot see. When the rows are replaced by
// other stops the file can no longer say where they are: it is stale.
#include "editor/core/RouteChecks.h"
#include "editor/core/RouteEdit.h"
#include "follow/core/RouteGeo.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace q58::editor {

struct GeoRows
{
    enum class State {
        None,       // no geo file beside the route
        InStep,     // read, one line per row, kept in step with the edits
        Stale,      // the rows were replaced by other stops
        Unreadable, // malformed or not matching the route: shown, never written
    };
    State state = State::None;
    QString fileName; // "12geo.csv"
    QString problem;  // why it is Stale or Unreadable
    // InStep: one per row, in row order (their row numbers are set on writing).
    std::vector<follow::StopPlace> places;
    // Each row's stop name when the file was read; empty for a row added since.
    std::vector<QString> namesAtOpen;
};

// The geo file's name for the route file at path: "12.hy3" has "12geo.csv",
// as the emulator looks for it.
QString geoFileName(const QString& routePath);

// The file as read for these rows.
GeoRows geoRowsOf(const QString& fileName, const follow::RouteGeoResult& read, const Rows& rows);

// The edit made to `before` (the rows as they were), made to the geo rows
// too: a moved row carries its stop's place and times, an added row has
// neither, a deleted row's line goes. A moved row whose times would run
// backwards among its new neighbours loses them, as if added, and the
// timetable spreads its time between theirs. Rows replaced
// by the same stops in the same order (a CSV of the route read back) keep
// their lines; by other stops, the file is stale.
void keepInStep(GeoRows& geo, const Rows& before, const Edit& edit);

// The file's bytes for the geo rows in step.
QByteArray geoFileBytes(const GeoRows& geo);

// What a save does with the geo file beside the route file it writes.
enum class GeoSave {
    Write,     // the rows in step, written with the route, all or none
    MoveAside, // a file there no longer matches the route: it goes to its stale name
    Leave,     // nothing to write, or an unreadable file left as it is
};
// samePath: the route is saved where it was read; geoThere: a geo file is
// beside the target. A file beside another route's file replaced by this
// one belongs to the route replaced.
GeoSave geoSaveOf(const GeoRows& geo, bool samePath, bool geoThere);

// Where a stale geo file goes: "12geo.csv" to "12geo.stale.csv", which the
// emulator does not read.
QString staleGeoPath(const QString& geoPath);

// What the checks pane tells of the file: why it is stale or unreadable, the
// rows without a place, the rows renamed since it was read (their place is
// still the old stop's).
std::vector<Finding> geoFindings(const GeoRows& geo, const Rows& rows);

} // namespace q58::editor
