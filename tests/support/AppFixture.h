#pragma once
// The program's windows for one test: made when the fixture is, torn down
// in order when it ends, so that each test starts from a program that has
// never run. start() and quit() run the program's own start-up and quit.
#include "EditOptions.h"
#include "app/Startup.h"
#include "app/Windows.h"

#include <optional>
#include <utility>

namespace q58 {
class ControlPanel;
class FarePanel;
class OptionsDialog;
} // namespace q58

namespace q58::test {

class AppFixture
{
public:
    AppFixture() = default;
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;
    ~AppFixture() { win::destroyAll(); }

    FarePanel& farePanel() { return win::farePanel(); }
    ControlPanel& controlPanel() { return win::controlPanel(); }
    OptionsDialog& optionsDialog() { return win::optionsDialog(); }
    OptionsStore& options() { return win::options(); }
    bool hasOptionsDialog() const { return win::hasOptionsDialog(); }

    // The start-up as a run of the program does it: both windows shown and
    // placed, the settings file loaded.
    void start() { Form1_Load(); }
    // The quit after the operator said yes: the settings file written.
    void quit() { QuitApplication(); }

    // Changes the options in force as the options dialog's OK would,
    // without the display taking them.
    template <typename Edit> void editOptions(Edit&& edit)
    {
        test::editOptions(options(), std::forward<Edit>(edit));
    }
};

} // namespace q58::test
