// Window level and the pages for folders, panel, digits and stop names.
#include "settings/core/OptionsDialogLayout.h"

namespace q58::optlayout {
namespace {

// Buttons and pages pair by index: Option1(3) belongs to Frame1(3). The seven frames share one
// rectangle, so one at a time may be visible; the start state has kOn on Option1(0) and no kHidden
// on Frame1(0), and opening on another page means changing both. The OK button starts at y 343,
// below the frames' bottom edge at 5 + 333 = 338, so no page covers it. Host texts in the page
// tables, such as "Frame1(2)", are built from the name and index given here, so renumbering a
// frame means changing its children too.
constexpr Row kWindow[] = {
    {Kind::PageButton, "Option1", 0, nullptr, 6, 3, 83, 56, "運賃データと　放送用データ", kOn},
    {Kind::PageButton, "Option1", 1, nullptr, 6, 60, 83, 56, "パネルと整理券番号表示"},
    {Kind::PageButton, "Option1", 2, nullptr, 6, 116, 83, 56, "デジタル部品と情報用数字"},
    {Kind::PageButton, "Option1", 3, nullptr, 6, 172, 83, 56, "停名の設定"},
    {Kind::PageButton, "Option1", 4, nullptr, 6, 228, 83, 56, "サウンド"},
    {Kind::PageButton, "Option1", 5, nullptr, 6, 284, 83, 56, "　　整理券　　　プレビュー"},
    {Kind::PageButton, "Option1", 6, nullptr, 6, 340, 83, 28, "キー操作"},
    // Pages after the first come behind it until chosen.
    {Kind::Frame, "Frame1", 0, nullptr, 97, 5, 533, 333, "運賃データと放送用データ"},
    {Kind::Frame, "Frame1", 1, nullptr, 97, 5, 533, 333, "パネルと整理券番号表示", kHidden},
    {Kind::Frame, "Frame1", 2, nullptr, 97, 5, 533, 333, "デジタル部品と情報用数字", kHidden},
    {Kind::Frame, "Frame1", 3, nullptr, 97, 5, 533, 333, "停名の設定", kHidden},
    {Kind::Frame, "Frame1", 4, nullptr, 97, 5, 533, 333,
     "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）", kHidden},
    {Kind::Frame, "Frame1", 5, nullptr, 97, 5, 533, 333, "整理券プレビュー", kHidden},
    {Kind::Frame, "Frame1", 6, nullptr, 97, 5, 533, 333, "キー操作", kHidden},
    {Kind::PushButton, "Command4", -1, nullptr, 533, 343, 92, 25, "OK"},
};

// Index 0 marks the controls of the fare data folder and index 1 those of the announcement data
// folder, so the label, text box, "..." button and Explorer button of one folder share a number.
// Places count from the frame, not the window: Text2(0) at 31,53 lies at 97 + 31 = 128 and 5 + 53
// = 58 from the frame's place in the client area.
constexpr Row kFolderPage[] = {
    {Kind::Label, "Label3", 0, "Frame1(0)", 18, 33, 190, 20, "運賃データ(*.hy3)のあるフォルダー："},
    {Kind::TextBox, "Text2", 0, "Frame1(0)", 31, 53, 443, 21},
    {Kind::PushButton, "Command3", 0, "Frame1(0)", 476, 52, 49, 24, "..."},
    {Kind::PushButton, "Command10", 0, "Frame1(0)", 33, 80, 295, 26,
     "上記運賃データの場所をエクスプローラで開く"},
    {Kind::Label, "Label3", 1, "Frame1(0)", 19, 125, 251, 20, "放送用データ(*****Tp.csv)のあるフォルダー："},
    {Kind::TextBox, "Text2", 1, "Frame1(0)", 32, 142, 443, 21},
    {Kind::PushButton, "Command3", 1, "Frame1(0)", 477, 141, 49, 24, "..."},
    {Kind::PushButton, "Command10", 1, "Frame1(0)", 35, 169, 295, 26,
     "上記放送用データの場所をエクスプローラで開く"},
};

// Option3 is one control array but four separate choices, because option buttons exclude each
// other per enclosing frame: 0 and 1 in Frame4, then one pair in each Frame6. The indexes do not
// follow the screen order: the built-in picture is 7, 3 and 4 for OFF, ON1 and ON2, and the user's
// file is 6, 2 and 5. The Frame6 frames start hidden and disabled because Option3(0), automatic
// pictures, is selected; both flags have to be undone before their controls can be used. Combo2
// has no design items, as its twelve schemes are in kNumberingSchemes.
constexpr Row kPanelPage[] = {
    // Check1 lies on Frame3's top edge in place of a caption, outside it, so
    // that disabling the frame leaves the box usable.
    {Kind::Frame, "Frame3", -1, "Frame1(1)", 9, 20, 233, 259},
    {Kind::CheckBox, "Check1", -1, "Frame1(1)", 19, 21, 189, 14, "整理券番号自動表示機能を使用", kOn},
    {Kind::Label, "Label15", -1, "Frame3", 7, 20, 217, 38,
     "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"},
    {Kind::Label, "Label4", 1, "Frame3", 10, 66, 210, 17, "整理券番号のバックライトカラー(文字色)"},
    {Kind::Label, "Label4", 2, "Frame3", 17, 84, 32, 17, "OFF："},
    {Kind::Label, "Label4", 3, "Frame3", 83, 85, 32, 17, "ON1："},
    {Kind::Label, "Label4", 4, "Frame3", 154, 85, 32, 17, "ON2："},
    {Kind::ColourButton, "Command5", 0, "Frame3", 11, 97, 64, 18, "", kNone, 0x008000},
    {Kind::ColourButton, "Command5", 1, "Frame3", 81, 97, 64, 18, "", kNone, 0x00C000},
    {Kind::ColourButton, "Command5", 2, "Frame3", 150, 97, 64, 18, "", kNone, 0xC0FFC0},
    {Kind::Label, "Label4", 5, "Frame3", 7, 123, 131, 15, "整理券番号表示設定"},
    {Kind::List, "Combo2", -1, "Frame3", 9, 142, 218, 20},
    {Kind::CheckBox, "Check2", -1, "Frame3", 11, 178, 214, 14, "数字が1桁の番号は頭に0を付け足す"},
    {Kind::Frame, "Frame4", -1, "Frame1(1)", 248, 19, 279, 260, "本体パネル"},
    {Kind::OptionButton, "Option3", 0, "Frame4", 14, 15, 228, 13, "内蔵しているパネルを自動で割り当てる",
     kOn},
    {Kind::OptionButton, "Option3", 1, "Frame4", 14, 34, 104, 13, "個別に設定する"},
    {Kind::Frame, "Frame6", 0, "Frame4", 10, 56, 261, 59, "バックライトOFF時の画像：", kHidden | kDisabled},
    {Kind::OptionButton, "Option3", 7, "Frame6(0)", 15, 15, 68, 13, "内蔵", kOn},
    {Kind::OptionButton, "Option3", 6, "Frame6(0)", 109, 15, 104, 13, "ユーザーパネル"},
    {Kind::TextBox, "txtSelectPanel", 0, "Frame6(0)", 7, 32, 215, 19},
    {Kind::PushButton, "Command6", 0, "Frame6(0)", 227, 31, 28, 20, "..."},
    {Kind::Frame, "Frame6", 1, "Frame4", 10, 121, 261, 63, "ON1の画像：", kHidden | kDisabled},
    {Kind::OptionButton, "Option3", 3, "Frame6(1)", 16, 18, 52, 13, "内蔵", kOn},
    {Kind::OptionButton, "Option3", 2, "Frame6(1)", 110, 18, 104, 13, "ユーザーパネル"},
    {Kind::TextBox, "txtSelectPanel", 1, "Frame6(1)", 7, 34, 217, 19},
    {Kind::PushButton, "Command6", 1, "Frame6(1)", 228, 33, 28, 20, "..."},
    {Kind::Frame, "Frame6", 2, "Frame4", 10, 192, 262, 60, "ON2の画像：", kHidden | kDisabled},
    {Kind::OptionButton, "Option3", 4, "Frame6(2)", 17, 16, 52, 13, "内蔵", kOn},
    {Kind::OptionButton, "Option3", 5, "Frame6(2)", 110, 15, 125, 13, "ユーザーパネル"},
    {Kind::TextBox, "txtSelectPanel", 2, "Frame6(2)", 7, 32, 216, 19},
    {Kind::PushButton, "Command6", 2, "Frame6(2)", 227, 32, 28, 20, "..."},
    // A yellow strip behind the first line of the hint below it. The hint is
    // 37 px tall rather than 35 so that its third line keeps its descenders.
    {Kind::Label, "Label12", -1, "Frame1(1)", 28, 287, 336, 13, "", kFilled, 0x00FFFF},
    {Kind::Label, "Label5", 1, "Frame1(1)", 18, 288, 498, 37,
     "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）"
     "が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意くださ"
     "い"
     "。"},
};

// Check3(3) needs two lists, and their indexes run against the reading order: Combo4(4), at x 94,
// takes the data column and Combo4(3), at x 218, the digit slot. Check3(4) has no list; it makes
// the stop position count from 0. Each list row follows the box it overlaps, so that it is created
// later and lies on top; changing a caption or its blanks means checking the list's x as well.
// Colours are 0xBBGGRR, so 0x72D2F8 is blue 0x72, green 0xD2 and red 0xF8, an orange tone. The
// three Command8 colours equal the DigitColours initialisers.
constexpr Row kDigitPage[] = {
    {Kind::Frame, "Frame5", 0, "Frame1(2)", 10, 19, 514, 55,
     "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"},
    {Kind::Label, "Label6", 0, "Frame5(0)", 5, 30, 45, 15, "背景色："},
    {Kind::ColourButton, "Command8", 0, "Frame5(0)", 47, 26, 65, 19, "", kNone, 0x808080},
    {Kind::Label, "Label6", 1, "Frame5(0)", 116, 31, 105, 15, "未発光時の文字色："},
    {Kind::ColourButton, "Command8", 1, "Frame5(0)", 218, 25, 65, 19, "", kNone, 0x969696},
    {Kind::Label, "Label6", 2, "Frame5(0)", 289, 31, 92, 15, "発光時の文字色："},
    {Kind::ColourButton, "Command8", 2, "Frame5(0)", 380, 27, 65, 19, "", kNone, 0x72D2F8},
    {Kind::Label, "Label6", 3, "Frame5(0)", 452, 11, 57, 15, "プレビュー"},
    {Kind::DigitPreview, "M_Degit1", -1, "Frame5(0)", 453, 26, 52, 20, "123"},
    {Kind::Frame, "Frame5", 1, "Frame1(2)", 10, 83, 517, 204, "情報用数字の設定"},
    // The lists lie over the gaps left in the captions of their boxes.
    {Kind::CheckBox, "Check3", 0, "Frame5(1)", 19, 29, 340, 19,
     "停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。", kGaps},
    {Kind::List, "Combo4", 0, "Frame5(1)", 191, 27, 55, 20, "", kDisabled},
    {Kind::CheckBox, "Check3", 4, "Frame5(1)", 373, 30, 83, 19, "0から数える", kDisabled},
    {Kind::CheckBox, "Check3", 1, "Frame5(1)", 19, 61, 294, 19,
     "整理券番号を、  　　　　　　コマ目に表示する。", kGaps},
    {Kind::List, "Combo4", 1, "Frame5(1)", 113, 60, 55, 20, "", kDisabled},
    {Kind::CheckBox, "Check3", 2, "Frame5(1)", 19, 92, 294, 19,
     "系統番号を、  　　　　　　コマ目に表示する。", kGaps},
    {Kind::List, "Combo4", 2, "Frame5(1)", 102, 92, 55, 20, "", kDisabled},
    {Kind::CheckBox, "Check3", 3, "Frame5(1)", 19, 126, 361, 19,
     "データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。", kGaps},
    {Kind::List, "Combo4", 4, "Frame5(1)", 94, 125, 55, 20, "", kDisabled},
    {Kind::List, "Combo4", 3, "Frame5(1)", 218, 124, 55, 20, "", kDisabled},
    {Kind::Label, "Label7", -1, "Frame5(1)", 18, 167, 455, 26,
     "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報用"
     "数"
     "字は運賃の表示よりも優先されます。"},
};

// The order of the list items is part of the stored format, since the options keep list positions:
// Combo3 gives font 0..4, Combo6 prefixMode 0..2 and Combo5 prefixFont 0..3. Inserting an item in
// the middle would change the meaning of saved files; position 2 of Combo6, for example, is the
// prefix at equal size. Label8 and Command9 number on across both frames, so index 2 is the prefix
// colour in Frame12.
constexpr Row kNamePage[] = {
    {Kind::Frame, "Frame11", -1, "Frame1(3)", 22, 24, 498, 120, "停名部分の設定"},
    {Kind::Label, "Label8", 0, "Frame11", 33, 22, 48, 16, "背景色："},
    {Kind::ColourButton, "Command9", 0, "Frame11", 77, 18, 85, 20, "", kNone, 0x808080},
    {Kind::Label, "Label8", 1, "Frame11", 174, 21, 48, 16, "文字色："},
    {Kind::ColourButton, "Command9", 1, "Frame11", 219, 17, 85, 20, "", kNone, 0x00FFFF},
    {Kind::Label, "Label9", -1, "Frame11", 35, 62, 95, 17, "フォントオプション："},
    {Kind::List, "Combo3", -1, "Frame11", 137, 59, 251, 20,
     "ゴシック体\n明朝体\n漢字はゴシック、それ以外は明朝\n漢字は明朝、それ以外はゴシック\n"
     "英数字はゴシック、それ以外は明朝"},
    {Kind::CheckBox, "Check4", -1, "Frame11", 145, 88, 240, 14, "太字（表示の不具合はサポート対象外）"},
    {Kind::Frame, "Frame12", -1, "Frame1(3)", 22, 158, 499, 136,
     "「次は」の表示設定(データの最初は「次は」は表示されません)"},
    {Kind::Label, "Label17", -1, "Frame12", 22, 22, 120, 17, "「次は」表示オプション："},
    {Kind::List, "Combo6", -1, "Frame12", 144, 20, 273, 20,
     "「次は」表示なし\n「次は」を表示（「は」が小さい）\n「次は」を表示（同じ大きさ）"},
    {Kind::Label, "Label8", 2, "Frame12", 144, 54, 92, 16, "「次は」の文字色："},
    {Kind::ColourButton, "Command9", 2, "Frame12", 238, 50, 85, 20, "", kNone, 0x00FFFF},
    {Kind::Label, "Label16", -1, "Frame12", 41, 81, 95, 17, "フォントオプション："},
    {Kind::List, "Combo5", -1, "Frame12", 143, 78, 251, 20,
     "すべてゴシック体\n「は」だけ明朝体\nすべて明朝体\n「は」だけゴシック体"},
    {Kind::CheckBox, "Check5", -1, "Frame12", 145, 107, 240, 14, "太字（表示の不具合はサポート対象外）"},
};

} // namespace

// Build these rows before those of the pages, because they create the Frame1 frames that the page
// rows name as hosts. The span refers to a table that lives for the whole run, and its length
// follows the table when rows are added.
std::span<const Row> windowRows()
{
    return kWindow;
}
std::span<const Row> folderPageRows()
{
    return kFolderPage;
}
// Take the rows in order: Frame3, Frame4 and the Frame6 frames must exist before the rows that
// name them as host.
std::span<const Row> panelPageRows()
{
    return kPanelPage;
}
std::span<const Row> digitPageRows()
{
    return kDigitPage;
}
// Frame11 and Frame12 likewise precede their children.
std::span<const Row> namePageRows()
{
    return kNamePage;
}

} // namespace q58::optlayout
