/*
 * Turns a digit control's value and settings into the characters its places show. displayText runs
 * the chain: the zero rule may replace the value, then zero fill or plain formatting makes text of
 * it, then the shift appends blanks and the cut keeps the right end. placeText pads that result on
 * the left to the full row. numberOf decides for the zero rule and the zero fill alike what counts
 * as a number, so numeric texts are treated like numbers there. Nothing here keeps state.
 */
#include "controls/core/SegmentRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace q58::digits {
namespace {

constexpr SizeClass kSizeClasses[] = {
    {13, 20, 18},
    {17, 26, 24},
    {19, 29, 27},
    {11, 15, 14},
};

// Bool is not in the list, so a true or false value is neither a number nor a text to the rules
// below.
bool isIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

// The number a value stands for, when it stands for one.
std::optional<double> numberOf(const QVariant& v)
{
    if (isIntegerType(v) || isFloatType(v)) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!isText(v)) return std::nullopt;
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the user's settings are. It also
    // reads words such as "inf" and "nan", hence the finite check after it.
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

bool isEmptyText(const QVariant& v)
{
    // An unset value counts as the empty text.
    return !v.isValid() || (isText(v) && v.toString().isEmpty());
}

// Pads the digits only; the sign is put in front afterwards, so −5 filled to 3 becomes "-005",
// four characters. The value must be numeric, because numberOf is dereferenced unchecked;
// displayText tests that first.
QString zeroFilled(const QVariant& v, int digits)
{
    QString magnitude;
    bool negative = false;
    if (isIntegerType(v) && v.typeId() != QMetaType::ULongLong && v.typeId() != QMetaType::ULong) {
        const qlonglong n = v.toLongLong();
        negative = n < 0;
        // Dropping the sign from the text avoids negating the number, which would overflow for the
        // smallest 64-bit value.
        magnitude = QString::number(n).remove(QLatin1Char('-'));
    } else {
        const double r = std::round(*numberOf(v)); // half away from zero, as pattern formatting rounds
        // −0.4 rounds to negative zero, which is not below 0, so it shows as "0" without a minus.
        negative = r < 0;
        magnitude = QString::number(std::fabs(r), 'f', 0);
    }
    if (magnitude.size() < digits) magnitude.prepend(QString(digits - magnitude.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + magnitude : magnitude;
}

} // namespace

SizeClass sizeClass(int16_t digitSize)
{
    // The limit keeps the index within the table's four rows.
    return kSizeClasses[limitDigitSize(digitSize)];
}

QString faceName(int16_t digitStyle)
{
    switch (digitStyle) {
    case 1:
        return QStringLiteral("M_DegitB");
    case 2:
        return QStringLiteral("M_DegitC");
    default:
        return QStringLiteral("M_DegitA");
    }
}

int16_t limitPlaces(int16_t places)
{
    return places <= 0 || places >= 16 ? int16_t(4) : places;
}

int16_t limitDigitSize(int16_t size)
{
    return size >= 1 && size <= 3 ? size : int16_t(0);
}

int16_t limitFillZero(int16_t fillZero, int16_t places)
{
    return fillZero > places ? places : fillZero;
}

int16_t limitZeroMode(int16_t zeroMode)
{
    return zeroMode >= 4 ? int16_t(0) : zeroMode;
}

int16_t limitShift(int16_t shift, int16_t places)
{
    // With places at 0 or below the upper bound must still be 0, since std::clamp needs its bounds
    // in order. With 4 places a shift of 9 becomes 3, leaving one place for the value.
    const int upper = std::max(0, places - 1);
    return int16_t(std::clamp<int>(shift, 0, upper));
}

DigitLook lookForVersion(uint32_t platformId, uint32_t majorVersion)
{
    if (platformId == 1 || majorVersion == 4) return DigitLook{false, 1};
    return DigitLook{true, 0};
}

bool isNumeric(const QVariant& v)
{
    return numberOf(v).has_value();
}

bool isNumber(const QVariant& v)
{
    return isIntegerType(v) || isFloatType(v);
}

QVariant applyZeroRule(const QVariant& v, int16_t zeroMode)
{
    enum Outcome { Kept, Blank, ShowZero };
    // Rows: zero mode 0..3; columns: v is 0, v is −1, v is empty.
    static constexpr Outcome kRules[4][3] = {
        {Blank, Kept, Blank},
        {ShowZero, Kept, ShowZero},
        {Blank, ShowZero, Kept},
        {ShowZero, ShowZero, ShowZero},
    };
    // limitZeroMode lets negative modes through, and here they switch the rule off.
    if (zeroMode < 0 || zeroMode > 3) return v;
    const std::optional<double> n = numberOf(v);
    int column = -1;
    if (n && *n == 0)
        column = 0;
    else if (n && *n == -1)
        column = 1;
    else if (isEmptyText(v))
        column = 2;
    if (column < 0) return v;
    switch (kRules[zeroMode][column]) {
    case Blank:
        return QVariant(QString());
    case ShowZero:
        return QVariant(0);
    case Kept:
        break;
    }
    return v;
}

QString valueText(const QVariant& v)
{
    if (isFloatType(v)) {
        const double d = v.toDouble();
        // Below 1e15 the cast to a 64-bit integer is exact. From there on the general format takes
        // over, so 1e15 reads "1E+15".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15).toUpper();
    }
    if (!v.isValid()) return QString();
    return v.toString();
}

QString displayText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift, int16_t places)
{
    const int shown = std::max<int>(0, places);
    const QVariant v = applyZeroRule(value, zeroMode);
    // The zero rule comes first, so a 0 it has blanked is no longer numeric and gets no fill.
    // Value 7 with fill 3, shift 1 and 3 places goes "007", "007 ", then "07 ".
    QString s = fillZero > 0 && isNumeric(v) ? zeroFilled(v, fillZero) : valueText(v);
    // Only the rightmost places survive, so more blanks than places change nothing.
    if (shift >= 1) s.append(QString(std::min<int>(shift, shown), QLatin1Char(' ')));
    return s.right(shown);
}

QString placeText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift, int16_t places)
{
    const QString t = displayText(value, zeroMode, fillZero, shift, places);
    return QString(std::max<int>(0, places) - t.size(), QLatin1Char(' ')) + t;
}

} // namespace q58::digits
