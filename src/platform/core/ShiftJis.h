#pragma once
// Code page 932 (Shift-JIS with the Windows extensions) for texts in files and
// byte-wise string functions. The one place where the conversion happens.
#include <QByteArray>
#include <QString>
#include <optional>

namespace q58::sjis {

// The CP932 bytes of text, or nothing when a character has no CP932 form.
std::optional<QByteArray> encode(const QString& text);

// Like encode, but a character without a CP932 form becomes "?", as the
// system's ANSI conversion does.
QByteArray encodeLossy(const QString& text);

// Decodes CP932 bytes. A byte that does not start a character, a lead byte
// with a bad trail byte and a lone lead byte at the end are dropped: the text
// keeps every whole character around them.
QString decode(const QByteArray& bytes);

// True when the byte starts a double-byte character.
constexpr bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace q58::sjis
