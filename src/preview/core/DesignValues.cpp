/*
 * Turns the text of single design values into numbers, shapes, colours, choices and templates.
 * Each reader gives an empty result on success or a fault with its reason, and the caller adds the
 * line number. Everything numeric goes through readInteger, whose limits thereby hold for flags,
 * rectangles and points as well. Field names live in one table, used by readTemplate to find a
 * field and by fieldName for the way back.
 */
#include "preview/core/DesignValues.h"

#include <QList>

namespace q58 {

namespace {

struct FieldSpec
{
    TicketField field;
    const char* name;
    // Only a numeric field may carry a width, as in {ticket:4}.
    bool numeric;
};

constexpr FieldSpec kFields[] = {
    {TicketField::Stop, "stop", false},       {TicketField::Date, "date", false},
    {TicketField::Time, "time", false},       {TicketField::Route, "route", true},
    {TicketField::Ticket, "ticket", true},    {TicketField::Row, "row", true},
    {TicketField::Company, "company", false}, {TicketField::Barcode, "barcode", false},
    {TicketField::Year, "year", true},        {TicketField::Month, "month", true},
    {TicketField::Day, "day", true},          {TicketField::Hour, "hour", true},
    {TicketField::Minute, "minute", true},    {TicketField::Second, "second", true},
};

const FieldSpec* fieldByName(QStringView name)
{
    for (const FieldSpec& f : kFields) {
        // The comparison is exact, so {Stop} is not {stop}.
        if (name == QLatin1StringView(f.name)) return &f;
    }
    return nullptr;
}

design::Checked fault(DesignFault f, const QString& reason)
{
    return design::ValueFault{f, reason};
}

design::Checked readCoordinates(const QString& text, QLatin1StringView what, int count, QList<int>& out)
{
    // Several spaces in a row count as one separator. A tab does not separate and makes the number
    // around it invalid.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != count)
        return fault(DesignFault::BadValue, QStringLiteral("%1 takes %2 numbers").arg(what).arg(count));
    for (const QString& p : parts) {
        int n = 0;
        // The lower limit 0 turns a negative coordinate into an out-of-range fault.
        if (design::Checked c = design::readInteger(p, what, 0, design::kMaxCoordinate, n)) return c;
        out.append(n);
    }
    return std::nullopt;
}

} // namespace

QString fieldName(TicketField field)
{
    for (const FieldSpec& f : kFields) {
        if (f.field == field) return QString::fromLatin1(f.name);
    }
    // Reached for Literal, which has no entry in the table.
    return QString();
}

namespace design {

Checked readInteger(const QString& text, QLatin1StringView what, int min, int max, int& out)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    // Nine digits at most keep toInt within 32 bits: 999999999 still fits. Longer text counts as
    // no number, even when it starts with zeros.
    bool allDigits = !digits.isEmpty() && digits.size() <= 9;
    // Compared with plain 0 to 9, because digits of other scripts, a plus sign and inner blanks
    // are not accepted.
    for (const QChar c : digits)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (!allDigits)
        return fault(DesignFault::BadNumber, QStringLiteral("%1 is not a whole number").arg(what));
    const int n = digits.toInt() * (negative ? -1 : 1);
    if (n < min || n > max)
        return fault(DesignFault::OutOfRange,
                     QStringLiteral("%1 must be %2..%3").arg(what).arg(min).arg(max));
    // Written only on success, so a refused value leaves the caller's default in place.
    out = n;
    return std::nullopt;
}

Checked readFlag(const QString& text, QLatin1StringView what, bool& out)
{
    int n = 0;
    if (Checked c = readInteger(text, what, 0, 1, n)) return c;
    out = n == 1;
    return std::nullopt;
}

Checked readRect(const QString& text, QRect& out)
{
    QList<int> n;
    if (Checked c = readCoordinates(text, QLatin1StringView("box"), 4, n)) return c;
    // Coordinates may be 0 but a size may not, so this check comes on top of the common range.
    if (n[2] < 1 || n[3] < 1)
        return fault(DesignFault::OutOfRange, QStringLiteral("box must be at least 1 x 1"));
    out = QRect(n[0], n[1], n[2], n[3]);
    return std::nullopt;
}

Checked readPoint(const QString& text, QPoint& out)
{
    QList<int> n;
    if (Checked c = readCoordinates(text, QLatin1StringView("point"), 2, n)) return c;
    out = QPoint(n[0], n[1]);
    return std::nullopt;
}

Checked readFace(const QString& text, QString& out)
{
    constexpr int kMaxFaceChars = 64;
    if (text.isEmpty() || text.size() > kMaxFaceChars)
        return fault(DesignFault::BadValue,
                     QStringLiteral("font name must be 1..%1 characters").arg(kMaxFaceChars));
    out = text;
    return std::nullopt;
}

Checked readColour(const QString& text, uint32_t& out)
{
    bool ok = text.size() == 7 && text.front() == u'#';
    // Starts after the # and stops at the first character that is not a hex digit.
    for (qsizetype i = 1; ok && i < text.size(); ++i)
        ok = QStringLiteral("0123456789abcdefABCDEF").contains(text[i]);
    if (!ok) return fault(DesignFault::BadValue, QStringLiteral("colour must be #RRGGBB"));
    // Red ends up in the highest of the three bytes: #FF8000 becomes 0xFF8000.
    out = text.mid(1).toUInt(nullptr, 16);
    return std::nullopt;
}

Checked readChoice(const QString& text, QLatin1StringView what, std::initializer_list<const char*> names,
                   int& out)
{
    QStringList all;
    for (const char* n : names) {
        if (text == QLatin1StringView(n)) {
            // The number of names passed so far is the position: in left, center, right the text
            // "right" gives 2. Callers cast it to an enum or multiply it, so the order of names
            // matters.
            out = int(all.size());
            return std::nullopt;
        }
        all.append(QString::fromLatin1(n));
    }
    return fault(DesignFault::BadValue, QStringLiteral("%1 must be one of %2").arg(what, all.join(u", ")));
}

Checked readTemplate(const QString& s, TextTemplate& out, bool& usesBarcode)
{
    if (s.isEmpty()) return fault(DesignFault::BadValue, QStringLiteral("empty text"));
    if (s.size() > kMaxTemplateChars)
        return fault(DesignFault::OutOfRange,
                     QStringLiteral("text longer than %1 characters").arg(kMaxTemplateChars));
    QString literal;
    // Ends the run of literal text before a field or at the end; an empty run adds no part.
    auto flush = [&] {
        if (!literal.isEmpty()) out.push_back(TemplatePart{TicketField::Literal, literal, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool doubled = i + 1 < s.size() && s[i + 1] == c;
        // Tested before single braces, so that {{stop}} becomes the literal text {stop} and not a
        // field.
        if ((c == u'{' || c == u'}') && doubled) {
            literal += c;
            ++i;
            continue;
        }
        if (c == u'}')
            return fault(DesignFault::BadValue, QStringLiteral("lone } in text (write }} for a brace)"));
        if (c != u'{') {
            literal += c;
            continue;
        }
        // The nearest closing brace ends the field. In "No. {ticket:4}" the inner text is
        // ticket:4, which splits into the name ticket and the width 4.
        const qsizetype close = s.indexOf(u'}', i + 1);
        if (close < 0) return fault(DesignFault::BadValue, QStringLiteral("unclosed { in text"));
        const QStringView inner = QStringView(s).mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(u':');
        const QStringView name = colon < 0 ? inner : inner.left(colon);
        const FieldSpec* field = fieldByName(name);
        if (!field) return fault(DesignFault::BadValue, QStringLiteral("unknown field {%1}").arg(name));
        int width = 0;
        if (colon >= 0) {
            const QStringView w = inner.mid(colon + 1);
            if (!field->numeric)
                return fault(DesignFault::BadValue, QStringLiteral("{%1} takes no width").arg(name));
            // Exactly one digit, so both an empty width and 10 are refused.
            if (w.size() != 1 || w[0] < u'1' || w[0] > u'9')
                return fault(DesignFault::BadValue, QStringLiteral("field width must be 1..9"));
            width = w[0].unicode() - u'0';
        }
        // Keeps a true found by an earlier field, since the flag stands for the whole text.
        usesBarcode = usesBarcode || field->field == TicketField::Barcode;
        // Literal text collected so far goes out first, which keeps the parts in reading order.
        flush();
        out.push_back(TemplatePart{field->field, QString(), width});
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    flush();
    return std::nullopt;
}

} // namespace design

} // namespace q58
