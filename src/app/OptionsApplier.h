#pragma once
// The display taking the options: the fare panel's labels, digits, stop
// name, and the backlight of the state the operator chose decided again.
namespace q58 {

class FarePanel;
class TripSession;
struct Options; // settings/core/Options.h

class OptionsApplier
{
public:
    // Both outlive the applier.
    OptionsApplier(FarePanel& panel, TripSession& trip) : m_panel(panel), m_trip(trip) {}

    void apply(const Options& options) const;

private:
    FarePanel& m_panel;
    TripSession& m_trip;
};

} // namespace q58
