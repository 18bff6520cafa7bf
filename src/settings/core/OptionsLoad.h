#pragma once
// Taking the options of a settings file that was read: item by item in the
// options dialog's order, each checked as the dialog's control would check
// it. The first refused value stops the load; the items before it stay.
#include "settings/core/IniLayout.h"

#include <optional>

namespace q58 {

struct OptionsLoad
{
    Options options;                 // the options with every item taken so far
    std::optional<IniError> refusal; // the value that stopped the load, if one did
    // Items 1..19 were taken: the backlight picture is chosen again then.
    bool panelPicturesTaken = false;
};

// The options of read put over current. Option buttons take the dialog's
// rules: a stored selection selects the button and clears the others of its
// set; a stored clear clears only that button.
OptionsLoad loadOptions(const Options& current, const AppSettings& read);

} // namespace q58
