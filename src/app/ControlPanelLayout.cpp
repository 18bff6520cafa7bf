// The control panel's controls: one table row per control, in creation
// order (a frame before what it holds), and the loop that builds them.
#include "app/CaptionButton.h"
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "platform/Fonts.h"
#include "platform/WidgetColours.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

namespace q58 {
namespace {

// Builds the control panel's widgets from a table and hands them to the panel's public fields.
// buildLayout walks the rows in order: makeControl creates the widget for a row's kind, then the
// loop gives it name, place, font, colours and state. Parents are looked up by name among the
// widgets already made, so a frame's row must precede its contents. Afterwards named and bindArray
// find the widgets again by object name and type, which makes those names the only link between
// table and fields. The scroll bars' ranges and the preview's menu are set last.
enum class Kind { Frame, Label, List, Picture, Button, Toggle, Option, CheckBox, ScrollBar, Combo };

// Bits of ControlSpec::flags, joined with |. Some count for certain kinds only: makeControl reads
// Border for labels and pictures, NoScrollBar for lists, and Checked for buttons, toggles and
// options.
enum Flag : unsigned {
    Disabled = 1u << 0,
    Transparent = 1u << 1, // no back colour of its own: the parent shows through
    Border = 1u << 2,      // single sunken border
    Centre = 1u << 3,
    Right = 1u << 4,
    Checked = 1u << 5,
    NoScrollBar = 1u << 6, // a list too narrow to carry one
};

// Form stands for the panel's own font; the other two pick a named family and need a size.
enum class Face { Form, Gothic, PGothic };

struct FontSpec
{
    // A row that leaves the font out gets these defaults and so the panel's font. With Form,
    // points and bold are ignored.
    Face face = Face::Form;
    double points = 0;
    bool bold = false;
};

// Minus one lies outside the range 0 to 0xFFFFFF, so it cannot be mistaken for a colour; zero
// would not do, being black.
constexpr int32_t kNone = -1; // colour left as the control's default
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;
// These values carry red in the lowest byte and blue in the highest: yellow is 0x00FFFF, full red
// and green without blue. Written in the usual RRGGBB order the same digits would be cyan.
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kOrange = 0x0080FF;
constexpr int32_t kKeyGrey = 0xE0E0E0;
constexpr int32_t kTapeGreen = 0x00C000;
constexpr int32_t kLamp = 0x80C0FF;

constexpr FontSpec kListFont{Face::Gothic, 12.75};
constexpr FontSpec kKeypadDisplay{Face::Gothic, 14.25};
constexpr FontSpec kDigitKey{Face::PGothic, 15.75, true};
constexpr FontSpec kWordKey{Face::PGothic, 8.25};

// One row of the table. The members from caption on have defaults, so a row can stop early, but a
// later member can be given only after all those before it.
struct ControlSpec
{
    // Must be unique, since both the parent lookup and the binding of fields go by it. An array
    // element is written with its index, as in "List2(3)".
    const char16_t* name;
    Kind kind;
    const char16_t* parent; // nullptr: the window itself
    // Left, top, width and height in the parent's coordinates. At top level the hidden preview
    // needs x beyond the narrow client width of 353, and the wide window has 600 - 6 = 594:
    // followReadout ends at 510 + 82 = 592.
    QRect place;
    const char16_t* caption = u"";
    int32_t fore = kNone;
    int32_t back = kNone;
    FontSpec font = {};
    unsigned flags = 0;
    const char16_t* toolTip = nullptr;
};

// clang-format off
const ControlSpec kControls[] = {
    // Route entry by digit lists.
    {u"Frame1(0)", Kind::Frame, nullptr, {2, -4, 133, 175}, u"", kNone, kBlack},
    {u"Label5", Kind::Label, u"Frame1(0)", {15, 17, 102, 25}, u"系統設定", kWhite, kNone, {Face::PGothic, 14.25}, Transparent | Centre},
    {u"Label6", Kind::Label, u"Frame1(0)", {16, 47, 47, 16}, u"系　統", kWhite, kBlack, {}, Centre},
    {u"Label7", Kind::Label, u"Frame1(0)", {95, 47, 24, 16}, u"区間", kWhite, kBlack},
    {u"List2(0)", Kind::List, u"Frame1(0)", {6, 61, 31, 21}, u"", kNone, kNone, kListFont},
    {u"List2(1)", Kind::List, u"Frame1(0)", {19, 61, 31, 21}, u"", kNone, kNone, kListFont},
    {u"List2(2)", Kind::List, u"Frame1(0)", {32, 61, 31, 21}, u"", kNone, kNone, kListFont},
    {u"List2(3)", Kind::List, u"Frame1(0)", {45, 61, 31, 21}, u"", kNone, kNone, kListFont},
    {u"List2(4)", Kind::List, u"Frame1(0)", {58, 61, 31, 21}, u"", kNone, kNone, kListFont},
    {u"Picture1", Kind::Picture, u"Frame1(0)", {71, 55, 11, 31}, u"", kNone, kBlack},
    {u"List3(0)", Kind::List, u"Frame1(0)", {82, 61, 15, 21}, u"", kNone, kNone, kListFont, NoScrollBar},
    {u"List3(1)", Kind::List, u"Frame1(0)", {98, 61, 15, 21}, u"", kNone, kNone, kListFont, NoScrollBar},
    {u"List3(2)", Kind::List, u"Frame1(0)", {114, 61, 15, 21}, u"", kNone, kNone, kListFont, NoScrollBar},
    {u"Command1(0)", Kind::Button, u"Frame1(0)", {7, 97, 123, 21}, u"リセット"},

    // Route entry by keypad, on the same place.
    {u"Frame1(1)", Kind::Frame, nullptr, {2, -4, 133, 175}, u"", kNone, kBlack},
    {u"Label9", Kind::Label, u"Frame1(1)", {17, 11, 103, 22}, u"", kNone, kNone, {}, Transparent | Border},
    {u"Label2(0)", Kind::Label, u"Frame1(1)", {15, 12, 54, 21}, u"", kOrange, kNone, kKeypadDisplay, Transparent | Right},
    {u"Label2(1)", Kind::Label, u"Frame1(1)", {75, 12, 10, 10}, u"-", kOrange, kBlack, kKeypadDisplay},
    {u"Label2(2)", Kind::Label, u"Frame1(1)", {86, 12, 31, 18}, u"", kOrange, kNone, kKeypadDisplay, Transparent | Right},
    {u"CommandButton1(7)", Kind::Button, u"Frame1(1)", {22, 38, 30, 26}, u"7", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(8)", Kind::Button, u"Frame1(1)", {54, 38, 30, 26}, u"8", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(9)", Kind::Button, u"Frame1(1)", {86, 38, 30, 26}, u"9", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(4)", Kind::Button, u"Frame1(1)", {22, 65, 30, 26}, u"4", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(5)", Kind::Button, u"Frame1(1)", {54, 65, 30, 26}, u"5", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(6)", Kind::Button, u"Frame1(1)", {86, 65, 30, 26}, u"6", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(1)", Kind::Button, u"Frame1(1)", {22, 93, 30, 26}, u"1", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(2)", Kind::Button, u"Frame1(1)", {54, 93, 30, 26}, u"2", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(3)", Kind::Button, u"Frame1(1)", {86, 93, 30, 26}, u"3", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(0)", Kind::Button, u"Frame1(1)", {22, 121, 30, 27}, u"0", kNone, kKeyGrey, kDigitKey},
    {u"CommandButton1(10)", Kind::Button, u"Frame1(1)", {54, 121, 30, 26}, u"系統", kNone, kYellow, kWordKey},
    {u"CommandButton1(11)", Kind::Button, u"Frame1(1)", {86, 121, 30, 26}, u"区間", kNone, kYellow, kWordKey},
    {u"Command1(1)", Kind::Button, u"Frame1(1)", {22, 150, 92, 21}, u"リセット"},

    // Display clear and stepping.
    {u"Check1", Kind::Toggle, nullptr, {142, 5, 85, 25}, u"表示消去", kNone, kNone, {}, Disabled},
    {u"Command2(0)", Kind::Button, nullptr, {138, 33, 43, 50}, u"データ戻し", kNone, kYellow, {}, Disabled},
    {u"Command2(1)", Kind::Button, nullptr, {182, 33, 46, 50}, u"データ送り", kNone, kYellow, {}, Disabled},

    // The announcement tape.
    {u"grpM_Tape", Kind::Frame, nullptr, {139, 84, 86, 85}, u"音合使用不可", kYellow, 0x969696, {}, Disabled},
    {u"cmdTapeBack", Kind::Button, u"grpM_Tape", {5, 15, 39, 46}, u"戻し", kNone, kTapeGreen, {}, Disabled},
    {u"cmdTapeNext", Kind::Button, u"grpM_Tape", {44, 15, 38, 46}, u"送り", kNone, kTapeGreen, {}, Disabled},
    {u"cmdTapeStop", Kind::Button, u"grpM_Tape", {5, 62, 39, 20}, u"■", kNone, kNone, {}, Disabled},
    {u"cmdTapeSet", Kind::Button, u"grpM_Tape", {44, 62, 38, 20}, u"調整", kNone, kNone, {}, Disabled},

    // Backlight.
    {u"Frame2", Kind::Frame, nullptr, {231, 4, 113, 48}, u"バックライト", kWhite, kBlack},
    {u"Option4(0)", Kind::Option, u"Frame2", {5, 22, 34, 22}, u"OFF", kBlack, kNone, {}, Checked},
    {u"Option4(1)", Kind::Option, u"Frame2", {41, 22, 34, 22}, u"ON1", 0x0000FF},
    {u"Option4(2)", Kind::Option, u"Frame2", {76, 22, 34, 22}, u"ON2", 0xFF0000},

    // Scroll speed and interval, late-night fare.
    {u"Frame6", Kind::Frame, nullptr, {230, 52, 115, 94}, u"", kNone, kBlack},
    {u"Label3(0)", Kind::Label, u"Frame6", {4, 10, 65, 14}, u"ｽｸﾛｰﾙ速度", kWhite, kNone, {}, Transparent | Centre},
    {u"Label1(0)", Kind::Label, u"Frame6", {70, 9, 38, 16}, u"5", kLamp, kBlack, {}, Border | Right},
    {u"HScroll1(0)", Kind::ScrollBar, u"Frame6", {8, 27, 96, 12}},
    {u"Label3(1)", Kind::Label, u"Frame6", {4, 43, 64, 14}, u"ｽｸﾛｰﾙ間隔", kWhite, kNone, {}, Transparent | Centre},
    {u"Label1(1)", Kind::Label, u"Frame6", {70, 41, 38, 16}, u"1500", kLamp, kBlack, {}, Border | Right},
    {u"HScroll1(1)", Kind::ScrollBar, u"Frame6", {9, 60, 94, 12}},
    {u"Check2", Kind::CheckBox, u"Frame6", {7, 75, 101, 18}, u"深夜料金", 0xC0FFFF, 0x800000},

    {u"Command4", Kind::Button, nullptr, {230, 150, 56, 20}, u"設定..."},
    {u"Command8", Kind::Button, nullptr, {286, 150, 58, 20}, u"ﾊﾞｰｼﾞｮﾝ"},

    // Ticket preview, beyond the right edge until the window widens.
    {u"Check4", Kind::Toggle, nullptr, {329, 3, 22, 20}, u">>", kNone, kNone, {}, 0, u"整理券プレビューを開きます"},
    {u"Label4", Kind::Label, nullptr, {358, 9, 90, 15}, u"整理券プレビュー", kWhite, kNone, {}, Transparent},
    {u"picSeirikenPrev", Kind::Picture, nullptr, {361, 26, 220, 93}, u"", kNone, kWhite},
    {u"Combo1", Kind::Combo, nullptr, {362, 144, 200, 20}},
    // Following the bus, beside the preview's caption.
    {u"followToggle", Kind::Toggle, nullptr, {452, 4, 56, 20}, u"位置連動", kNone, kNone, kWordKey, 0, u"停留所を位置で送ります"},
    {u"followReadout", Kind::Label, nullptr, {510, 5, 82, 18}, u"", kLamp, kBlack, kWordKey, Border},
};
// clang-format on

// The bars' ends and start values: the larger number at the left.
struct BarSpec
{
    // The value at the left end, which here exceeds max: the first bar runs from 2000 down to 1.
    int min;
    int max;
    // The table's captions for Label1(0) and Label1(1) spell out the same numbers, 5 and 1500, so
    // change both together.
    int value;
};
// The bars start at the stop-name display's own speed and pause, so that
// what they read is what scrolls.
const BarSpec kBars[] = {{2000, 1, 5}, {3000, 0, 1500}};

// Gives a copy of form untouched for Face::Form; otherwise a new font of the named family, taking
// nothing from form.
QFont fontOf(const FontSpec& def, const QFont& form)
{
    if (def.face == Face::Form) return form;
    QFont f(def.face == Face::Gothic ? kGothic : kPGothic);
    f.setPointSizeF(def.points);
    f.setBold(def.bold);
    return f;
}

// Centre wins if a row sets both Centre and Right, and neither means left. The text keeps to the
// top in each case.
Qt::Alignment alignmentOf(unsigned flags)
{
    const Qt::Alignment h = (flags & Centre)  ? Qt::AlignHCenter
                            : (flags & Right) ? Qt::AlignRight
                                              : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// Creates the bare widget for a row, owned by parent through Qt. Lists, scroll bars and combo
// boxes ignore the caption. What is common to all kinds, such as name and colours, is left to
// buildLayout.
QWidget* makeControl(const ControlSpec& def, QWidget* parent)
{
    const QString caption = QString::fromUtf16(def.caption);
    switch (def.kind) {
    case Kind::Frame: {
        auto* w = new FrameBox(parent);
        w->setTitle(caption);
        return w;
    }
    case Kind::Label:
    // A picture is a plain label too, so it is bound as a QLabel and can take a pixmap or text.
    case Kind::Picture: {
        auto* w = new QLabel(caption, parent);
        w->setAlignment(alignmentOf(def.flags));
        if (def.flags & Border) w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return w;
    }
    case Kind::List: {
        auto* w = new QListWidget(parent);
        // Ten items in order make the row number equal to the digit it shows.
        for (int d = 0; d <= 9; ++d)
            w->addItem(QString::number(d));
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        // No row is current, so a new list has no digit chosen.
        w->setCurrentRow(-1);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setVerticalScrollBarPolicy((def.flags & NoScrollBar) ? Qt::ScrollBarAlwaysOff
                                                                : Qt::ScrollBarAlwaysOn);
        return w;
    }
    case Kind::Button:
    case Kind::Toggle:
    case Kind::Option: {
        auto* w = new CaptionButton(parent);
        w->setText(caption);
        // Must come before setChecked, which Qt ignores on a button that is not checkable.
        w->setCheckable(def.kind != Kind::Button);
        // Qt makes auto-exclusive buttons with the same parent one group, so the three options in
        // Frame2 release each other. Toggles stay independent.
        w->setAutoExclusive(def.kind == Kind::Option);
        w->setChecked(def.flags & Checked);
        return w;
    }
    case Kind::CheckBox:
        return new QCheckBox(caption, parent);
    case Kind::ScrollBar:
        return new HScrollBar(parent);
    case Kind::Combo:
        return new QComboBox(parent);
    }
    // Reached only by a value outside Kind. Without a default case the compiler can warn when a
    // new kind is not handled.
    return nullptr;
}

// Searches all descendants of root, so controls inside frames are found as well. Both name and
// type must match: a row whose kind does not fit T counts as not found. The assertion that reports
// this works only in builds with Qt's assertions on.
template <typename T> T* named(QObject* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    Q_ASSERT_X(found, "frmCtl layout", qPrintable(name));
    return found;
}

// Fills element i with the control named "array(i)", whatever the order of the rows: the keypad's
// rows begin with 7, yet keypadKeys[7] is the key 7 and keypadKeys[0] the key 0. The table must
// hold a row for every index below N.
template <typename T, std::size_t N>
void bindArray(QObject* root, std::array<T*, N>& members, const char* array)
{
    for (std::size_t i = 0; i < N; ++i)
        members[i] = named<T>(root, QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
}

} // namespace

// Run it once, before anything uses the control fields, which are null until then. A second run
// would add another set of widgets under the same names.
void ControlPanel::buildLayout()
{
    QHash<QString, QWidget*> made;
    for (const ControlSpec& def : kControls) {
        // value() gives null for a name not made yet. The widget would then have no parent, become
        // a window of its own and be missed by the searches below.
        QWidget* parent = def.parent ? made.value(QString::fromUtf16(def.parent)) : this;
        QWidget* w = makeControl(def, parent);
        const QString name = QString::fromUtf16(def.name);
        w->setObjectName(name);
        w->setGeometry(def.place);
        // font() is the panel's font at this moment, so it has to be set before the layout is
        // built.
        w->setFont(fontOf(def.font, font()));
        // Compared with kNone because black is 0 and a real choice, as in the frames' back colour.
        if (def.back != kNone) setBackColour(w, def.back);
        if (def.fore != kNone) setForeColour(w, def.fore);
        // Disabling a frame disables its contents too, but the tape buttons also carry the flag
        // themselves. Enabling tapeGroup alone therefore leaves them disabled; each must be
        // enabled as well.
        if (def.flags & Disabled) w->setEnabled(false);
        if (def.toolTip) w->setToolTip(QString::fromUtf16(def.toolTip));
        made.insert(name, w);
    }

    listEntryFrame = named<FrameBox>(this, QStringLiteral("Frame1(0)"));
    keypadEntryFrame = named<FrameBox>(this, QStringLiteral("Frame1(1)"));
    entryTitle = named<QLabel>(this, QStringLiteral("Label5"));
    routeCaption = named<QLabel>(this, QStringLiteral("Label6"));
    sectionCaption = named<QLabel>(this, QStringLiteral("Label7"));
    bindArray(this, routeDigitLists, "List2");
    listSeparator = named<QLabel>(this, QStringLiteral("Picture1"));
    bindArray(this, sectionDigitLists, "List3");
    listResetButton = named<QPushButton>(this, QStringLiteral("Command1(0)"));
    keypadResetButton = named<QPushButton>(this, QStringLiteral("Command1(1)"));
    keypadDisplayBorder = named<QLabel>(this, QStringLiteral("Label9"));
    keypadRouteDisplay = named<QLabel>(this, QStringLiteral("Label2(0)"));
    // Index 2, because Label2(1) is the dash between the two displays and has no field.
    keypadSectionDisplay = named<QLabel>(this, QStringLiteral("Label2(2)"));
    // Elements 0 to 9 are the digit keys by their own number; 10 and 11 are the word keys "系統" and
    // "区間".
    bindArray(this, keypadKeys, "CommandButton1");
    displayClearButton = named<QPushButton>(this, QStringLiteral("Check1"));
    dataBackButton = named<QPushButton>(this, QStringLiteral("Command2(0)"));
    dataForwardButton = named<QPushButton>(this, QStringLiteral("Command2(1)"));
    tapeGroup = named<FrameBox>(this, QStringLiteral("grpM_Tape"));
    tapeBackButton = named<QPushButton>(this, QStringLiteral("cmdTapeBack"));
    tapeNextButton = named<QPushButton>(this, QStringLiteral("cmdTapeNext"));
    tapeStopButton = named<QPushButton>(this, QStringLiteral("cmdTapeStop"));
    tapeVoiceButton = named<QPushButton>(this, QStringLiteral("cmdTapeSet"));
    backlightFrame = named<FrameBox>(this, QStringLiteral("Frame2"));
    // The index in this array is the number backlightClicked passes to the trip: 0 for OFF, 1 for
    // ON1, 2 for ON2.
    bindArray(this, backlightButtons, "Option4");
    scrollFrame = named<FrameBox>(this, QStringLiteral("Frame6"));
    bindArray(this, scrollCaptions, "Label3");
    bindArray(this, scrollValueLabels, "Label1");
    bindArray(this, scrollBars, "HScroll1");
    lateNightBox = named<QCheckBox>(this, QStringLiteral("Check2"));
    optionsButton = named<QPushButton>(this, QStringLiteral("Command4"));
    versionButton = named<QPushButton>(this, QStringLiteral("Command8"));
    previewToggle = named<QPushButton>(this, QStringLiteral("Check4"));
    previewCaption = named<QLabel>(this, QStringLiteral("Label4"));
    ticketPreview = named<QLabel>(this, QStringLiteral("picSeirikenPrev"));
    companyList = named<QComboBox>(this, QStringLiteral("Combo1"));
    followToggle = named<QPushButton>(this, QStringLiteral("followToggle"));
    followReadout = named<QLabel>(this, QStringLiteral("followReadout"));

    // kBars is matched to the bars by index, speed first and interval second, the order
    // scrollBarMoved and showScroll rely on. The limits go before the value so that the value
    // meets a range that holds it.
    for (std::size_t i = 0; i < scrollBars.size(); ++i) {
        scrollBars[i]->setLimits(kBars[i].min, kBars[i].max);
        scrollBars[i]->setValue(kBars[i].value);
    }
    ticketPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A pop-up only: never part of a menu bar.
    previewMenu = new QMenu(this);
    previewMenu->setObjectName(QStringLiteral("MnuHide"));
    // The menu owns the action, and the panel owns the menu. The & marks C as the key that picks
    // the entry while the menu is open.
    previewCopyAction = previewMenu->addAction(QStringLiteral("コピー(&C)"));
    previewCopyAction->setObjectName(QStringLiteral("MnuHideCopy"));

    // The keypad panel starts behind the digit lists.
    listEntryFrame->raise();
}

} // namespace q58
