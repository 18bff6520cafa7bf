/*
 * Works out label texts from a scheme and a zero-fill flag, touching no widget and keeping no
 * state. The plan takes label 1's word first, then asks for each label's number and formats those
 * that exist. The dialog's list entries use the same number rule, so the highest number they state
 * agrees with the labels.
 */
#include "panel/core/TicketNumbering.h"

#include "settings/core/OptionsDialogLayout.h"

#include <iterator>

namespace q58::ticketlabels {

// schemeListEntries() relies on this: a thirteenth entry would get no number from numberFor(), and
// value() would throw.
static_assert(std::size(optlayout::kNumberingSchemes) == kSchemeCount);

// The null string of the default case still counts as a caption once plan() stores it, so label 1
// is cleared rather than left alone.
QString noTicketWord(int16_t scheme)
{
    switch (scheme) {
    case 2:
    case 3:
        return QStringLiteral("な し");
    case 4:
    case 5:
        return QStringLiteral("無 券");
    case 6:
    case 7:
        return QStringLiteral("券なし");
    case 8:
    case 9:
        return QStringLiteral("券無し");
    default:
        return QString();
    }
}

std::optional<int> numberFor(int16_t scheme, int label)
{
    if (label < 1 || label > kLabelCount || scheme < 0 || scheme >= kSchemeCount) return std::nullopt;
    if (scheme == 0) return label;
    if (scheme == 1) return label - 1;
    // Label 1 holds the word; the even schemes count the others from 1.
    if (label == 1) return std::nullopt;
    // Label 40 shows 39 under scheme 2 and 40 under scheme 3; label 2 shows 1 and 2.
    return scheme % 2 == 0 ? label - 1 : label;
}

QString formatNumber(int number, bool zeroFill)
{
    // The width of 2 is a minimum: 7 becomes "07", while 40 stays "40".
    QString text =
        zeroFill ? QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) : QString::number(number);
    // Moves each ASCII digit to the full-width block by its distance from '0': '7' becomes U+FF17.
    // Other characters, such as a minus sign, stay.
    for (QChar& c : text)
        if (c >= u'0' && c <= u'9') c = QChar(char16_t(0xFF10 + (c.unicode() - u'0')));
    return text;
}

int label1PointSize(int16_t scheme)
{
    return scheme >= 2 && scheme <= 9 ? 12 : 14;
}

LabelPlan plan(int16_t scheme, int16_t zeroFill)
{
    LabelPlan p;
    p.label1Face = kLabel1Face;
    // Every value from 2 up writes the word, so a value past the list blanks
    // label 1 while leaving the numbers alone.
    if (scheme >= 2) p.caption[1] = noTicketWord(scheme);
    // Cannot overwrite the word set above, since numberFor() gives nothing for label 1 from scheme
    // 2 up. A negative scheme leaves all captions unset, yet face and size 14 still apply.
    for (int k = 1; k <= kLabelCount; ++k)
        if (const auto n = numberFor(scheme, k)) p.caption[k] = formatNumber(*n, zeroFill != 0);
    p.label1PointSize = label1PointSize(scheme);
    return p;
}

QStringList schemeListEntries()
{
    QStringList entries;
    int16_t scheme = 0;
    for (const auto& s : optlayout::kNumberingSchemes) {
        QString text =
            QString::fromUtf8(s.first) + u' ' + QString::number(numberFor(scheme, kLabelCount).value());
        if (scheme == 0) text += QString::fromUtf8(optlayout::kDefaultSchemeMark);
        entries << text;
        ++scheme;
    }
    return entries;
}

} // namespace q58::ticketlabels
