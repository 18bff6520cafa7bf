/*
 * Keeps commands from nesting by a flag that a Scope holds raised for its lifetime, and drops the
 * operator input still queued when a command ends. The Scope's destructor yields to the event loop
 * under an application-wide event filter, then lowers the flag, then calls the ended callback.
 */
#include "trip/CommandGate.h"

#include "platform/Waits.h"

#include <QCoreApplication>
#include <QEvent>

namespace q58 {
namespace {

// Swallows the operator's input on its way to any window or widget.
class InputSink final : public QObject
{
public:
    InputSink() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputSink() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputSink(const InputSink&) = delete;
    InputSink& operator=(const InputSink&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void yieldDroppingInput()
{
    if (!QCoreApplication::instance()) return yieldToEventLoop();
    const InputSink sink;
    yieldToEventLoop();
}

CommandGate::Scope::Scope(CommandGate& gate) : m_gate(gate)
{
    m_gate.m_running = true;
}

CommandGate::Scope::~Scope()
{
    // The flag is still up during this yield, so a command started by a timer or queued call finds
    // running() true. The callback comes after the flag is down and may start the next command.
    yieldDroppingInput();
    m_gate.m_running = false;
    if (m_gate.m_ended) m_gate.m_ended();
}

} // namespace q58
