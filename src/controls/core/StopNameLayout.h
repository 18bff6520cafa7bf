#pragma once
// The pure rules of the stop-name dot display: where the cells of a name go,
// which characters are drawn as others, which face a cell is printed in, and
// how far the canvas moves in one scroll pass.
#include <QString>
#include <cstdint>
#include <vector>

namespace q58::stopname {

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

// The canvas is kept within the 16-bit coordinates a window system gives a
// window (606 cells, 32,724 pixels): a name is cut, at a character boundary,
// where it could no longer be placed on it. So drawing a name costs a bounded
// time and memory whatever a corrupt file holds.
inline constexpr int kMaxCanvasCells = 32767 / kCellPixels;
// The most bytes of a name that are laid out, with or without the prefix.
constexpr int32_t shownByteLimit(bool prefix)
{
    return 2 * kMaxCanvasCells - (prefix ? 4 : 0);
}

// One character of a name: where its CP932 bytes start and how many there
// are (1 for a half-width character), its code as the font rules read it,
// and where it stands in the text.
struct NameChar
{
    int32_t offset = 0;
    int32_t bytes = 1;
    uint32_t code = 0;
    qsizetype index = 0;  // in the text, in UTF-16 units
    qsizetype length = 1; // 2 for a character outside the basic plane
};

struct NameBytes
{
    std::vector<NameChar> chars;
    int32_t byteCount = 0; // bytes of the characters kept
};

// The characters of text with their byte offsets in its CP932 form, as far
// as they end within maxBytes. A character without a CP932 form counts one
// byte (the "?" the system's conversion puts for it).
NameBytes nameCharacters(const QString& text, int32_t maxBytes);

// Where the byte at offset k lies in the layout: its two-byte cell's place,
// half a cell further for an odd offset.
constexpr int byteLeft(const Layout& l, int32_t offset)
{
    return l.first + l.pitch * (offset / 2) + (offset % 2) * (kCellPixels / 2);
}

// Where each of the characters is drawn, in order. A full-width character,
// and a run of half-width ones, starts where the layout puts its first byte;
// the characters of a run follow one another in half cells, so a cell
// boundary inside a run opens no gap in it. Nothing starts before what comes
// before it has ended, the prefix included: the pitch of 0 of a one-cell
// name would otherwise put its third byte over its first.
std::vector<int> charLefts(const Layout& l, const std::vector<NameChar>& chars, bool prefix);

// The character a whole cell is drawn as; the cell itself when none applies.
QString substituteCell(const QString& cell);

// The character code of a cell: the CP932 code of its first character, a
// double-byte code from 0x8140 up or a single-byte code below 0x100; 0 for
// an empty cell.
uint32_t cellCode(const QString& cell);

enum class Face { Gothic, Mincho, Unchanged };

// The face of a name cell of code k under the font rule fontMode.
Face nameFace(int fontMode, uint32_t code);
// The faces of the prefix characters "次" (first) and "は" (second) under
// its font rule; out-of-range rules keep whatever face the sampling surface
// holds.
Face prefixFirstFace(int prefixFontMode);
Face prefixSecondFace(int prefixFontMode);

// The two steps of one scroll pass: whole pixels of speed / 200 truncated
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

} // namespace q58::stopname
