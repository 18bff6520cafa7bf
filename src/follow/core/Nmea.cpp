/*
 * Writes places and times as NMEA text, either one fix or a whole simulated drive. nmeaDrive walks
 * the stops second by second, shifts each place by the jitter and hands it to nmeaFix, which
 * formats the angles and wraps two sentences with their checksums. The clock, the dark flag and
 * the random generator live inside one nmeaDrive call, so the same stops and options give the same
 * log.
 */
#include "follow/core/Nmea.h"

#include <QRandomGenerator>

#include <cmath>

namespace q58::follow {
namespace {

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere letter.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(degrees);
    int whole = int(a);
    double minutes = (a - whole) * 60.0;
    // Tested at the four decimals that get printed: 35.9999999 degrees leaves 59.999994 minutes,
    // which would print as 60.0000. Carrying gives 3600.0000 instead.
    if (std::round(minutes * 10000) >= 600000) { // rounds up to a whole degree
        ++whole;
        minutes = 0;
    }
    // Seven characters are two digits, the point and four decimals, so 5.25 minutes become
    // 05.2500. The sign shows only in the letter.
    return QByteArray::number(whole).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' +
           (degrees < 0 ? negative : positive);
}

QByteArray sentence(const QByteArray& body)
{
    return '$' + body + '*' + nmeaChecksum(body) + "\r\n";
}

} // namespace

QByteArray nmeaChecksum(const QByteArray& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

QByteArray nmeaFix(int secondsOfDay, const GeoPoint& place)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 86399, which is 23:59:59.
    const int t = ((secondsOfDay % 86400) + 86400) % 86400;
    const QByteArray time = QByteArray::number(t / 3600).rightJustified(2, '0') +
                            QByteArray::number(t / 60 % 60).rightJustified(2, '0') +
                            QByteArray::number(t % 60).rightJustified(2, '0') + ".00";
    const QByteArray lat = angle(place.lat, 2, 'N', 'S');
    const QByteArray lon = angle(place.lon, 3, 'E', 'W');
    return sentence("GPRMC," + time + ",A," + lat + ',' + lon + ",0.0,0.0,010127,,,A") +
           sentence("GPGGA," + time + ',' + lat + ',' + lon + ",1,08,0.9,10.0,M,0.0,M,,");
}

QByteArray nmeaDrive(const QVector<GeoPoint>& stops, const DriveOptions& options)
{
    QRandomGenerator random(options.seed);
    constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180.0;
    QByteArray log;
    int second = options.startSecondOfDay;
    bool dark = false;
    const auto fixAt = [&](const GeoPoint& p) {
        // The clock runs on in the dark too, so the silence appears in the log as a jump in time.
        // The first fix falls one second after the start time.
        ++second;
        if (dark) return;
        const double north = options.jitterM * (2 * random.generateDouble() - 1);
        const double east = options.jitterM * (2 * random.generateDouble() - 1);
        // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees the same
        // metres east take twice as many degrees.
        const GeoPoint off{p.lat + north / kMetresPerDegree,
                           p.lon + east / (kMetresPerDegree * std::cos(p.lat * M_PI / 180.0))};
        log += nmeaFix(second, off);
    };
    const double speed = options.speedMps > 0 ? options.speedMps : 10;
    for (int i = 0; i < stops.size(); ++i) {
        // Light returns before the dwell and goes out after it, so with dark from 2 to 4 the
        // standing fixes at stops 2 and 4 are written and those at stop 3 are not.
        if (options.darkToStop == i + 1) dark = false;
        for (int s = 0; s < options.dwellSeconds; ++s)
            fixAt(stops[i]);
        if (options.darkFromStop == i + 1) dark = true;
        if (i + 1 == stops.size()) break;
        // Rounding up to whole seconds keeps the pace at or below the speed asked for: 95 m at 10
        // m/s takes 10 s. The small subtraction stops a rounding error from turning exactly 10 s
        // into 11. Two stops at one place still take a second.
        const int seconds = std::max(1, int(std::ceil(metresBetween(stops[i], stops[i + 1]) / speed - 1e-6)));
        // Starts at 1 because the leg's start belongs to the stop before; the last step has f = 1
        // and lands on the next stop.
        for (int s = 1; s <= seconds; ++s) {
            const double f = double(s) / seconds;
            fixAt({stops[i].lat + f * (stops[i + 1].lat - stops[i].lat),
                   stops[i].lon + f * (stops[i + 1].lon - stops[i].lon)});
        }
    }
    return log;
}

} // namespace q58::follow
