#include "app/RemotePanel.h"

#include "app/ControlPanel.h"
#include "controls/core/SegmentRules.h"
#include "follow/Following.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"
#include "platform/UnattendedModal.h"
#include "remote/core/RemoteRefusals.h"
#include "trip/TripSession.h"

#include <QApplication>
#include <QJsonDocument>
#include <algorithm>
#include <utility>

namespace q58 {
namespace {

// What a slot's digits show of a value, by their zero rule, fill and shift.
QString shownText(const SlotFormat& format, const QVariant& value)
{
    return digits::displayText(value, format.zeroMode, format.fillZero, format.shift, slotgrid::kSlotPlaces)
        .trimmed();
}

void bringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

RemotePanel::RemotePanel(ControlPanel& control, FarePanel& panel)
    : RemotePanel(control.session(), panel, [&control]() -> QWidget* { return &control; })
{
    setParent(&control);
}

RemotePanel::RemotePanel(TripSession& session, FarePanel& panel, std::function<QWidget*()> controlPanel)
    : m_control(std::move(controlPanel)), m_panel(panel), m_session(session)
{
    setParent(&panel);
    // Each of the session's frames as it is shown, inside the command that
    // shows it: its state is whole by then.
    connect(&m_session, &TripSession::frameChanged, this, &RemotePanel::tell);
    connect(&m_session, &TripSession::lampTest, this, [this](bool on) {
        m_lampTest = on;
        // Off is followed at once by the first stop's frame.
        if (on) tell();
    });
    connect(&m_session, &TripSession::operatorChanged, this, &RemotePanel::changed);
    connect(&m_session.tape(), &AnnouncementTape::stateChanged, this, &RemotePanel::changed);
    connect(&m_session, &TripSession::commandEnded, this, [this] {
        // The calls that waited run in their order once the command that
        // ended has returned to the event loop.
        for (Waiting& waiting : std::exchange(m_waiting, {}))
            QMetaObject::invokeMethod(
                this,
                [this, command = waiting.command, done = std::move(waiting.done)]() mutable {
                    run(command, std::move(done));
                },
                Qt::QueuedConnection);
        if (!m_changedInCommand) return;
        m_changedInCommand = false;
        if (state() != m_told) tell();
    });
}

void RemotePanel::changed()
{
    if (m_session.running())
        m_changedInCommand = true;
    else if (state() != m_told)
        tell();
}

void RemotePanel::tell()
{
    m_told = state();
    Q_EMIT frameChanged();
}

void RemotePanel::run(const RemoteCommand& command, Done done)
{
    // A command of the operator's is still running (a sound played to its
    // end yields to the event loop): this one waits its turn rather than
    // being dropped as a press would be.
    if (m_session.running()) {
        m_waiting.push_back({command, std::move(done)});
        return;
    }
    // The operator has a dialog open (options, a message, the quit
    // question), which keeps the panel's controls from being used.
    if (QApplication::activeModalWidget() || m_session.operatorInDialog()) return done(kRemoteDialogOpen);
    const std::optional<QString> refusal = carryOut(command);
    tell();
    done(refusal);
}

std::optional<QString> RemotePanel::carryOut(const RemoteCommand& command)
{
    // A message box the command would open is not shown but kept as its
    // refusal, answered as its safe button; no other dialog opens.
    std::optional<QString> shown;
    const UnattendedModal unattended([&shown](const MessageRequest& request) {
        if (!shown) shown = request.text;
    });
    std::optional<QString> refusal;
    switch (command.verb) {
    case RemoteVerb::Reset:
        refusal = reset(command.route, command.section);
        break;
    case RemoteVerb::Forward:
    case RemoteVerb::Back:
        refusal = step(command.verb == RemoteVerb::Forward);
        break;
    case RemoteVerb::DisplayClear:
        if (!m_session.steppable()) return kRemoteNotReset;
        // Set to a state rather than pressed: already there, nothing to do.
        if (m_session.state().cleared != command.on) m_session.setDisplayCleared(command.on);
        break;
    case RemoteVerb::Backlight:
        m_session.setBacklight(int16_t(command.backlight));
        break;
    case RemoteVerb::LateNight:
        if (m_session.state().cleared) return kRemoteDisplayCleared;
        m_session.setLateNight(command.on);
        break;
    case RemoteVerb::TapeNext:
    case RemoteVerb::TapeBack:
    case RemoteVerb::TapeStop:
        refusal = tape(command.verb);
        break;
    case RemoteVerb::Preview:
        m_session.setPreviewShown(command.on);
        break;
    case RemoteVerb::Follow:
        refusal = switchFollowing(command);
        break;
    }
    return refusal ? refusal : shown;
}

// The route and section as the entry gives them to the session; its
// refusal is the message box the panel would show.
std::optional<QString> RemotePanel::reset(int route, int section)
{
    // Display clear disables the route entry.
    if (m_session.state().cleared) return kRemoteDisplayCleared;
    std::optional<QString> refusal;
    const QMetaObject::Connection refused =
        connect(&m_session, &TripSession::refused, this, [&refusal](const QString& message) {
            if (!refusal) refusal = message;
        });
    m_session.reset(QString::number(route), QString::number(section));
    disconnect(refused);
    return refusal;
}

std::optional<QString> RemotePanel::step(bool forward)
{
    const TripState& trip = m_session.state();
    if (!m_session.steppable()) return kRemoteNotReset;
    if (trip.cleared) return kRemoteDisplayCleared;
    if (!steppedRow(trip.row, trip.loadedRows, forward)) return forward ? kRemoteLastStop : kRemoteFirstStop;
    // As the buttons and hotkeys step.
    forward ? m_session.forward() : m_session.back();
    return std::nullopt;
}

std::optional<QString> RemotePanel::tape(RemoteVerb verb)
{
    if (!state().tape.available) return kRemoteTapeUnavailable;
    if (verb == RemoteVerb::TapeNext) m_session.tapeNext();
    if (verb == RemoteVerb::TapeBack) m_session.tapeBack();
    if (verb == RemoteVerb::TapeStop) m_session.tapeStop();
    return std::nullopt;
}

RemoteState RemotePanel::state() const
{
    const TripState& trip = m_session.state();
    const FareFrame& frame = m_session.frame();
    RemoteState state;
    const bool reset = trip.loadedRows > 0;
    state.route = trip.routeDigits;
    state.section = trip.startSection;
    state.row = reset ? trip.row : 0;
    state.displayCleared = trip.cleared;
    // What the panel shows: a name set again on a cleared panel too.
    state.stopName = frame.name.text;
    const OperatorState& operatorState = m_session.operatorState();
    for (int k = 1; k <= kRemoteSlots; ++k) {
        QString& shown = state.slots[std::size_t(k - 1)];
        if (m_lampTest)
            shown = QString(slotgrid::kSlotPlaces, u'8');
        else if (!frame.cleared)
            shown = shownText(operatorState.slotFormats[std::size_t(k - 1)], frame.slots[std::size_t(k)]);
    }
    state.backlight = RemoteBacklight(std::clamp<int>(operatorState.backlight, 0, 2));
    state.lateNight = operatorState.lateNight;
    state.previewShown = operatorState.previewShown;
    const TapeState& tape = m_session.tape().state();
    state.tape.available = tape.speechAvailable && tape.loaded && !trip.cleared;
    state.tape.index = tape.index;
    state.tape.count = tape.count;
    state.follow = m_follow;
    return state;
}

// A route that cannot be followed is no refusal: the switch is made, and
// the state says why following is unavailable.
std::optional<QString> RemotePanel::switchFollowing(const RemoteCommand& command)
{
    if (!m_following) return kRemoteFollowingAbsent;
    const auto asked = follow::followRequest(command.follow, command.speed);
    if (const auto* fault = std::get_if<QString>(&asked)) return *fault;
    m_following->switchTo(std::get<follow::FollowLaunch>(asked));
    return std::nullopt;
}

void RemotePanel::attachFollowing(follow::Following& following)
{
    m_following = &following;
    const auto show = [this](const follow::FollowStatus& s) {
        m_follow = s.mode == follow::FollowMode::Off
                       ? QString()
                       : QString::fromUtf8(QJsonDocument(follow::toJson(s)).toJson(QJsonDocument::Compact));
        changed();
    };
    connect(&following, &follow::Following::statusChanged, this, show);
    show(following.status());
}

void RemotePanel::raiseWindows()
{
    bringToFront(m_panel);
    // Not made yet, it shows in a moment, in front.
    if (QWidget* control = m_control()) bringToFront(*control);
}

} // namespace q58
