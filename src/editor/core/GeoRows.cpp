/*
 * Carries the geo file's stop lines alongside the route's rows from reading to saving. geoRowsOf
 * turns the read result into an InStep or Unreadable state, keepInStep repeats each later edit on
 * the stop places and remembered names, and the state then decides what geoSaveOf tells a save to
 * do and what geoFindings reports. The two vectors share the row index, so they must grow, shrink
 * and reorder together. Positions in an edit are used unchecked here, so it has to be one that
 * fits the rows it was made for.
 */
#include "editor/core/GeoRows.h"

#include "trip/core/FareRules.h"

#include <QFileInfo>
#include <algorithm>

namespace q58::editor {
namespace {

// A row added in the editor: nothing known of it.
follow::StopPlace unknownPlace()
{
    follow::StopPlace p;
    p.hasPlace = false;
    p.hasTimes = false;
    return p;
}

// Compares the stop names in order and nothing else, so new fares or ticket numbers still count as
// the same stops. The four-iterator form of std::equal also makes lists of different length
// unequal.
bool sameStops(const Rows& a, const Rows& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FareRecord& x, const FareRecord& y) { return x.stopName == y.stopName; });
}

// A moved row whose times do not fall between those of the rows around it
// in its new place loses them; the other rows keep their order as they were.
void dropTimesOutOfOrder(std::vector<follow::StopPlace>& places, int moved)
{
    follow::StopPlace& p = places[size_t(moved)];
    if (!p.hasTimes) return;
    const auto timed = [](const follow::StopPlace& s) { return s.hasTimes; };
    // Reverse iterator rbegin + (size - moved) stands on row moved - 1, so the search runs upwards
    // from the row above; for moved = 0 it starts at rend and finds nothing. Rows without times
    // are skipped in both directions.
    const auto before = std::find_if(places.rbegin() + (int(places.size()) - moved), places.rend(), timed);
    const auto after = std::find_if(places.begin() + moved + 1, places.end(), timed);
    // Equal times pass. With a departure of 600 above and an arrival of 660 below, a moved row at
    // 660 keeps its times, while one at 700 loses them because 660 < 700. A side without a timed
    // row sets no bound.
    if ((before != places.rend() && p.arrival < before->departure) ||
        (after != places.end() && after->arrival < p.departure)) {
        p.hasTimes = false;
        p.arrival = p.departure = 0;
    }
}

