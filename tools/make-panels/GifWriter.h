#pragma once
// Writes a picture as a 256-colour GIF: a median-cut palette without
// dithering (the panel faces are smooth gradients that dither would speckle)
// and a plain LZW stream.
#include <QByteArray>
#include <QImage>

namespace q58::panels {

QByteArray encodeGif(const QImage& image);

} // namespace q58::panels
