/*
 * Plays the emulator's part in memory: run() records the command, then answers with a refusal,
 * changes one field, or hands over to reset() or step(), which end in show() when they succeed. A
 * frame is signalled before done is called, so a listener hears of the new state ahead of the
 * answer. Until the first reset the row is 0, where stepping and clearing the display are refused.
 */
#include "FakeTarget.h"

#include <QTimer>

namespace q58 {

void FakeTarget::run(const RemoteCommand& command, Done done)
{
    received.append(command);
    switch (command.verb) {
    case RemoteVerb::Reset:
        return reset(command, std::move(done));
    case RemoteVerb::Forward:
        return step(1, done);
    case RemoteVerb::Back:
        return step(-1, done);
    case RemoteVerb::DisplayClear:
        if (m_state.row == 0) return done(kNotReset);
        m_state.displayCleared = command.on;
        break;
    case RemoteVerb::Backlight:
        m_state.backlight = command.backlight;
        break;
    case RemoteVerb::LateNight:
        m_state.lateNight = command.on;
        break;
    case RemoteVerb::TapeNext:
    case RemoteVerb::TapeBack:
    case RemoteVerb::TapeStop:
        return done(kTapeOff);
    case RemoteVerb::Preview:
        m_state.previewShown = command.on;
        break;
    case RemoteVerb::Follow:
        // Following, as a route without a geo file shows it, with the
        // speed it was given.
        m_state.follow = command.follow == QLatin1String("off")
                             ? QString()
                             : QStringLiteral(R"({"mode":"%1","speed":%2,"state":"unavailable"})")
                                   .arg(command.follow.section(QStringLiteral("://"), 0, 0))
                                   .arg(command.speed);
        break;
    }
    Q_EMIT frameChanged();
    done(std::nullopt);
}

void FakeTarget::reset(const RemoteCommand& command, Done done)
{
    if (command.route != 12) return done(kNoRoute);
    // Sections up to 4 pass; 5 is refused here, although step() can go on to row 5.
    if (command.section >= kStops) return done(kSectionTooLarge);
    // Row keeps its old value until the timer fires, so a step counts from the new row only after
    // done.
    m_state.route = QString::number(command.route);
    m_state.section = command.section;
    m_state.stopName = QStringLiteral("系統選別中");
    m_state.slots.fill(QStringLiteral("888"));
    Q_EMIT frameChanged();
    // With this as its context the timer dies with the target, so the lambda cannot run on a
    // deleted one; done then goes uncalled.
    QTimer::singleShot(lampTestMs, this, [this, section = command.section, done = std::move(done)] {
        show(section);
        done(std::nullopt);
    });
}

void FakeTarget::step(int by, const Done& done)
{
    if (m_state.row == 0) return done(kNotReset);
    const int row = m_state.row + by;
    if (row < 1 || row > kStops) return done(kAtEnd);
    show(row);
    done(std::nullopt);
}

// Row r: "停留所r", fares 100 + 10 k in slots 1..r, the rest blank.
void FakeTarget::show(int row)
{
    m_state.row = row;
    m_state.stopName = QStringLiteral("停留所%1").arg(row);
    for (int k = 0; k < kRemoteSlots; ++k)
        m_state.slots[std::size_t(k)] = k < row ? QString::number(100 + 10 * (k + 1)) : QString();
    Q_EMIT frameChanged();
}

} // namespace q58
