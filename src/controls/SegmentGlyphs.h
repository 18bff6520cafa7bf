#pragma once
// The pixels each digit face inks for one character in one place, rendered
// once and kept: a display update then only sets pixels, which is what lets
// the forty fare digits redraw well within one frame.
#include <QList>
#include <QPoint>
#include <cstdint>

class QImage;

namespace q58 {

// Inked pixels relative to the place's top-left corner, for the face of
// degitStyle at size class degitSize. Empty for a space.
const QList<QPoint>& degitInk(int16_t degitStyle, int16_t degitSize, bool bold, char16_t c);

// Sets the inked pixels of c, placed with its top-left corner at x, to rgb;
// pixels outside the image are skipped. image is Format_RGB32.
void drawDegitChar(QImage& image, int x, int16_t degitStyle, int16_t degitSize, bool bold, char16_t c,
                   uint32_t rgb);

} // namespace q58
