#pragma once
// The model's own start-up step: its default options and panel picture.
namespace q58 {

class FarePanel;
class OptionsStore;

// The model's default options into the store, the built-in panel picture
// into the panel, then the options applied.
void applyModelDefaults(FarePanel& panel, OptionsStore& store);

} // namespace q58
