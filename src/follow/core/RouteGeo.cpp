/*
 * Converts between a route's stops and the CSV bytes of its geo file, and fills gaps in lists of
 * times. Reading checks the file as a whole first, then takes each line through splitting, place
 * and times, and gives up at the first error, so a caller gets a full route or one error and no
 * partial result. Writing mirrors the reader's rules on quoting and empty fields.
 * spreadMissingTimes stands apart: it works on plain lists in which a negative number marks a
 * missing time, the same mark parseTimetableTime gives for malformed text.
 */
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
                // A doubled quote stands for one, and the second is skipped so that it does not
                // close the field: "a""b" gives a"b.
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && field.isEmpty()) {
            // A quote opens quoting only while the field is still empty; after other characters it
            // is kept as ordinary text.
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The text was split into lines before this, so a quote still open here cannot close on a
    // later line.
    if (quoted) return std::nullopt;
    // No comma follows the last field, so it is added here; an empty line therefore gives one
    // empty field, not none.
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

bool bothEmpty(const QString& a, const QString& b)
{
    return a.trimmed().isEmpty() && b.trimmed().isEmpty();
}

// Fields 3 and 4: a place, or none when both are empty.
std::optional<QString> readPlace(const QStringList& fields, StopPlace& stop)
{
    // The optional returned is the error text, so nullopt means success. With just one of the two
    // fields empty this test fails, and coordinate then rejects the empty one.
    if (bothEmpty(fields[2], fields[3])) {
        stop.hasPlace = false;
        return std::nullopt;
    }
    const auto lat = coordinate(fields[2], 90);
    const auto lon = coordinate(fields[3], 180);
    if (!lat || !lon) return QStringLiteral("no position");
    stop.lat = *lat;
    stop.lon = *lon;
    return std::nullopt;
}

// Fields 5 and 6: the times, or none when both are empty.
std::optional<QString> readTimes(const QStringList& fields, StopPlace& stop)
{
    if (bothEmpty(fields[4], fields[5])) {
        stop.hasTimes = false;
        return std::nullopt;
    }
    // A malformed or empty time comes back as -1, so one test for negatives covers both, including
    // a row that gives only one of its times.
    stop.arrival = parseTimetableTime(fields[4]);
    stop.departure = parseTimetableTime(fields[5]);
    if (stop.arrival < 0 || stop.departure < 0) return QStringLiteral("a time is not HH:MM:SS");
    if (stop.departure < stop.arrival) return QStringLiteral("departs before it arrives");
    return std::nullopt;
}

RouteGeoError errorAt(int line, const QString& message)
{
    return {line, message};
}

} // namespace

int parseTimetableTime(const QString& text)
{
    // Hours may have up to three digits, while minutes and seconds stop at 59. "25:10:05" gives
    // 90605, and even 999:59:59 fits easily in an int.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3}):([0-5]\\d):([0-5]\\d)$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return -1;
    return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}

QString timetableTimeText(int seconds)
{
    // Two is the least width, not the most: 90605 gives 25:10:05, and a hundred hours print all
    // three digits.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

RouteGeoResult readRouteGeo(const QByteArray& bytes)
{
    // Checked before decoding, so an oversized file costs no further work. Exactly the limit is
    // still accepted.
    if (bytes.size() > kRouteGeoMaxBytes)
        return errorAt(0, QStringLiteral("larger than %1 bytes").arg(kRouteGeoMaxBytes));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) return errorAt(0, QStringLiteral("not UTF-8"));
    // A mark left in front would make the header comparison below fail.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // Empty lines are dropped only at the end; one between rows is refused as not having 6 fields.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) return errorAt(0, QStringLiteral("empty"));
    if (lines.first() != QLatin1String(kRouteGeoHeader))
        return errorAt(1, QStringLiteral("the header is not \"%1\"").arg(QLatin1String(kRouteGeoHeader)));
    if (lines.size() - 1 > kRouteGeoMaxRows)
        return errorAt(0, QStringLiteral("more than %1 rows").arg(kRouteGeoMaxRows));

    RouteGeo geo;
    // Rows without times leave this untouched, so order is checked across them: if row 1 departs
    // at 08:00:00 and row 2 has no times, row 3 may not arrive at 07:59:00.
    std::optional<int> lastDeparture; // of the last row with times
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const auto fields = splitFields(lines[i]);
        if (!fields || fields->size() != 6) return errorAt(lineNo, QStringLiteral("not 6 fields"));
        StopPlace stop;
        bool ok = false;
        stop.row = fields->at(0).trimmed().toInt(&ok);
        // The count of stops accepted so far gives the number due next, which refuses gaps,
        // repeats and swapped rows and keeps stops[i].row equal to i + 1.
        if (!ok || stop.row != geo.stops.size() + 1)
            return errorAt(lineNo, QStringLiteral("row %1 expected").arg(geo.stops.size() + 1));
        stop.stopId = fields->at(1);
        if (const auto bad = readPlace(*fields, stop)) return errorAt(lineNo, *bad);
        if (const auto bad = readTimes(*fields, stop)) return errorAt(lineNo, *bad);
        if (stop.hasTimes && lastDeparture && stop.arrival < *lastDeparture)
            return errorAt(lineNo, QStringLiteral("arrives before the row before departs"));
        if (stop.hasTimes) lastDeparture = stop.departure;
        geo.stops << stop;
    }
    return geo;
}

void spreadMissingTimes(QVector<int>& arrival, QVector<int>& departure)
{
    // The first and last entries are left as they are. A missing arrival alone marks a gap, and
    // filling it overwrites the departure as well.
    for (qsizetype i = 1; i + 1 < arrival.size(); ++i) {
        if (arrival[i] >= 0) continue;
        qsizetype next = i;
        while (arrival[next] < 0)
            ++next;
        const int from = departure[i - 1];
        const int span = arrival[next] - from;
        // A gap of n rows splits the span into n + 1 parts. Leaving at 100 and arriving at 400
        // with two rows between gives 200 and 300, each used as both arrival and departure. The
        // product is taken in 64 bits so that it cannot overflow an int.
        for (qsizetype k = i; k < next; ++k)
            arrival[k] = departure[k] = from + int(qint64(span) * qint64(k - i + 1) / qint64(next - i + 1));
    }
}

QByteArray writeRouteGeo(const RouteGeo& geo)
{
    QString out = QLatin1String(kRouteGeoHeader) + u'\n';
    for (const StopPlace& s : geo.stops) {
        // One pass over the pattern, so an id holding "%1" stays as it is.
        const auto place = [&](double v) { return s.hasPlace ? QString::number(v, 'f', 7) : QString(); };
        // Missing times must be written as empty fields: 00:00:00 would be read back as a real
        // call at midnight.
        const auto time = [&](int t) { return s.hasTimes ? timetableTimeText(t) : QString(); };
        // Places carry seven decimals of a degree, about a centimetre on the ground.
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(QString::number(s.row), quotedField(s.stopId), place(s.lat), place(s.lon),
                        time(s.arrival), time(s.departure));
    }
    return out.toUtf8();
}

} // namespace q58::follow
