#pragma once
// The options dialog as data: every control with its kind, enclosing frame,
// place, size, caption and start state, in creation order. The window builds
// itself from these rows in one loop, so a control's look is changed here and
// nowhere else. Places are pixels relative to the enclosing frame (or the
// window's client area when there is none).
#include <cstdint>
#include <span>

namespace q58::optlayout {

enum class Kind : std::uint8_t {
    Frame,        // captioned, bordered group box
    Label,        // text, wrapped within its width
    TextBox,      // one editable line
    List,         // drop-down list, choose only; design items in `text`, '\n' between them
    CheckBox,     //
    OptionButton, // one selected per enclosing frame
    PageButton,   // option button drawn as a push button that stays down
    ColourButton, // caption-less push button whose face is `colour`
    PushButton,   //
    CrossButton,  // push button drawn as a cross
    ListBox,      // list of lines
    NotesBox,     // read-only multi-line text with a vertical scroll bar
    DigitPreview, // seven-segment digit control
};

enum Flag : unsigned {
    kNone = 0,
    kOn = 1 << 0,       // checked, or selected
    kHidden = 1 << 1,   //
    kDisabled = 1 << 2, //
    kFilled = 1 << 3,   // label painted in `colour`
    kBordered = 1 << 4, // label with a sunken border
    kRight = 1 << 5,    // label text right-aligned and centred vertically
    kGaps = 1 << 6,     // runs of blanks in the caption leave room for the lists lying over them
};

inline constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;

struct Row
{
    Kind kind;
    const char* name; // control name, e.g. "Label3"
    int index;        // index in its control array, or -1 for a single control
    const char* host; // object name of the enclosing frame; nullptr: the window
    int x, y, w, h;
    const char* text = ""; // caption (UTF-8)
    unsigned flags = kNone;
    std::uint32_t colour = kNoColour; // 0xBBGGRR
};

// Window: 638 x 374 client pixels, background 0xC0C0C0.
inline constexpr int kWidth = 638;
inline constexpr int kHeight = 374;
inline constexpr std::uint32_t kBackColour = 0xC0C0C0;

// The numbering schemes offered for the ticket-number labels, in list order:
// first part, then a blank and the count of numbers.
struct NumberingScheme
{
    const char* first;
    int count;
};
inline constexpr NumberingScheme kNumberingSchemes[] = {
    {"1,2,3...", 40},           {"0,1,2...", 39},           {"「なし」、1,2...", 39},
    {"「なし」、2,3...", 40},   {"「無券」、1,2...", 39},   {"「無券」、2,3...", 40},
    {"「券なし」、1,2...", 39}, {"「券なし」、2,3...", 40}, {"「券無し」、1,2...", 39},
    {"「券無し」、2,3...", 40}, {"(無地)、1,2...", 39},     {"(無地)、2,3...", 40},
};
// Added to the first scheme's text.
inline constexpr const char* kDefaultSchemeMark = " （既定の表示）";

// Rows of the window level and of each page, in creation order.
std::span<const Row> windowRows();
std::span<const Row> folderPageRows();  // Frame1(0)
std::span<const Row> panelPageRows();   // Frame1(1)
std::span<const Row> digitPageRows();   // Frame1(2)
std::span<const Row> namePageRows();    // Frame1(3)
std::span<const Row> soundPageRows();   // Frame1(4)
std::span<const Row> previewPageRows(); // Frame1(5)

} // namespace q58::optlayout
