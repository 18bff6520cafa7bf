#pragma once
// Waits for tests: sleeps are recorded, not slept, and handed to a check
// (so a command can be tried while the lamp test holds the window thread);
// yields run pending events (or nothing, when told so).
#include "platform/Waits.h"

#include <QList>
#include <functional>

namespace q58::test {

class FakeWaits final : public Waits
{
public:
    explicit FakeWaits(bool processEvents = true);
    ~FakeWaits() override;

    void yieldOnce() override;
    void sleepMs(int ms) override;

    QList<int> sleeps;
    int yields = 0;
    std::function<void(int)> onSleep;

private:
    bool m_processEvents;
};

} // namespace q58::test
