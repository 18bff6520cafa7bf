#pragma once
// The settings file holds its texts in code page 932. A text is kept only
// when its CP932 form reads back as the same text: é has no form at all,
// and 〜 (U+301C) has one that reads back as ～ (U+FF5E).
#include <QString>

namespace q58 {

bool storableInSettings(const QString& text);

} // namespace q58
