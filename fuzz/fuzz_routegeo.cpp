// Route geo files from outside: any bytes are read or refused without a
// fault; what was read keeps its rows in order and writes back to bytes that
// read the same.
#include "follow/core/RouteGeo.h"

#include <cstdint>
#include <cstdlib>

using namespace q58::follow;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const RouteGeoResult result = readRouteGeo(bytes);
    if (const auto* error = std::get_if<RouteGeoError>(&result)) {
        check(error->line >= 0 && !error->message.isEmpty());
        return 0;
    }
    const RouteGeo& geo = std::get<RouteGeo>(result);
    check(geo.stops.size() <= kRouteGeoMaxRows);
    for (int i = 0; i < geo.stops.size(); ++i)
        check(geo.stops[i].row == i + 1 && geo.stops[i].arrival <= geo.stops[i].departure);
    // Quoting may lengthen a file past the cap; positions are written to 7
    // places, so the second reading is the fixed point.
    const QByteArray written = writeRouteGeo(geo);
    if (written.size() > kRouteGeoMaxBytes) return 0;
    const RouteGeoResult again = readRouteGeo(written);
    check(std::holds_alternative<RouteGeo>(again));
    const RouteGeo& first = std::get<RouteGeo>(again);
    check(first.stops.size() == geo.stops.size());
    check(std::get<RouteGeo>(readRouteGeo(writeRouteGeo(first))) == first);
    return 0;
}
