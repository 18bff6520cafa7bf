#pragma once
// Colours are kept as the system stores them: 24-bit RGB in a 32-bit integer
// with red in the low byte (0xBBGGRR). These convert at the drawing edge.
#include <QColor>
#include <cstdint>

namespace q58 {

constexpr int bgrRed(int32_t bgr)
{
    return bgr & 0xFF;
}
constexpr int bgrGreen(int32_t bgr)
{
    return (bgr >> 8) & 0xFF;
}
constexpr int bgrBlue(int32_t bgr)
{
    return (bgr >> 16) & 0xFF;
}

constexpr int32_t toBgr(int red, int green, int blue)
{
    return int32_t((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The high byte is ignored, as the system ignores it.
inline QColor toQColor(int32_t bgr)
{
    return QColor(bgrRed(bgr), bgrGreen(bgr), bgrBlue(bgr));
}

inline int32_t toBgr(const QColor& c)
{
    return toBgr(c.red(), c.green(), c.blue());
}

} // namespace q58
