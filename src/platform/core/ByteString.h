#pragma once
// Byte-wise string functions over a text's CP932 form, as the stop-name
// display cuts names into two-byte cells.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace q58 {

// Number of bytes of the text's CP932 form.
int32_t LenB_ASCII(const QString& text);

// Bytes start .. start + length - 1 (1-based) of the CP932 form, as text.
// Fewer bytes come back when fewer remain, nothing when start lies past the
// end. Bytes that no longer form a character (half of a double-byte
// character) are dropped by the decoding.
QString MidB_ASCII(const QString& text, int32_t start, int32_t length);

// The same cut on bytes, for callers that keep the CP932 form.
QByteArray midBytes(const QByteArray& bytes, int32_t start, int32_t length);

} // namespace q58
