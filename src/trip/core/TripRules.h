#pragma once
// The rules of a trip along a route: where a step arrives, what a row puts
// on the fare panel, which sound a step plays and the ticket preview's
// values. Pure values in and out, so the trip session only sequences them.
#include "panel/core/FareFrame.h"
#include "settings/core/Options.h"
#include "trip/core/FareFile.h"
#include "trip/core/FareRules.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>

namespace q58 {

// Where the trip stands.
struct TripState
{
    // The route digits as entered at the last reset, leading zeros kept
    // ("00012"); empty at start.
    QString routeDigits;
    // The section of the last reset (1..300): the first fare slot a row
    // writes. 0 at start.
    int16_t startSection = 0;
    // The fare table row shown, 1-based.
    int16_t row = 1;
    // How many rows of the fare table hold the data of the last reset that
    // went through (0 before any). Stepping stays within them.
    int16_t loadedRows = 0;
    // The date taken at the last reset (MM-dd-yyyy or the fixed date).
    QString routeSetDate;
    bool cleared = false; // display clear
    friend bool operator==(const TripState&, const TripState&) = default;
};

// The row a step from `current` arrives at, or nothing when the step does
// nothing. `loadedRows` is how many rows of the fare table hold data (at most
// the table's 301): a step never leaves them, so a count left behind by a
// refused reset (0, or more than the rows read) cannot walk past the data.
// A current row beyond the loaded rows steps back onto the last of them.
std::optional<int16_t> steppedRow(int current, int loadedRows, bool forward);

// The value a fare cell shows: doubled at late night, except the "no fare"
// mark -1. Computed in 32 bits, so no doubled cell wraps; the digit control
// shows its rightmost places of what does not fit.
constexpr int32_t shownFare(int16_t cell, bool lateNight)
{
    return lateNight && cell != -1 ? 2 * int32_t(cell) : int32_t(cell);
}

// The sound of a step chosen by a data column: the index of the sound text
// box for column value 1, 2 or 3, nothing for any other value.
constexpr std::optional<int> columnSoundIndex(int16_t value)
{
    if (value >= 1 && value <= 3) return 7 + value;
    return std::nullopt;
}

// The sound of arriving at row: the one step sound, or the one the row's
// chosen data column asks for (none for other values).
QString stepSoundFor(const Options::Sounds& sounds, const FareRecord& row);

// What a reset asks for, from the digits entered.
struct ResetRequest
{
    QString routeDigits; // as entered
    QString routeText;   // the route number naming its files
    int16_t section = 1; // the starting section
};
ResetRequest resetRequestOf(const QString& routeDigits, const QString& sectionDigits);

// The trip after a reset went through: `rows` records were read.
TripState afterReset(TripState before, const ResetRequest& request, int16_t rows);

// The stop name shown while a reset reads its route.
inline const QString kSelectingRoute = QStringLiteral("系統選別中");

// The frame showing state.row of the route: fares from the start section on
// (doubled at late night), the information digits over them, later ones
// over earlier ones, and the row's stop name. The first row's name shows
// without "次は"; the chosen mode applies from the next name on. Slots before
// the start section keep what `shown` has.
FareFrame frameFor(const FareFrame& shown, const TripState& state, bool lateNight, const FareRecord& row,
                   const Options& options);

// The frame of display clear: every segment dark, no name.
FareFrame clearedFrame(const FareFrame& shown);

// The frame on leaving display clear: the slots before the start section
// get back the 0 the reset left them with, the rest shows the row.
FareFrame unclearedFrame(const FareFrame& shown, const TripState& state, bool lateNight,
                         const FareRecord& row, const Options& options);

// The frame after the lamp test: every slot 0, while the name set before it
// stays.
FareFrame afterLampTest(const FareFrame& shown);

// The frame with `name` set again in `prefixMode` (its scroll restarts).
FareFrame withName(const FareFrame& shown, const QString& name, int16_t prefixMode);

// The date text a reset takes: today for the two dated choices, else the
// fixed date.
QString routeSetDateText(const Options::TicketPreview& preview, const QDate& today);

// The ticket's date: today at each drawing, the reset's date, or the fixed
// one.
QString ticketDateText(const Options::TicketPreview& preview, const QString& routeSetDate,
                       const QDate& today);

// What the ticket preview draws for the row shown.
struct TicketPreviewValues
{
    bool shown = false; // false: the plain ground only
    QString plugin;
    QString stopName;
    QString date;
    QString time;
    int32_t route = 0;
    int16_t ticketNumber = 0;
    int16_t row = 0;
    friend bool operator==(const TicketPreviewValues&, const TicketPreviewValues&) = default;
};
TicketPreviewValues ticketPreviewFor(const TripState& state, const FareRecord& row, const Options& options,
                                     const QDate& today, const QTime& now);

} // namespace q58
