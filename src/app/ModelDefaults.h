#pragma once
// The model's own start-up steps: the fare slots' start value and the
// model's default options and panel picture.
#include <cstdint>

namespace q58 {

// Every fare slot 1..40 shows 0.
void ClearFareDigits();

// The model's defaults into the options dialog (created hidden here), the
// built-in panel picture into the panel, then the options applied.
void ApplyModelDefaults();

} // namespace q58
