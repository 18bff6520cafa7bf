#pragma once
// The staging records of the settings file. They hold the control states
// between the windows and the file: filled from the controls just before a
// save, copied back into them just after a load. Fields are named after the
// control they come from; arrays are indexed by the control's index.
// Member initialisers are the first-start states (no settings file), except
// the two that depend on the run: Preview.Label10 (the date the options
// dialog was created) and Ctrl.Left/Top (where start-up placed the control
// panel); firstStartSettings() fills those.
#include <QString>
#include <QtGlobal>
#include <array>

namespace q58 {

// Stored control states.
inline constexpr qint16 kOptionSelected = -1; // option button selected
inline constexpr qint16 kOptionCleared = 0;
inline constexpr qint16 kNoSelection = -1; // list without selected item

constexpr qint16 checkValue(bool checked)
{
    return checked ? 1 : 0;
}
constexpr qint16 optionValue(bool selected)
{
    return selected ? kOptionSelected : kOptionCleared;
}
// Any non-zero stored option value selects the button.
constexpr bool isSelected(qint16 stored)
{
    return stored != 0;
}

struct FolderInfo
{
    std::array<QString, 2> Text2; // fare data folder, announcement folder
    friend bool operator==(const FolderInfo&, const FolderInfo&) = default;
};

struct PanelInfo
{
    qint16 Check1 = 1;                                               // ticket-number labels shown
    std::array<qint32, 3> Command5 = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0}; // label colour OFF, ON1, ON2
    qint16 Combo2 = 0;                                               // numbering scheme, 0..11
    qint16 Check2 = 0;                                               // leading 0 for one-digit numbers
    // Option3(0)/(1): automatic or one by one; (7)/(6), (3)/(2), (4)/(5):
    // built-in or user picture for OFF, ON1, ON2.
    std::array<qint16, 8> Option3 = {-1, 0, 0, -1, -1, 0, 0, -1};
    std::array<QString, 3> txtSelectPanel; // user pictures OFF, ON1, ON2
    friend bool operator==(const PanelInfo&, const PanelInfo&) = default;
};

struct DegitInfo
{
    std::array<qint32, 3> Command8 = {0x808080, 0x969696, 0x72D2F8}; // background, unlit, lit
    // Check3(0) stop position, (1) ticket number, (2) route number,
    // (3) data column, (4) count the position from 0.
    std::array<qint16, 5> Check3 = {};
    // Combo4(0)..(3): slot positions for Check3(0)..(3); Combo4(4): the column.
    std::array<qint16, 5> Combo4 = {};
    friend bool operator==(const DegitInfo&, const DegitInfo&) = default;
};

struct ChimeiInfo
{
    std::array<qint32, 3> Command9 = {0x808080, 0x00FFFF, 0x00FFFF}; // background, dots, "次は" colour
    qint16 Combo3 = kNoSelection;                                    // stop-name font option, 0..4
    qint16 Check4 = 0;                                               // stop name bold
    qint16 Combo6 = kNoSelection;                                    // "次は" mode, 0..2
    qint16 Combo5 = kNoSelection;                                    // "次は" font option, 0..3
    qint16 Check5 = 0;                                               // "次は" bold
    friend bool operator==(const ChimeiInfo&, const ChimeiInfo&) = default;
};

struct SoundInfo
{
    // Indices 0, 1 and 3..10 are the sound text boxes; there is no
    // txtSelectSound(2), so element 2 is never stored.
    std::array<QString, 11> txtSelectSound;
    // Option2(0)/(1): step sound fixed / by column; (2)/(3): pre-announcement
    // sound fixed / by flag.
    std::array<qint16, 4> Option2 = {-1, 0, -1, 0};
    std::array<qint16, 2> Option6 = {0, -1}; // step sound: play to the end / while changing
    std::array<qint16, 2> Option7 = {-1, 0}; // pre-announcement: play to the end / while speaking
    qint16 Combo1 = 0;                       // column choosing the step sound, 0..149
    friend bool operator==(const SoundInfo&, const SoundInfo&) = default;
};

struct PreviewInfo
{
    qint16 chkUseSeiriPrev = 0;
    QString txtSeiriPlgDir;
    std::array<qint16, 3> Option4 = {-1, 0, 0}; // ticket date: each drawing / last route setting / fixed
    QString Label10;                            // the fixed date, "yyyy/MM/dd"
    friend bool operator==(const PreviewInfo&, const PreviewInfo&) = default;
};

// The control panel's stored values.
struct CtrlInfo
{
    qint16 EntryPanel = 0;
    std::array<qint32, 2> HScroll1 = {5, 1500}; // scroll speed 1..2000, start wait 0..3000
    qint16 Check2 = 0;                          // late-night fare
    qint16 Check4 = 0;                          // ticket preview opened
    qint32 Left = 0;                            // 1/1440 inch
    qint32 Top = 0;
    friend bool operator==(const CtrlInfo&, const CtrlInfo&) = default;
};

// The fare panel window's position, 1/1440 inch.
struct FormPos
{
    qint32 Left = 0;
    qint32 Top = 0;
    friend bool operator==(const FormPos&, const FormPos&) = default;
};

// The digit options of one fare slot.
struct SlotFormat
{
    qint16 Shift = 0;
    qint16 ZeroMode = 0;
    qint16 FillZero = 0;
    friend bool operator==(const SlotFormat&, const SlotFormat&) = default;
};

inline constexpr int kCustColorCount = 17;
inline constexpr int kSlotCount = 40;
using CustColorTable = std::array<qint32, kCustColorCount>;
using SlotFormatTable = std::array<SlotFormat, kSlotCount>; // [0] is Degit(1)

struct AppSettings
{
    FolderInfo Folder;
    PanelInfo Panel;
    DegitInfo Degit;
    ChimeiInfo Chimei;
    SoundInfo Sound;
    PreviewInfo Preview;
    CtrlInfo Ctrl;
    FormPos Form;
    CustColorTable CustColors = {};
    // The count as read from a file; a save always writes kSlotCount.
    qint16 SlotCount = kSlotCount;
    SlotFormatTable SlotFormats = {};
    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

} // namespace q58
