/*
 * Installs itself as the waits in force when made and clears them when destroyed, without bringing
 * back an earlier fake.
 */
#include "FakeWaits.h"

#include <QCoreApplication>

namespace q58::test {

FakeWaits::FakeWaits(bool processEvents) : m_processEvents(processEvents)
{
    setWaits(this);
}
FakeWaits::~FakeWaits()
{
    setWaits(nullptr);
}

void FakeWaits::yieldOnce()
{
    ++yields;
    if (m_processEvents) QCoreApplication::processEvents();
}

void FakeWaits::sleepMs(int ms)
{
    sleeps.append(ms);
    if (onSleep) onSleep(ms);
}

} // namespace q58::test
