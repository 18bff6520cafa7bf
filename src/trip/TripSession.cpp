/*
 * Runs the trip's commands and signals what they change. A command drops itself when running() is
 * true and otherwise holds a CommandGate::Scope until it returns; frames go through show(), which
 * stores the new one and emits it with the one before. The operator's switches do not take the
 * gate: they edit a copy of OperatorState, announced only when it differs. Stepping works on the
 * rows and the state that a successful reset has put in place.
 */
#include "trip/TripSession.h"

#include "platform/Waits.h"
#include "sound/SoundCues.h"

#include <QDate>
#include <QTime>

namespace q58 {
namespace {

constexpr int kLampTestMs = 3000;

// A folder text ready to take a file name; an empty one stays the current
// folder.
QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('\\');
}

// The panel as the start leaves it: every slot 0, no name.
FareFrame startFrame()
{
    FareFrame frame;
    // Slots are numbered from 1, so index 0 is not touched here.
    for (int s = 1; s <= kFrameSlots; ++s)
        frame.slots[size_t(s)] = 0;
    return frame;
}

} // namespace

// The gate calls this back with its flag already down, so a slot on commandEnded may start the
// next command at once.
TripSession::TripSession(const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_frame(startFrame()),
      m_commands([this] { Q_EMIT commandEnded(); })
{
}

void TripSession::reset(const QString& routeDigits, const QString& sectionDigits)
{
    if (running()) return;
    // The scope covers the early returns below too: a refused reset also ends by dropping queued
    // input and emitting commandEnded.
    const CommandGate::Scope command(m_commands);
    const QString fareFolder = withSeparator(m_options.folders.fares);
    const QString announcementFolder = withSeparator(m_options.folders.announcements);
    playSoundFile(m_options.sounds.routeSet, SoundCue::RouteEntry, 0, 0);

    const ResetRequest request = resetRequestOf(routeDigits, sectionDigits);
    // The trip in force stays whole until the new route has passed every
    // check and its records are read: a refused or failed reset leaves the
    // route, the section, the rows and the announcements as they were.
    const auto fail = [this](const FareFailure& failure) {
        Q_EMIT refused(fareFailureMessage(failure), fareFailureDetails(failure));
    };
    const auto opened = m_fares.open(fareFolder, request.routeText);
    if (const auto* failure = std::get_if<FareFailure>(&opened)) return fail(*failure);
    const int16_t count = std::get<int16_t>(opened);
    // The count is judged while the file is still open, so a refusal has to close it here. read
    // closes the file itself, whether it succeeds or fails.
    if (const auto refusal = refuseFareCount(count, request.section)) {
        m_fares.close();
        return fail(*refusal);
    }
    if (const auto failure = m_fares.read(count)) return fail(*failure);

    // Nothing below can refuse the reset any more, so the state, the entry and the tape now move
    // to the new route together.
    m_state = afterReset(m_state, request, count);
    // The entry shows what the trip runs, whoever asked for it.
    setRouteEntry({routeDigits, sectionDigits});
    // A missing or broken announcement file only disables the tape.
    m_tape.load(announcementFolder, request.routeText);
    show(withName(m_frame, kSelectingRoute, 0));

    // The lamp test: every segment lit, painted once, held with the windows
    // unresponsive.
    Q_EMIT lampTest(true);
    // The sleep blocks this thread, so the lit segments have to be painted in this yield or the
    // test would pass unseen.
    yieldDroppingInput();
    // Clicks and keys that arrive during these three seconds wait in the queue and are dropped
    // when the command's scope ends.
    blockingSleepMs(kLampTestMs);
    // The slots are 0 from here; the row shows before any event is handled.
    m_frame = afterLampTest(m_frame);
    Q_EMIT lampTest(false);

    m_steppable = true;
    Q_EMIT steppableChanged(true);
    // Has to be set before showRow, which builds the ticket preview from m_state.
    m_state.routeSetDate = routeSetDateText(m_options.preview, QDate::currentDate());
    showRow();
}

void TripSession::forward()
{
    // Testing for a row to step to before taking the scope means that a press at the last row
    // starts no command and emits no commandEnded.
    if (running() || !steppedRow(m_state.row, m_state.loadedRows, true)) return;
    const CommandGate::Scope command(m_commands);
    stepInsideCommand(true);
}

void TripSession::back()
{
    if (running() || !steppedRow(m_state.row, m_state.loadedRows, false)) return;
    const CommandGate::Scope command(m_commands);
    stepInsideCommand(false);
}

// Works under the caller's scope; forward() or back() called from there would see running() and do
// nothing. The row is worked out again because tapeNext and tapeBack come here without having
// checked that one exists.
void TripSession::stepInsideCommand(bool forward)
{
    const auto arrived = steppedRow(m_state.row, m_state.loadedRows, forward);
    if (!arrived) return;
    m_state.row = *arrived;
    const Options::Sounds& sounds = m_options.sounds;
    const QString sound = stepSoundFor(sounds, m_fares.row(*arrived));
    if (!sound.isEmpty()) playSoundFile(sound, SoundCue::Step, sounds.stepPlay.firstSelected() ? 1 : 0, 0);
    showRow();
}

void TripSession::setDisplayCleared(bool cleared)
{
    if (running()) return;
    const CommandGate::Scope command(m_commands);
    m_state.cleared = cleared;
    if (cleared) {
        show(clearedFrame(m_frame));
        Q_EMIT displayClearedChanged(true);
        return;
    }
    Q_EMIT displayClearedChanged(false);
    // FareTable::row indexes at r - 1 without a range check, so a row number outside the table has
    // to stop here. showRow and refreshName guard it the same way.
    if (m_state.row < 1 || m_state.row > kFareTableRows) return;
    show(unclearedFrame(m_frame, m_state, m_operator.lateNight, m_fares.row(m_state.row), m_options));
    Q_EMIT previewChanged(ticketPreviewFor(m_state, m_fares.row(m_state.row), m_options, QDate::currentDate(),
                                           QTime::currentTime()));
}

void TripSession::editOperator(const std::function<void(OperatorState&)>& edit)
{
    // The edit goes to a copy so that changeOperator can compare it with the state in force;
    // setting a switch to the value it has emits nothing.
    OperatorState next = m_operator;
    edit(next);
    changeOperator(next);
}

void TripSession::changeOperator(const OperatorState& next)
{
    if (next == m_operator) return;
    // Stored before the signal, so a slot that reads operatorState() sees the new record.
    m_operator = next;
    Q_EMIT operatorChanged(m_operator);
}

void TripSession::setBacklight(int16_t state)
{
    editOperator([&](OperatorState& o) { o.backlight = state; });
    // Emitted even when the state is unchanged, because the options it is decided from may have
    // changed.
    Q_EMIT backlightChanged(backlight::decide(state, backlight::fromOptions(m_options)));
}

void TripSession::setLateNight(bool lateNight)
{
    editOperator([&](OperatorState& o) { o.lateNight = lateNight; });
}

void TripSession::setPreviewShown(bool shown)
{
    editOperator([&](OperatorState& o) { o.previewShown = shown; });
}

void TripSession::setScroll(int32_t speed, int32_t pause)
{
    editOperator([&](OperatorState& o) {
        o.scrollSpeed = speed;
        o.scrollPause = pause;
    });
}

void TripSession::setEntryPanel(int16_t panel)
{
    editOperator([&](OperatorState& o) { o.entryPanel = panel; });
}

void TripSession::setSlotFormats(const SlotFormatTable& formats)
{
    editOperator([&](OperatorState& o) {
        for (std::size_t i = 0; i < formats.size(); ++i)
            o.slotFormats[i] = takenSlotFormat(formats[i]);
    });
}

void TripSession::setCompany(int16_t company)
{
    editOperator([&](OperatorState& o) { o.company = company; });
}

void TripSession::setRouteEntry(const RouteEntry& entry)
{
    editOperator([&](OperatorState& o) { o.entry = entry; });
}

void TripSession::setOperatorState(const OperatorState& state)
{
    // Compared before changeOperator overwrites the old value. setBacklight then finds the state
    // already stored, so it adds backlightChanged without a second operatorChanged for the same
    // record.
    const bool relit = state.backlight != m_operator.backlight;
    changeOperator(state);
    if (relit) setBacklight(state.backlight);
}

void TripSession::tapeNext()
{
    if (running()) return;
    const CommandGate::Scope command(m_commands);
    // The entry the tape arrives at decides whether the fare data steps along, not the one it
    // leaves.
    const int32_t at = m_tape.next(m_options.sounds);
    // At the end the tape stays on its last entry, which steps again.
    if (m_tape.entryAt(at).stepFlag == 1) stepInsideCommand(true);
}

void TripSession::tapeBack()
{
    if (running()) return;
    const CommandGate::Scope command(m_commands);
    const int32_t at = m_tape.back(m_options.sounds);
    if (m_tape.entryAt(at).stepFlag == 1) stepInsideCommand(false);
}

bool TripSession::followStep()
{
    if (running()) return false;
    // True tells the caller that this step is settled and need not be asked for again; false is
    // kept for a busy gate.
    if (!m_steppable || m_state.cleared || !steppedRow(m_state.row, m_state.loadedRows, true)) return true;
    const CommandGate::Scope command(m_commands);
    const TapeState& tape = m_tape.state();
    if (tape.speechAvailable && tape.loaded && tape.index < tape.count) {
        // The tape can run out without reaching an entry that steps. Control then falls through to
        // the plain step below, so the data moves one row either way.
        const int32_t at = m_tape.nextStepping(m_options.sounds);
        if (m_tape.entryAt(at).stepFlag == 1) {
            stepInsideCommand(true);
            return true;
        }
    }
    // No tape, or none of its entries left steps: the data alone.
    stepInsideCommand(true);
    return true;
}

void TripSession::tapeStop()
{
    if (running()) return;
    const CommandGate::Scope command(m_commands);
    m_tape.stop();
}

bool TripSession::runExclusive(const std::function<void()>& command)
{
    if (running()) return false;
    const CommandGate::Scope scope(m_commands);
    // Runs with the gate held, so a call to forward() or another gated command from inside it is
    // dropped.
    command();
    return true;
}

void TripSession::refreshName()
{
    const int row = m_state.row;
    const QString name = row >= 1 && row <= kFareTableRows ? m_fares.row(row).stopName : QString();
    show(withName(m_frame, name, m_options.stopName.prefixMode));
}

void TripSession::show(const FareFrame& next)
{
    // The old frame is copied first because the signal carries both, and frame() already returns
    // the new one when slots run.
    const FareFrame before = m_frame;
    m_frame = next;
    Q_EMIT frameChanged(before, m_frame);
}

void TripSession::showRow()
{
    const int n = m_state.row;
    if (n < 1 || n > kFareTableRows) return;
    const FareRecord& row = m_fares.row(n);
    show(frameFor(m_frame, m_state, m_operator.lateNight, row, m_options));
    Q_EMIT previewChanged(
        ticketPreviewFor(m_state, row, m_options, QDate::currentDate(), QTime::currentTime()));
}

} // namespace q58
