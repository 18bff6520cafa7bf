#pragma once
// What a seven-segment digit row shows: the zero rule, zero fill, shift and
// the cut to the number of places, plus the limits its settings obey and the
// size classes. No drawing here; the digit control renders the result.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace q58::digits {

// One place of a size class, in pixels at 96 dpi.
struct SizeClass
{
    int placeWidth;
    int height;
    int pointSize;
};

// Size classes 0..3; any other value is class 0.
SizeClass sizeClass(int16_t digitSize);

// Face names by style: 1 → "M_DegitB", 2 → "M_DegitC", anything else → "M_DegitA".
QString faceName(int16_t digitStyle);

// Limits applied when a setting is written.
int16_t limitPlaces(int16_t places);                     // ≤ 0 or ≥ 16 → 4
int16_t limitDigitSize(int16_t size);                    // not 1..3 → 0
int16_t limitFillZero(int16_t fillZero, int16_t places); // above places → places
int16_t limitZeroMode(int16_t zeroMode);                 // ≥ 4 → 0; negatives stay
int16_t limitShift(int16_t shift, int16_t places);       // 0 .. places − 1

// Weight and character spacing chosen from the operating system's version:
// the old family (platform 1) or major version 4 draws regular with one
// pixel between characters; everything else draws bold without.
struct DigitLook
{
    bool bold;
    int charExtra;
};
DigitLook lookForVersion(uint32_t platformId, uint32_t majorVersion);

// True for a number, or a text that reads as one.
bool isNumeric(const QVariant& v);
// True for a number only (not a text).
bool isNumber(const QVariant& v);

// The value after the zero rule of zeroMode: 0 and −1 (numbers, or texts
// reading as them) and the empty text may become the number 0 or the empty text.
QVariant applyZeroRule(const QVariant& v, int16_t zeroMode);

// The text of a value as shown: integers without a decimal point, other
// numbers with up to 15 significant digits.
QString valueText(const QVariant& v);

// The rightmost characters, one per place, to light after the zero rule, zero fill
// and shift; shorter than places when the value is.
QString displayText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift, int16_t places);

// displayText right-aligned in its places: one character per place, a space
// for an unlit place.
QString placeText(const QVariant& value, int16_t zeroMode, int16_t fillZero, int16_t shift, int16_t places);

} // namespace q58::digits
