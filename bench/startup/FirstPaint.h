#pragma once
// What the start-up yardsticks share: at their first paint they print
// "first-paint-ms N" on stderr, N being the milliseconds since the process
// started (library loading included), and quit.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace q58::bench {

// The kernel's start time of this process against the boot clock: coarse
// (clock ticks), but it counts what happens before main.
inline double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Fields after the name start at 3 (state); the start time is field 22.
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long startTicks = 0;
    fields >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// From the paint event, after drawing: the first call reports and quits.
inline void firstPaintDone(bool& painted)
{
    if (painted) return;
    painted = true;
    std::fprintf(stderr, "first-paint-ms %.1f\n", msSinceProcessStart());
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace q58::bench
