/*
 * Turns the values of one drawing call into the strings a ticket shows: template text with its
 * fields filled in, and the digits and encoder bytes of its barcodes. expandTemplate walks the
 * template parts in order and appends to one string, calling barcodeDigits for a barcode field so
 * that printed digits match the encoded ones. symbolData is a separate step that takes those
 * digits and adds what a symbology needs. Nothing is kept between calls, and a value that can't be
 * used becomes empty text, not an error.
 */
#include "preview/core/TicketFields.h"

#include <QRegularExpression>
#include <cstdlib>
#include <optional>

namespace q58 {

namespace {

// The sign stays outside the padding and is not counted in the width: -5 at width 3 gives "-005".
// A number longer than the width is kept whole.
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

int digitCount(int32_t value)
{
    return int(QString::number(value).size());
}

struct DateParts
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// The date comes in one of two forms, by the option chosen; anything else
// leaves the year, month and day fields empty.
std::optional<DateParts> dateParts(const QString& date)
{
    static const QRegularExpression us(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})$"));
    // The captures are reordered to year, month, day: "12-31-2024" and "2024/12/31" both give
    // 2024, 12, 31.
    if (const auto m = us.match(date); m.hasMatch())
        return DateParts{m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()};
    if (const auto m = ymd.match(date); m.hasMatch())
        return DateParts{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    return std::nullopt;
}

// The index is 0 for hours, 1 for minutes and 2 for seconds; capture 0 is the whole match, hence
// the + 1 below.
std::optional<int> timePart(const QString& time, int index)
{
    static const QRegularExpression hms(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto m = hms.match(time);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(index + 1).toInt();
}

QString numberText(std::optional<qint64> value, int width)
{
    return value ? padded(*value, width) : QString();
}

} // namespace

QString barcodeDigits(const DesignProperties& p, const TicketValues& v)
{
    if (p.BarcodePrint != 1 || v.ticketNumber < p.StopRangeFirst || v.ticketNumber > p.StopRangeLast)
        return QString();
    const QString ticket = padded(v.ticketNumber, 3);
    if (p.BarcodeScheme == 1) return ticket;
    // The upper bound also keeps the route within the digit count of RouteMax, so the route part
    // has a fixed length.
    if (v.route < 1 || v.route > p.RouteMax) return QString();
    const QChar direction = v.route % 2 == 0 ? u'1' : u'0';
    // With RouteMax 120, route 12 and ticket 7 this joins "012", "1" and "007" into "0121007".
    return padded(v.route, digitCount(p.RouteMax)) + direction + ticket;
}

QByteArray symbolData(Symbology symbology, const QString& digits)
{
    const QByteArray d = digits.toLatin1();
    switch (symbology) {
    case Symbology::Nw7:
        return "A" + d + "B";
    case Symbology::Itf:
        // ITF encodes digits in pairs, so "0121007" becomes "00121007".
        return d.size() % 2 == 1 ? "0" + d : d;
    case Symbology::Code39:
    case Symbology::Code128:
    case Symbology::Qr:
        break;
    }
    return d;
}

QString expandTemplate(const TextTemplate& text, const PluginDesign& design, const TicketValues& v)
{
    const std::optional<DateParts> date = dateParts(v.date);
    QString out;
    for (const TemplatePart& part : text) {
        switch (part.field) {
        case TicketField::Literal:
            out += part.literal;
            break;
        case TicketField::Stop:
            out += v.stopName;
            break;
        case TicketField::Date:
            out += v.date;
            break;
        case TicketField::Time:
            out += v.time;
            break;
        case TicketField::Route:
            out += padded(v.route, part.width);
            break;
        case TicketField::Ticket:
            out += padded(v.ticketNumber, part.width);
            break;
        case TicketField::Row:
            out += padded(v.rowIndex, part.width);
            break;
        case TicketField::Company:
            // The index -1, or one past the list, adds nothing.
            if (v.companyIndex >= 0 && v.companyIndex < design.companies.size())
                out += design.companies[v.companyIndex];
            break;
        case TicketField::Barcode:
            out += barcodeDigits(design.properties, v);
            break;
        case TicketField::Year:
            out += numberText(date ? std::optional<qint64>(date->year) : std::nullopt, part.width);
            break;
        case TicketField::Month:
            out += numberText(date ? std::optional<qint64>(date->month) : std::nullopt, part.width);
            break;
        case TicketField::Day:
            out += numberText(date ? std::optional<qint64>(date->day) : std::nullopt, part.width);
            break;
        case TicketField::Hour:
        case TicketField::Minute:
        case TicketField::Second: {
            // Relies on Hour, Minute and Second standing next to each other in that order in
            // TicketField.
            const int index = int(part.field) - int(TicketField::Hour);
            const std::optional<int> t = timePart(v.time, index);
            out += numberText(t ? std::optional<qint64>(*t) : std::nullopt, part.width);
            break;
        }
        }
    }
    return out;
}

} // namespace q58
