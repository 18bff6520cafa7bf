#include "follow/core/Nmea.h"

#include <cmath>

namespace q58::follow {
namespace {

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere letter.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(degrees);
    int whole = int(a);
    double minutes = (a - whole) * 60.0;
    if (std::round(minutes * 10000) >= 600000) { // rounds up to a whole degree
        ++whole;
        minutes = 0;
    }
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
    const int t = ((secondsOfDay % 86400) + 86400) % 86400;
    const QByteArray time = QByteArray::number(t / 3600).rightJustified(2, '0') +
                            QByteArray::number(t / 60 % 60).rightJustified(2, '0') +
                            QByteArray::number(t % 60).rightJustified(2, '0') + ".00";
    const QByteArray lat = angle(place.lat, 2, 'N', 'S');
    const QByteArray lon = angle(place.lon, 3, 'E', 'W');
    return sentence("GPRMC," + time + ",A," + lat + ',' + lon + ",0.0,0.0,010127,,,A") +
           sentence("GPGGA," + time + ',' + lat + ',' + lon + ",1,08,0.9,10.0,M,0.0,M,,");
}

} // namespace q58::follow
