#pragma once
// Readers for the values of a ticket design file, one per kind of value.
// Each gives the fault when the text is not acceptable.
#include "preview/core/PluginDesign.h"

#include <QLatin1StringView>
#include <initializer_list>
#include <optional>

namespace q58::design {

inline constexpr int kMaxCoordinate = 1024;
inline constexpr int kMaxTemplateChars = 256;

struct ValueFault
{
    DesignFault fault;
    QString reason;
};
using Checked = std::optional<ValueFault>; // empty: the value was read

// A decimal whole number of at most nine digits, optionally negative.
Checked readInteger(const QString& text, QLatin1StringView what, int min, int max, int& out);
Checked readFlag(const QString& text, QLatin1StringView what, bool& out);
// "x y w h", coordinates 0..1024, at least 1 x 1.
Checked readRect(const QString& text, QRect& out);
// "x y"
Checked readPoint(const QString& text, QPoint& out);
// A font family name, 1..64 characters.
Checked readFace(const QString& text, QString& out);
// "#RRGGBB"
Checked readColour(const QString& text, uint32_t& out);
// One of names; out is its position.
Checked readChoice(const QString& text, QLatin1StringView what, std::initializer_list<const char*> names,
                   int& out);
// Literal text with {field} and {field:width}; {{ and }} stand for braces.
Checked readTemplate(const QString& text, TextTemplate& out, bool& usesBarcode);

} // namespace q58::design