// The target index counts after the removal, as in Apply's MoveRow: A B C D moved from 0 to 2
// becomes B C A D, with A at index 2. Both must read it alike or places drift from their rows.
template <typename T> void moveItem(std::vector<T>& items, int from, int to)
{
    T moved = std::move(items[size_t(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
}

// One overload per kind of edit, so a kind added to the variant without one here fails to compile.
// Names, tickets and cells change no row positions and need nothing; a rename shows later by
// comparison with namesAtOpen.
struct InStep
{
    GeoRows& geo;
    const Rows& before;

    void operator()(const SetName&) const {}
    void operator()(const SetTicket&) const {}
    void operator()(const SetCells&) const {}
    void operator()(const InsertRows& e) const
    {
        geo.places.insert(geo.places.begin() + e.at, e.rows.size(), unknownPlace());
        geo.namesAtOpen.insert(geo.namesAtOpen.begin() + e.at, e.rows.size(), QString());
    }
    void operator()(const RemoveRows& e) const
    {
        geo.places.erase(geo.places.begin() + e.at, geo.places.begin() + e.at + e.count);
        geo.namesAtOpen.erase(geo.namesAtOpen.begin() + e.at, geo.namesAtOpen.begin() + e.at + e.count);
    }
    void operator()(const MoveRow& e) const
    {
        moveItem(geo.places, e.from, e.to);
        moveItem(geo.namesAtOpen, e.from, e.to);
        dropTimesOutOfOrder(geo.places, e.to);
    }
    void operator()(const ReplaceRows& e) const
    {
        // The comparison needs the rows as they were before the edit; given the rows already
        // replaced, it would find them equal and keep places that belong to other stops.
        if (sameStops(before, e.rows)) return;
        geo.state = GeoRows::State::Stale;
        geo.problem = QStringLiteral("停留所が別の停留所に置き換えられました");
        geo.places.clear();
        geo.namesAtOpen.clear();
    }
};

} // namespace

QString geoFileName(const QString& routePath)
{
    const QString base = QFileInfo(routePath).completeBaseName();
    // Only ASCII digits count as a route number. The empty test is needed because all_of is true
    // for an empty name.
    const bool digits = !base.isEmpty() && std::all_of(base.begin(), base.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    return (digits ? routeNumberText(base) : base) + QStringLiteral("geo.csv");
}

GeoRows geoRowsOf(const QString& fileName, const follow::RouteGeoResult& read, const Rows& rows)
{
    GeoRows geo;
    geo.fileName = fileName;
    if (const auto* e = std::get_if<follow::RouteGeoError>(&read)) {
        geo.state = GeoRows::State::Unreadable;
        geo.problem = e->line > 0 ? QStringLiteral("%1 行目: %2").arg(e->line).arg(e->message) : e->message;
        return geo;
    }
    const auto& stops = std::get<follow::RouteGeo>(read).stops;
    // Lines are matched to rows by position alone, so a differing count leaves no way to tell
    // which line is whose, and the whole file is turned down.
    if (size_t(stops.size()) != rows.size()) {
        geo.state = GeoRows::State::Unreadable;
        geo.problem = QStringLiteral("%1 行あり、運賃データの %2 停留所と合いません")
                          .arg(stops.size())
                          .arg(rows.size());
        return geo;
    }
    geo.state = GeoRows::State::InStep;
    geo.places.assign(stops.begin(), stops.end());
    for (const FareRecord& r : rows)
        geo.namesAtOpen.push_back(r.stopName);
    return geo;
}

void keepInStep(GeoRows& geo, const Rows& before, const Edit& edit)
{
    // Stale and Unreadable hold no places, so applying row positions to their empty vectors would
    // run out of bounds. Later edits leave such a state as it is.
    if (geo.state != GeoRows::State::InStep) return;
    std::visit(InStep{geo, before}, edit);
}

QByteArray geoFileBytes(const GeoRows& geo)
{
    follow::RouteGeo file;
    for (size_t i = 0; i < geo.places.size(); ++i) {
        follow::StopPlace p = geo.places[i];
        // Row numbers in the places go out of date when rows move, so they are set afresh from the
        // position, starting at 1, on a copy.
        p.row = int(i + 1);
        file.stops << p;
    }
    return follow::writeRouteGeo(file);
}

// InStep wins even when another file lies beside the target, which is then written over.
// Otherwise, an Unreadable file stays put when saving to the same path, but on saving elsewhere
// the file found there is moved aside.
GeoSave geoSaveOf(const GeoRows& geo, bool samePath, bool geoThere)
{
    if (geo.state == GeoRows::State::InStep) return GeoSave::Write;
    if (geoThere && (geo.state == GeoRows::State::Stale || !samePath)) return GeoSave::MoveAside;
    return GeoSave::Leave;
}

QString staleGeoPath(const QString& geoPath)
{
    QString path = geoPath;
    if (path.endsWith(QStringLiteral(".csv"))) path.chop(4);
    return path + QStringLiteral(".stale.csv");
}

std::vector<Finding> geoFindings(const GeoRows& geo, const Rows& rows)
{
    std::vector<Finding> out;
    if (geo.state == GeoRows::State::Stale)
        out.push_back(
            {Finding::Kind::GeoFile, 0, 0,
             QStringLiteral("%1 は古くなりました (%2)。保存すると %3 に移し、位置連動はできなくなります")
                 .arg(geo.fileName, geo.problem,
                      QFileInfo(geo.fileName).completeBaseName() + QStringLiteral(".stale.csv"))});
    if (geo.state == GeoRows::State::Unreadable)
        out.push_back(
            {Finding::Kind::GeoFile, 0, 0,
             QStringLiteral("%1 を使えません (%2)。保存しても変えません").arg(geo.fileName, geo.problem)});
    if (geo.state != GeoRows::State::InStep) return out;
    for (size_t i = 0; i < geo.places.size() && i < rows.size(); ++i) {
        const int r = int(i);
        const QString where =
            QStringLiteral("%1 番目 %2").arg(r + 1).arg(shortName(rows[i].stopName, kNameInChecks));
        // A row gets at most one finding: without a place there is no old position a rename could
        // contradict. An empty remembered name marks a row added since reading, which has nothing
        // to compare with.
        if (!geo.places[i].hasPlace)
            out.push_back(
                {Finding::Kind::NoPlace, r, 0,
                 QStringLiteral("%1: %2 に位置がありません (位置連動では次の位置のある停留所で送ります)")
                     .arg(where, geo.fileName)});
        else if (!geo.namesAtOpen[i].isEmpty() && geo.namesAtOpen[i] != rows[i].stopName)
            out.push_back({Finding::Kind::GeoRenamed, r, 0,
                           QStringLiteral("%1: 名前が変わりましたが、%2 の位置は停留所 %3 のままです")
                               .arg(where, geo.fileName, geo.places[i].stopId)});
    }
    return out;
}

} // namespace q58::editor
