#pragma once
// Changes the options in force as the options dialog's OK would, without
// the display taking them (as between two applies).
#include "settings/OptionsStore.h"

#include <utility>

namespace q58::test {

template <typename Edit> void editOptions(OptionsStore& store, Edit&& edit)
{
    Options options = store.options();
    std::forward<Edit>(edit)(options);
    store.set(options);
}

} // namespace q58::test
