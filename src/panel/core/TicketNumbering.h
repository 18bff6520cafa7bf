#pragma once
// The texts of the 40 ticket-number labels for each numbering scheme. A
// scheme is the position in the options dialog's numbering list: numbers from
// 1 or from 0, or the first label kept for passengers without a ticket (a
// word, or blank). Values outside the list change no number.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace q58::ticketlabels {

inline constexpr int kLabelCount = 40;
inline constexpr int kSchemeCount = 12;

// The face label 1 is set to whatever the scheme.
inline const QString kLabel1Face = QStringLiteral("ＭＳ Ｐゴシック");

// The word of label 1: "な し", "無 券" (one half-width blank each), "券なし",
// "券無し", or empty for the blank schemes and for any value outside 2..9.
QString noTicketWord(int16_t scheme);

// The number label k (1..40) shows under the scheme, or nothing when the
// scheme leaves that label's text alone (label 1 of the word schemes, every
// label of a value outside 0..11).
std::optional<int> numberFor(int16_t scheme, int label);

// Decimal, "00" when zeroFill, in full-width digits: 7 → "７" or "０７".
QString formatNumber(int number, bool zeroFill);

// Label 1's point size: 12 for the word schemes 2..9, else 14.
int label1PointSize(int16_t scheme);

// The whole outcome for one call, in the order the labels are written.
struct LabelPlan
{
    // Index 1..40; nullopt leaves the caption as it is. Index 0 is unused.
    std::array<std::optional<QString>, kLabelCount + 1> caption;
    QString label1Face;
    int label1PointSize = 14;
};
LabelPlan plan(int16_t scheme, int16_t zeroFill);

// The entries of the options dialog's numbering list, in scheme order: the
// scheme's first part, a blank and the highest number shown; the first entry
// also carries the default mark.
QStringList schemeListEntries();

} // namespace q58::ticketlabels
