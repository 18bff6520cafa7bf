#include "platform/core/Kana.h"

namespace q58::kana {

QString toKatakana(QString text)
{
    // The katakana block repeats the hiragana one 0x60 code points higher.
    constexpr char16_t kOffset = 0x60;
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) c = QChar(char16_t(u + kOffset));
    }
    return text;
}

} // namespace q58::kana
