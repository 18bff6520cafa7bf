#pragma once
// The model's own start-up steps: the fare slots' start value and the
// model's default options and panel picture.
namespace q58 {

class FarePanel;
class OptionsStore;

// Every fare slot 1..40 shows 0.
void ClearFareDigits(FarePanel& panel);

// The model's default options into the store, the built-in panel picture
// into the panel, then the options applied.
void ApplyModelDefaults(FarePanel& panel, OptionsStore& store);

} // namespace q58
