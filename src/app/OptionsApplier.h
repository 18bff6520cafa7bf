#pragma once
// The display taking the options: the fare panel's labels, digits, stop
// name and the backlight picture of the state the control panel is in.
namespace q58 {

class ControlPanel;
class FarePanel;
struct Options; // settings/core/Options.h

class OptionsApplier
{
public:
    // Both windows outlive the applier.
    OptionsApplier(FarePanel& panel, ControlPanel& controlPanel)
        : m_panel(panel), m_controlPanel(controlPanel)
    {
    }

    void apply(const Options& options) const;

private:
    FarePanel& m_panel;
    ControlPanel& m_controlPanel;
};

} // namespace q58
