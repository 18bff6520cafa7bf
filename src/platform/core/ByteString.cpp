/*
 * Measures and cuts text by its encoded bytes, not its characters.
 */
#include "platform/core/ByteString.h"

#include "platform/core/ShiftJis.h"

namespace q58 {

int32_t LenB_ASCII(const QString& text)
{
    return int32_t(sjis::encodeLossy(text).size());
}

// From 4 bytes, start 3 and length 10 give offset 2 and count 2, the last two bytes.
QByteArray midBytes(const QByteArray& bytes, int32_t start, int32_t length)
{
    if (start < 1 || length <= 0 || start > bytes.size()) return {};
    const qsizetype from = start - 1;
    const qsizetype count = std::min<qsizetype>(length, bytes.size() - from);
    return bytes.mid(from, count);
}

QString MidB_ASCII(const QString& text, int32_t start, int32_t length)
{
    return sjis::decode(midBytes(sjis::encodeLossy(text), start, length));
}

} // namespace q58
