#pragma once
// Waits for tests: sleeps are recorded, not slept; yields run pending events
// (or nothing, when told so).
#include "platform/Waits.h"

#include <QList>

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

private:
    bool m_processEvents;
};

} // namespace q58::test
