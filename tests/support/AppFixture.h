#pragma once
// The program's windows for one test, made in the program's order when the
// fixture is and torn down in the reverse when it ends, so that each test
// starts from a program that has never run. start() and quit() run the
// program's own start-up and quit; a quit ends nothing but is counted.
#include "EditOptions.h"
#include "app/AppWindows.h"

#include <optional>
#include <utility>

namespace q58::test {

class AppFixture
{
public:
    AppFixture()
    {
        m_windows.setEndProcess([this] { ++ends; });
    }
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    AppWindows& windows() { return m_windows; }
    FarePanel& farePanel() { return m_windows.farePanel(); }
    ControlPanel& controlPanel() { return m_windows.controlPanel(); }
    OptionsDialog& optionsDialog() { return m_windows.optionsDialog(); }
    OptionsStore& options() { return m_windows.options(); }
    TripSession& trip() { return m_windows.trip(); }
    bool hasOptionsDialog() const { return m_windows.hasOptionsDialog(); }

    // The start-up as a run of the program does it: both windows shown and
    // placed, the settings file loaded.
    void start() { m_windows.start(); }
    // The quit after the operator said yes: the settings file written.
    void quit() { m_windows.quit(); }

    // Changes the options in force as the options dialog's OK would,
    // without the display taking them.
    template <typename Edit> void editOptions(Edit&& edit)
    {
        test::editOptions(options(), std::forward<Edit>(edit));
    }

    // How often the process would have ended.
    int ends = 0;

private:
    AppWindows m_windows;
};

} // namespace q58::test
