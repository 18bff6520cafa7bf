#pragma once
// The operator's commands that move the trip (steps, resets, display clear,
// the tape) run one at a time, never one inside another: a command that
// comes while another still runs is dropped. Input that reached the queue
// while a command held the window thread (the lamp test, a sound played to
// its end) is dropped too when the command ends: the operator saw no answer
// to it, and carried out later it would step the trip past where it stands.
#include <QObject>
#include <functional>

namespace q58 {

class CommandGate
{
public:
    // ended runs after each command, once it no longer runs.
    explicit CommandGate(std::function<void()> ended = {}) : m_ended(std::move(ended)) {}

    bool running() const { return m_running; }

    // One command, from construction to destruction. Check running() first.
    class Scope
    {
    public:
        explicit Scope(CommandGate& gate);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CommandGate& m_gate;
    };

private:
    std::function<void()> m_ended;
    bool m_running = false;
};

// Yields once to the event loop (painting, timers, queued calls) while the
// operator's mouse and key input pending meanwhile is dropped.
void yieldDroppingInput();

} // namespace q58
