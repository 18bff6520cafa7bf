/*
 * Works out what a trip does next as plain values: the row a step reaches, the state after a
 * reset, the frame a row gives, the step's sound and the ticket's texts. A reset runs from
 * resetRequestOf to afterReset, whose state frameFor then draws over the frame already shown. Each
 * frame function changes a copy of that frame, so whatever it doesn't write carries over from one
 * frame to the next.
 */
#include "trip/core/TripRules.h"

#include <algorithm>

namespace q58 {
namespace {

// The number chosen at list position index of a list "1".."count", or 0
// when none is.
int chosenNumber(qint16 index, int count)
{
    // Lists count from 0 and the numbers from 1, which leaves 0 free for "none". Index 0 gives 1;
    // -1 and an index equal to count both give 0.
    return index >= 0 && index < count ? index + 1 : 0;
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace

// With 20 rows loaded, a forward step from 20 does nothing, while a back step from 25 gives
// min(24, 20) = 20. A current row below 0 counts as 0, so it steps forward to row 1.
std::optional<int16_t> steppedRow(int current, int loadedRows, bool forward)
{
    const int last = std::clamp(loadedRows, 0, kFareTableRows);
    if (last < 1) return std::nullopt;
    if (forward) {
        if (current >= last) return std::nullopt;
        return int16_t(std::max(current, 0) + 1);
    }
    if (current <= 1) return std::nullopt;
    return int16_t(std::min(current - 1, last));
}

// When the sound goes by column, the row's cell picks it: a cell of 2 gives sound index 7 + 2 = 9.
// No chosen column, or a cell outside 1..3, gives an empty name.
QString stepSoundFor(const Options::Sounds& sounds, const FareRecord& row)
{
    if (sounds.stepChoice.firstSelected()) return sounds.step;
    const int column = chosenNumber(sounds.stepColumn, kFareCellCount);
    if (column == 0) return QString();
    const auto index = columnSoundIndex(row.cell(column));
    return index ? soundFileOf(sounds, *index) : QString();
}

ResetRequest resetRequestOf(const QString& routeDigits, const QString& sectionDigits)
{
    return {routeDigits, routeNumberText(routeDigits), int16_t(startSectionFromText(sectionDigits))};
}

// The date of the reset and the cleared flag pass through unchanged; setting them is left to the
// caller.
TripState afterReset(TripState before, const ResetRequest& request, int16_t rows)
{
    before.routeDigits = request.routeDigits;
    before.startSection = request.section;
    before.row = request.section;
    before.loadedRows = rows;
    return before;
}

FareFrame frameFor(const FareFrame& shown, const TripState& state, bool lateNight, const FareRecord& row,
                   const Options& options)
{
    FareFrame frame = shown;
    frame.cleared = false;
    const int n = state.row;
    // The section is 0 before the first reset, and slot 0 is no fare slot, hence the lower bound
    // of 1. A start section beyond the last slot writes no fares at all.
    for (int s = std::max<int>(state.startSection, 1); s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = shownFare(row.cell(s), lateNight);

    const Options::InfoDigits& digits = options.infoDigits;
    // Writes one information digit if it is switched on and has a slot. The slot may lie before
    // the start section, where the fares above do not reach.
    const auto info = [&frame](const Options::InfoDigit& digit, const QVariant& value) {
        if (digit.shown == 0) return;
        if (const int slot = chosenNumber(digit.slot, kFrameSlots)) frame.slots[size_t(slot)] = value;
    };
    // The order of these calls decides which value wins when two share a slot. With counting from
    // zero, row 5 shows 4.
    info(digits.stopPosition, digits.countFromZero != 0 ? n - 1 : n);
    info(digits.ticketNumber, row.ticketNumber);
    info(digits.routeNumber, state.routeDigits);
    // The raw cell, not passed through shownFare: late night does not double it.
    if (const int column = chosenNumber(digits.column, kFareCellCount))
        info(digits.dataColumn, row.cell(column));

    // Records the chosen mode even at row 1, where the name itself is set with mode 0.
    frame.keptPrefixMode = options.stopName.prefixMode;
    return withName(frame, row.stopName, n < 2 ? int16_t(0) : options.stopName.prefixMode);
}

// The slot values stay in the frame; only the flag and the empty name differ.
FareFrame clearedFrame(const FareFrame& shown)
{
    FareFrame frame = withName(shown, QString(), shown.name.prefixMode);
    frame.cleared = true;
    return frame;
}

FareFrame unclearedFrame(const FareFrame& shown, const TripState& state, bool lateNight,
                         const FareRecord& row, const Options& options)
{
    FareFrame frame = shown;
    // Zeroed before frameFor runs, so information digits it puts on these slots survive. The
    // section can be as high as 300, so the bound also keeps the index within the slots.
    for (int s = 1; s < std::min<int>(state.startSection, kFrameSlots + 1); ++s)
        frame.slots[size_t(s)] = 0;
    return frameFor(frame, state, lateNight, row, options);
}

FareFrame afterLampTest(const FareFrame& shown)
{
    FareFrame frame = shown;
    for (int s = 1; s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = 0;
    return frame;
}

FareFrame withName(const FareFrame& shown, const QString& name, int16_t prefixMode)
{
    FareFrame frame = shown;
    // The generation rises even when name and mode are the same, so setting a name again can be
    // told from leaving it alone.
    frame.name = {name, prefixMode, shown.name.generation + 1};
    return frame;
}

QString routeSetDateText(const Options::TicketPreview& preview, const QDate& today)
{
    // Counting eachDrawing as dated too means a later switch to atRouteSet finds a date without
    // another reset.
    const bool dated = isSelected(preview.date.eachDrawing) || isSelected(preview.date.atRouteSet);
    return dated ? dayText(today) : preview.fixedDate;
}

QString ticketDateText(const Options::TicketPreview& preview, const QString& routeSetDate, const QDate& today)
{
    if (isSelected(preview.date.eachDrawing)) return dayText(today);
    if (isSelected(preview.date.atRouteSet)) return routeSetDate;
    return preview.fixedDate;
}

TicketPreviewValues ticketPreviewFor(const TripState& state, const FareRecord& row, const Options& options,
                                     const QDate& today, const QTime& now)
{
    TicketPreviewValues values;
    values.shown = options.preview.enabled != 0;
    // A preview that is off keeps the default values, so two such results compare equal whatever
    // the row or time.
    if (!values.shown) return values;
    values.plugin = options.preview.plugin;
    values.stopName = row.stopName;
    values.date = ticketDateText(options.preview, state.routeSetDate, today);
    values.time = now.toString(QStringLiteral("hh:mm:ss"));
    values.route = routeNumberText(state.routeDigits).toInt();
    values.ticketNumber = row.ticketNumber;
    values.row = state.row;
    return values;
}

} // namespace q58
