#pragma once
// The pure rules of the stop-name dot display: where the cells of a name go,
// which characters are drawn as others, which face a cell is printed in, and
// how far the canvas moves in one scroll pass.
#include <QString>
#include <cstdint>

namespace q58::chimei {

inline constexpr int kCellPixels = 54;   // one 18 x 18 sample cell at a 3-pixel pitch
inline constexpr int kSamplePixels = 18; // the sampling surface is 18 x 18
inline constexpr int kDotPitch = 3;      // a 2 x 2 dot and a 1-pixel gap
inline constexpr int kDotSize = 2;
inline constexpr int kWindowWidth = 432; // eight cells
inline constexpr int kWindowHeight = 56; // the control and its canvas
inline constexpr int kFrameHeight = 58;  // the frame is taller than the control
inline constexpr int kCanvasTop = -1;    // the canvas sits one pixel up in the frame
inline constexpr int kPrefixWidth = 108; // "次" and "は"

struct Layout
{
    int first = 0;  // x of the first cell (e)
    int pitch = 0;  // x distance from cell to cell (d)
    int passes = 0; // cell passes (n); passes past the text draw nothing
    int canvasWidth = kWindowWidth;
    int canvasLeft = 0; // where the canvas starts in the frame
    bool scrolls = false;
};

// The layout of a name of byteCount CP932 bytes, with or without the prefix.
Layout layoutFor(int32_t byteCount, bool prefix);

// The character a whole cell is drawn as; the cell itself when none applies.
QString substituteCell(const QString& cell);

// The character code of a cell: the CP932 code of its first character, a
// double-byte code from 0x8140 up or a single-byte code below 0x100; 0 for
// an empty cell.
uint32_t cellCode(const QString& cell);

enum class Face { Gothic, Mincho, Unchanged };

// The face of a name cell of code k under the font rule fontMode.
Face nameFace(int fontMode, uint32_t code);
// The faces of the prefix characters under its font rule; out-of-range rules
// keep whatever face the sampling surface holds.
Face prefixFaceTsugi(int tsugiwaFontMode);
Face prefixFaceWa(int tsugiwaFontMode);

// The two steps of one scroll pass: whole pixels of Speed / 200 truncated
// toward zero, then the exact quotient.
constexpr int wholeStep(int16_t speed)
{
    return speed / 200;
}
constexpr double exactStep(int16_t speed)
{
    return speed / 200.0;
}

// The canvas position of one scroll: x is kept as a double so that slow
// speeds still move the name a pixel every few passes.
class ScrollMotion
{
public:
    struct Pass
    {
        int left = 0;         // canvas left edge after the pass
        bool wrapped = false; // the name left on the left and starts again at the right
    };

    // x starts at the frame width; the first pass takes only the whole step.
    void begin() { m_x = kWindowWidth; }
    Pass pass(int16_t speed, int canvasWidth);
    double x() const { return m_x; }

private:
    double m_x = kWindowWidth;
};

// The canvas left edge for an x: rounded to the pixel, held within a range
// that stays far outside the window but cannot overflow.
int leftEdgeFor(double x);

} // namespace q58::chimei
