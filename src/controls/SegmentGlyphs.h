#pragma once
// The pixels each digit face inks for one character in one place, rendered
// once and kept: a display update then only sets pixels, which is what lets
// the forty fare digits redraw well within one frame.
#include <cstdint>

class QImage;

namespace q58 {

// Sets the pixels that the face of digitStyle at size class digitSize inks
// for c (none for a space), placed with its top-left corner at x, to rgb;
// pixels outside the image are skipped. image is Format_RGB32.
void drawDigitChar(QImage& image, int x, int16_t digitStyle, int16_t digitSize, bool bold, char16_t c,
                   uint32_t rgb);

} // namespace q58
