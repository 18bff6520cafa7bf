#pragma once
// The trip the remote and web benchmarks drive: route 12 of 45 stops on the
// real windows, reset at section 1, with waits that never sleep and no
// speech.
#include "StepRoute.h"
#include "app/AppWindows.h"
#include "app/ControlPanel.h"
#include "platform/AppPaths.h"
#include "platform/Waits.h"
#include "settings/OptionsStore.h"
#include "sound/SpeechEngine.h"
#include "trip/TripSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace q58::bench {

class NoSleep final : public Waits
{
public:
    void yieldOnce() override { QCoreApplication::processEvents(); }
    void sleepMs(int) override {}
};

// Route 12 of 45 stops, reset at section 1, on the real windows.
class Trip
{
public:
    explicit Trip(const QString& namePrefix = {})
    {
        if (!writeStepRoute(m_dir.path(), namePrefix)) return;

        setWaits(&m_waits);
        setExeOverride(m_dir.path(), QStringLiteral("Q58"));
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        m_windows = std::make_unique<q58::AppWindows>();
        m_windows->start();
        ControlPanel& ctl = m_windows->controlPanel();
        Options options = m_windows->options().options();
        options.folders.fares = m_dir.path();
        m_windows->options().set(options);
        m_windows->trip().setRouteEntry({QStringLiteral("12"), QStringLiteral("1")});
        ctl.resetClicked(1);
        m_ready = true;
    }
    ~Trip()
    {
        m_windows.reset();
        setWaits(nullptr);
    }
    Trip(const Trip&) = delete;
    Trip& operator=(const Trip&) = delete;
    bool ready() const { return m_ready; }
    AppWindows& windows() const { return *m_windows; }

private:
    QTemporaryDir m_dir;
    NoSleep m_waits;
    std::unique_ptr<AppWindows> m_windows;
    bool m_ready = false;
};

} // namespace q58::bench
