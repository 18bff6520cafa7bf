/*
 * Supplies event-loop yields and thread sleeps through a replaceable object, g_current, which is
 * never null.
 */
#include "platform/Waits.h"

#include <QCoreApplication>
#include <QThread>

namespace q58 {
namespace {

class RealWaits final : public Waits
{
public:
    void yieldOnce() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void sleepMs(int ms) override
    {
        // Zero or less only offers the processor to other threads, which also keeps negatives out
        // of the ulong cast.
        if (ms <= 0)
            QThread::yieldCurrentThread();
        else
            QThread::msleep(ulong(ms));
    }
};

RealWaits g_real;
Waits* g_current = &g_real;

} // namespace

Waits& waits()
{
    return *g_current;
}
void setWaits(Waits* w)
{
    g_current = w ? w : &g_real;
}

} // namespace q58
