#pragma once
// The records of the settings file: the options, and the window states
// kept between the windows and the file (filled from the windows just
// before a save, copied back into them just after a load). The file's item
// names (settings/core/IniLayout.cpp) say which control each field comes from.
// Member initialisers are the first-start states (no settings file), except the
// two that depend on the run: options.preview.fixedDate (the day the options
// were created) and controlPanel.left/top (where start-up placed the control
// panel); firstStartSettings() fills those.
#include "settings/core/Options.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace q58 {

// The control panel's stored values.
struct StoredControls
{
    qint16 entryPanel = 0;
    std::array<qint32, 2> scrollSpeedAndPause = {5, 1500}; // speed 1..2000, pause 0..3000
    qint16 lateNight = 0;                                  // late-night fare
    qint16 previewShown = 0;                               // ticket preview opened
    qint32 left = 0;                                       // 1/1440 inch
    qint32 top = 0;
    friend bool operator==(const StoredControls&, const StoredControls&) = default;
};

// The fare panel window's position, 1/1440 inch.
struct StoredWindowPlace
{
    qint32 left = 0;
    qint32 top = 0;
    friend bool operator==(const StoredWindowPlace&, const StoredWindowPlace&) = default;
};

// The digit options of one fare slot.
struct SlotFormat
{
    qint16 shift = 0;
    qint16 zeroMode = 0;
    qint16 fillZero = 0;
    friend bool operator==(const SlotFormat&, const SlotFormat&) = default;
};

inline constexpr int kCustomColourCount = 17;
inline constexpr int kSlotCount = 40;
using CustomColourTable = std::array<qint32, kCustomColourCount>;
using SlotFormatTable = std::array<SlotFormat, kSlotCount>; // [0] is Degit(1)

struct AppSettings
{
    Options options;
    StoredControls controlPanel;
    StoredWindowPlace farePanel;
    CustomColourTable customColours = {};
    // The count as read from a file; a save always writes kSlotCount.
    qint16 slotCount = kSlotCount;
    SlotFormatTable slotFormats = {};
    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

} // namespace q58
