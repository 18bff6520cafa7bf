#pragma once
// Yielding to the event loop and blocking sleeps, injectable so that tests
// neither wait nor depend on timing.
namespace q58 {

class Waits
{
public:
    virtual ~Waits() = default;
    // Runs pending events once, as a yield of the window thread.
    virtual void yieldOnce() = 0;
    // Blocks the window thread without handling events.
    virtual void sleepMs(int ms) = 0;
};

Waits& waits();
// Installs a waits object (not owned); nullptr restores the real ones.
void setWaits(Waits* w);

inline void yieldToEventLoop()
{
    waits().yieldOnce();
}
inline void blockingSleepMs(int ms)
{
    waits().sleepMs(ms);
}

} // namespace q58
