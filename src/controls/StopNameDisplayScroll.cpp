// Scrolling of the stop-name display, driven by a timer of the event loop:
// one pass per millisecond of the clock, each moving the finished canvas,
// and a pause of scrollPause() milliseconds after the name has left on the
// left. Events keep running between passes and during the pause.
#include "controls/StopNameDisplay.h"

#include <algorithm>
#include <climits>

namespace q58 {

namespace {

constexpr int64_t kPassNs = 1'000'000;
// After the thread was held up (a sound played to its end, a modal dialog)
// the name goes on from where it stood rather than racing to catch up.
constexpr int64_t kMaxLagNs = 20 * kPassNs;
// Passes one timer event may perform: the lag above plus the wraps in it.
constexpr int kMaxPassesPerRun = 64;

} // namespace

void StopNameDisplay::setScrollClock(Clock clock)
{
    // An empty clock puts the real one back.
    m_clock = clock ? std::move(clock) : Clock(steadyNowNs);
    m_nextDue = m_clock();
}

void StopNameDisplay::startNameScroll()
{
    redrawName();
    if (m_speed == 0) setSpeed(1);
    m_motion.begin();
    m_scrolling = true;
    // The first pass comes at once, as the name starts to enter.
    m_nextDue = m_clock();
    runDuePasses();
}

void StopNameDisplay::endScroll()
{
    m_timer.stop();
    m_scrolling = false;
    m_canvas->move(0, stopname::kCanvasTop);
    shownChanged();
}

int64_t StopNameDisplay::scrollPass()
{
    const stopname::ScrollMotion::Pass p = m_motion.pass(m_speed, m_canvas->width());
    if (p.left != m_canvas->x()) {
        m_canvas->move(p.left, stopname::kCanvasTop);
        shownChanged();
    }
    if (!p.wrapped) return kPassNs;
    // The window stays blank for the pause; a negative pause means none.
    return int64_t(std::max(m_scrollPause, 0)) * kPassNs;
}

void StopNameDisplay::runDuePasses()
{
    if (!m_scrolling) {
        m_timer.stop();
        return;
    }
    const int64_t now = m_clock();
    if (now - m_nextDue > kMaxLagNs) m_nextDue = now;
    for (int i = 0; i < kMaxPassesPerRun && now >= m_nextDue; ++i)
        m_nextDue += scrollPass();
    scheduleTimer(now);
}

void StopNameDisplay::scheduleTimer(int64_t now)
{
    // Every millisecond while the name moves; one wake-up for the pause.
    const int64_t until = std::max<int64_t>(m_nextDue - now, 0);
    const int ms = int(std::clamp<int64_t>((until + kPassNs - 1) / kPassNs, 1, INT_MAX));
    if (!m_timer.isActive() || m_timer.interval() != ms) m_timer.start(ms);
}

} // namespace q58
