// The pages for sounds and for the ticket preview.
#include "settings/core/OptionsDialogLayout.h"

namespace q58::optlayout {
namespace {

// Shared by both sub-pages, where the same value leads to different boxes: a data column value of
// 1 uses txtSelectSound(8) and an announcement flag of 1 uses txtSelectSound(4). These indexes are
// the box numbers soundFileOf() takes, so a text box must not be renumbered on its own.
constexpr const char* kWhen1 = "「1」の場合";
// Value 2 goes with box 9 for the step sound and box 5 for the pre-announcement; soundFileOf()
// turns box 9 into array position 9 - 8 = 1.
constexpr const char* kWhen2 = "「2」の場合";
// The last value with a sound, in boxes 10 and 6. By the page's own captions, other values play
// nothing.
constexpr const char* kWhen3 = "「3」の場合";
// Caption of Option2(0) and Option2(2), the single-sound choices that go with boxes 7 and 3. Their
// alternatives are Option2(1) and Option2(3). The two pairs sit in different Frame2 frames, so
// choosing in one leaves the other alone.
constexpr const char* kAlways = "常に右記のサウンドを鳴らす";

// Two sub-pages on top of each other share the lower part of the page; the
// step-sound one starts in front.
constexpr Row kSoundPage[] = {
    {Kind::Label, "Label1", 0, "Frame1(4)", 15, 21, 121, 18, "系統設定時のサウンド："},
    {Kind::TextBox, "txtSelectSound", 0, "Frame1(4)", 138, 19, 359, 19},
    {Kind::PushButton, "cmdSelectSound", 0, "Frame1(4)", 500, 18, 29, 22, "..."},
    {Kind::Label, "Label1", 1, "Frame1(4)", 17, 48, 121, 18, "リセット時のサウンド："},
    {Kind::TextBox, "txtSelectSound", 1, "Frame1(4)", 138, 45, 359, 19},
    {Kind::PushButton, "cmdSelectSound", 1, "Frame1(4)", 500, 44, 29, 22, "..."},
    {Kind::PageButton, "Option5", 1, "Frame1(4)", 14, 72, 177, 25, "送り・戻し時のサウンド...", kOn},
    {Kind::PageButton, "Option5", 0, "Frame1(4)", 191, 72, 177, 25, "放送前のサウンド..."},

    {Kind::Frame, "Frame2", 1, "Frame1(4)", 12, 102, 515, 195, "送り・戻し時のサウンド"},
    {Kind::Frame, "Frame8", -1, "Frame2(1)", 11, 15, 492, 44, "再生方法"},
    {Kind::OptionButton, "Option6", 0, "Frame8", 12, 14, 246, 27,
     "同期再生(サウンドが完全に再生された後で運賃切り替え)"},
    {Kind::OptionButton, "Option6", 1, "Frame8", 271, 14, 208, 26,
     "非同期再生(サウンドを再生しながら運賃切り替え)", kOn},
    {Kind::OptionButton, "Option2", 0, "Frame2(1)", 11, 68, 168, 14, kAlways, kOn},
    {Kind::TextBox, "txtSelectSound", 7, "Frame2(1)", 175, 63, 305, 19},
    {Kind::PushButton, "cmdSelectSound", 7, "Frame2(1)", 482, 62, 29, 22, "..."},
    {Kind::OptionButton, "Option2", 1, "Frame2(1)", 11, 85, 489, 30,
     "運賃データ(*.hy3)"
     "の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータの内容"
     "が1～3以外の場合はサウンドは鳴りません）"},
    // The list of columns lies over the blank lines of this caption.
    {Kind::Label, "Label1", 2, "Frame2(1)", 11, 120, 88, 65,
     "運賃データの                        　　　　　　　　　列目                     のデータが、", kGaps},
    {Kind::List, "Combo1", -1, "Frame2(1)", 16, 141, 56, 20},
    {Kind::Label, "Label1", 3, "Frame2(1)", 107, 121, 60, 18, kWhen1},
    {Kind::TextBox, "txtSelectSound", 8, "Frame2(1)", 167, 118, 309, 19},
    {Kind::PushButton, "cmdSelectSound", 8, "Frame2(1)", 479, 117, 29, 22, "..."},
    {Kind::Label, "Label1", 4, "Frame2(1)", 107, 146, 60, 18, kWhen2},
    {Kind::TextBox, "txtSelectSound", 9, "Frame2(1)", 167, 143, 309, 19},
    {Kind::PushButton, "cmdSelectSound", 9, "Frame2(1)", 479, 143, 29, 22, "..."},
    {Kind::Label, "Label1", 5, "Frame2(1)", 107, 170, 60, 18, kWhen3},
    {Kind::TextBox, "txtSelectSound", 10, "Frame2(1)", 168, 168, 309, 19},
    {Kind::PushButton, "cmdSelectSound", 10, "Frame2(1)", 479, 168, 29, 22, "..."},

    {Kind::Frame, "Frame2", 0, "Frame1(4)", 12, 102, 515, 195,
     "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。", kHidden},
    {Kind::Frame, "Frame9", -1, "Frame2(0)", 17, 16, 486, 48, "再生方法"},
    {Kind::OptionButton, "Option7", 0, "Frame9", 13, 15, 240, 27,
     "同期再生(サウンドが完全に再生された後で放送開始)", kOn},
    {Kind::OptionButton, "Option7", 1, "Frame9", 267, 15, 209, 28,
     "非同期再生(サウンドを再生しながら放送開始)"},
    {Kind::OptionButton, "Option2", 2, "Frame2(0)", 8, 73, 168, 14, kAlways, kOn},
    {Kind::TextBox, "txtSelectSound", 3, "Frame2(0)", 172, 68, 305, 19},
    {Kind::PushButton, "cmdSelectSound", 3, "Frame2(0)", 479, 67, 29, 22, "..."},
    {Kind::OptionButton, "Option2", 3, "Frame2(0)", 8, 93, 494, 25,
     "放送データ(*.Tp.csv)"
     "内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外の場合は"
     "サウンドは鳴りません）"},
    {Kind::Label, "Label1", 9, "Frame2(0)", 7, 127, 60, 18, kWhen1},
    {Kind::TextBox, "txtSelectSound", 4, "Frame2(0)", 67, 123, 409, 19},
    {Kind::PushButton, "cmdSelectSound", 4, "Frame2(0)", 479, 120, 29, 22, "..."},
    {Kind::Label, "Label1", 10, "Frame2(0)", 7, 149, 60, 18, kWhen2},
    {Kind::TextBox, "txtSelectSound", 5, "Frame2(0)", 67, 145, 409, 19},
    {Kind::PushButton, "cmdSelectSound", 5, "Frame2(0)", 479, 143, 29, 22, "..."},
    {Kind::Label, "Label1", 11, "Frame2(0)", 7, 171, 60, 18, kWhen3},
    {Kind::TextBox, "txtSelectSound", 6, "Frame2(0)", 67, 168, 409, 19},
    {Kind::PushButton, "cmdSelectSound", 6, "Frame2(0)", 479, 166, 29, 22, "..."},

    {Kind::Label, "Label1", 7, "Frame1(4)", 17, 300, 416, 30,
     "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください"
     "。"},
};

// Both frames stay hidden and disabled until the preview is switched on.
constexpr Row kPreviewPage[] = {
    {Kind::CheckBox, "chkUseSeiriPrev", -1, "Frame1(5)", 22, 15, 214, 19, "整理券プレビュー機能を使用する"},

    {Kind::Frame, "Frame10", -1, "Frame1(5)", 10, 40, 513, 172, "整理券プラグイン設定", kHidden | kDisabled},
    {Kind::Label, "Label2", -1, "Frame10", 10, 19, 493, 15,
     "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："},
    {Kind::TextBox, "txtSeiriPlgDir", -1, "Frame10", 10, 36, 424, 20},
    {Kind::PushButton, "Command1", -1, "Frame10", 437, 35, 29, 22, "..."},
    {Kind::CrossButton, "Command11", -1, "Frame10", 469, 35, 22, 22, "r"},
    {Kind::Label, "Label11", -1, "Frame10", 10, 63, 240, 15, "上記プラグインのプロパティ："},
    {Kind::ListBox, "List1", -1, "Frame10", 10, 80, 240, 84},
    {Kind::Label, "Label13", -1, "Frame10", 260, 63, 243, 15, "上記プラグインの特記事項："},
    {Kind::NotesBox, "txtPlginComment", -1, "Frame10", 260, 80, 243, 84},

    {Kind::Frame, "Frame7", -1, "Frame1(5)", 10, 216, 513, 112,
     "日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）", kHidden | kDisabled},
    {Kind::OptionButton, "Option4", 0, "Frame7", 12, 18, 420, 16,
     "システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）", kOn},
    {Kind::OptionButton, "Option4", 1, "Frame7", 12, 37, 420, 16,
     "システムの日付を使用（系統設定した時点の日付を保持）"},
    {Kind::Label, "Label14", -1, "Frame7", 30, 55, 470, 26,
     "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません"
     "。"},
    {Kind::OptionButton, "Option4", 2, "Frame7", 12, 86, 120, 16, "右記の日付に固定"},
    {Kind::Label, "Label10", -1, "Frame7", 136, 84, 90, 20, "", kBordered | kRight},
    {Kind::PushButton, "Command7", -1, "Frame7", 232, 82, 84, 24, "日付選択..."},
};

} // namespace

// Option5 and Frame2 pair by index, with 1 for the step sounds and 0 for the pre-announcement
// sounds, though 1 is listed first. Both Frame2 frames fill the same rectangle, 515 x 195 at
// 12,102, so showing one means hiding the other. At the start Option5(1) is on and Frame2(0) is
// hidden, and these two states must change together. The start choices agree with the Sounds
// initialisers: Option6(1) plays the step sound while the fare changes, and Option7(0) plays the
// pre-announcement sound to its end.
std::span<const Row> soundPageRows()
{
    return kSoundPage;
}
// The check box is hosted by the page itself, so it stays usable while Frame10 and Frame7 are
// hidden and disabled. The buttons Option4(0) to Option4(2) follow the TicketDate fields
// eachDrawing, atRouteSet and fixed, and the first is on at the start as it is there. Label10
// stands to the right of Option4(2), whose caption refers to the date at its right, so the two
// should be moved together.
std::span<const Row> previewPageRows()
{
    // Frame10 ends at 40 + 172 = 212 and Frame7 starts at 216, so both can be shown at once,
    // unlike the sound sub-pages.
    return kPreviewPage;
}

} // namespace q58::optlayout
