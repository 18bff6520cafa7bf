#include "follow/core/RouteGeo.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace q58::follow {
namespace {

// One CSV line's fields; quotes may hold commas and doubled quotes.
std::optional<QStringList> splitFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) return std::nullopt;
    fields << field;
    return fields;
}

// A line holds one row: line breaks in an id become spaces.
QString quotedField(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!text.contains(u',') && !text.contains(u'"')) return text;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

std::optional<double> coordinate(const QString& text, double limit)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

RouteGeoError errorAt(int line, const QString& message)
{
    return {line, message};
}

} // namespace

int parseTimetableTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3}):([0-5]\\d):([0-5]\\d)$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return -1;
    return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}

QString timetableTimeText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

RouteGeoResult readRouteGeo(const QByteArray& bytes)
{
    if (bytes.size() > kRouteGeoMaxBytes)
        return errorAt(0, QStringLiteral("larger than %1 bytes").arg(kRouteGeoMaxBytes));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) return errorAt(0, QStringLiteral("not UTF-8"));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) return errorAt(0, QStringLiteral("empty"));
    if (lines.first() != QLatin1String(kRouteGeoHeader))
        return errorAt(1, QStringLiteral("the header is not \"%1\"").arg(QLatin1String(kRouteGeoHeader)));
    if (lines.size() - 1 > kRouteGeoMaxRows)
        return errorAt(0, QStringLiteral("more than %1 rows").arg(kRouteGeoMaxRows));

    RouteGeo geo;
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const auto fields = splitFields(lines[i]);
        if (!fields || fields->size() != 6) return errorAt(lineNo, QStringLiteral("not 6 fields"));
        StopPlace stop;
        bool ok = false;
        stop.row = fields->at(0).trimmed().toInt(&ok);
        if (!ok || stop.row != geo.stops.size() + 1)
            return errorAt(lineNo, QStringLiteral("row %1 expected").arg(geo.stops.size() + 1));
        stop.stopId = fields->at(1);
        const auto lat = coordinate(fields->at(2), 90);
        const auto lon = coordinate(fields->at(3), 180);
        if (!lat || !lon) return errorAt(lineNo, QStringLiteral("no position"));
        stop.lat = *lat;
        stop.lon = *lon;
        stop.arrival = parseTimetableTime(fields->at(4));
        stop.departure = parseTimetableTime(fields->at(5));
        if (stop.arrival < 0 || stop.departure < 0)
            return errorAt(lineNo, QStringLiteral("a time is not HH:MM:SS"));
        if (stop.departure < stop.arrival)
            return errorAt(lineNo, QStringLiteral("departs before it arrives"));
        if (!geo.stops.isEmpty() && stop.arrival < geo.stops.last().departure)
            return errorAt(lineNo, QStringLiteral("arrives before the row before departs"));
        geo.stops << stop;
    }
    return geo;
}

QByteArray writeRouteGeo(const RouteGeo& geo)
{
    QString out = QLatin1String(kRouteGeoHeader) + u'\n';
    for (const StopPlace& s : geo.stops) {
        // One pass over the pattern, so an id holding "%1" stays as it is.
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(QString::number(s.row), quotedField(s.stopId), QString::number(s.lat, 'f', 7),
                        QString::number(s.lon, 'f', 7), timetableTimeText(s.arrival),
                        timetableTimeText(s.departure));
    }
    return out.toUtf8();
}

} // namespace q58::follow
