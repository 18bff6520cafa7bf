#include "controls/DotSampler.h"

#include "controls/core/StopNameLayout.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace q58 {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The glyph heights are those of a 96-dpi display whatever the screen: a
// point size becomes whole pixels the way the system font mapper rounds it
// (14.25 and 14 points are both 19 pixels, 12 points 16).
int pixelsForPoints(double pt)
{
    return int(std::lround(pt * 96.0 / 72.0));
}

} // namespace

DotSampler::DotSampler()
    : m_image(stopname::kSamplePixels, stopname::kSamplePixels, QImage::Format_RGB32), m_face(kGothic),
      m_pointSize(14.25)
{
    clear();
}

void DotSampler::clear()
{
    m_image.fill(kWhite);
    m_printX = 0;
    m_printY = 0;
}

void DotSampler::print(const QString& text)
{
    QFont font = sharpFont(m_face, m_pointSize, m_bold);
    font.setPixelSize(pixelsForPoints(m_pointSize));
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor::fromRgb(kBlack));
    p.drawText(m_printX, m_printY + QFontMetrics(font).ascent(), text);
}

void DotSampler::sampleInto(QImage& canvas, int ox, int oy, QRgb rgb, int columns) const
{
    sampleDots(m_image, canvas, ox, oy, rgb, columns);
}

void sampleDots(const QImage& anySample, QImage& canvas, int ox, int oy, QRgb rgb, int columnCount)
{
    const QImage sample = anySample.format() == QImage::Format_RGB32
                              ? anySample
                              : anySample.convertToFormat(QImage::Format_RGB32);
    const int columns = std::clamp(columnCount, 0, std::min(sample.width(), stopname::kSamplePixels));
    const int rows = std::min(sample.height(), stopname::kSamplePixels);
    if (canvas.format() != QImage::Format_RGB32) return;
    const QRgb dot = rgb | 0xFF000000;
    const int cw = canvas.width();
    const int ch = canvas.height();
    // Column and row 18 lie outside the surface and never light, so cells
    // 54 pixels apart never touch.
    for (int j = 0; j < rows; ++j) {
        const auto* src = reinterpret_cast<const QRgb*>(sample.constScanLine(j));
        const int y0 = oy + stopname::kDotPitch * j;
        for (int i = 0; i < columns; ++i) {
            // Only exactly black pixels count; a smoothed edge would be grey.
            if ((src[i] & 0x00FFFFFF) != 0) continue;
            const int x0 = ox + stopname::kDotPitch * i;
            for (int y = std::max(y0, 0); y < std::min(y0 + stopname::kDotSize, ch); ++y) {
                auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                for (int x = std::max(x0, 0); x < std::min(x0 + stopname::kDotSize, cw); ++x)
                    dst[x] = dot;
            }
        }
    }
}

} // namespace q58
