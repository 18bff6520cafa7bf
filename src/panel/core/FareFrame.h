// What the fare panel shows at one moment: the trip decides it, the panel
// only draws it. Qt Core only, so the trip's rules and their tests need no
// widgets.
#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace q58 {

constexpr int kFrameSlots = 40;

// The stop name and the "next is" prefix mode it is shown with. A new
// generation means the name was set again, which restarts its scroll even
// when the text is the same.
struct StopNameShow
{
    QString text;
    qint16 prefixMode = 0;
    quint32 generation = 0;
    friend bool operator==(const StopNameShow&, const StopNameShow&) = default;
};

struct FareFrame
{
    // Slots 1..40 as shown: a number, a text, or an invalid QVariant for a
    // slot never set since the last clear. Index 0 is unused.
    std::array<QVariant, kFrameSlots + 1> slots;
    bool cleared = false; // display clear: every segment dark, no name, no clock
    StopNameShow name;
    // The "次は" mode the stop-name display keeps for what it draws later
    // (the chosen one, once a row was shown); -1 leaves the display's own.
    qint16 keptPrefixMode = -1;
    friend bool operator==(const FareFrame&, const FareFrame&) = default;
};

} // namespace q58
