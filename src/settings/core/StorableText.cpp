/*
 * Tests a text by encoding it and decoding the bytes; a failed encoding gives false.
 */
#include "settings/core/StorableText.h"

#include "platform/core/ShiftJis.h"

namespace q58 {

bool storableInSettings(const QString& text)
{
    const std::optional<QByteArray> bytes = sjis::encode(text);
    return bytes && sjis::decode(*bytes) == text;
}

} // namespace q58
