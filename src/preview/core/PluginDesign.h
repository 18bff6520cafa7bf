#pragma once
// A ticket design read from a plug-in file: the properties the options page
// lists, the notes, the company names and the items that draw the ticket.
// Parsing is strict and never touches anything but the given bytes.
#include "preview/core/PluginInfo.h"

#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

namespace q58 {

inline constexpr qsizetype kMaxDesignBytes = 256 * 1024;
inline constexpr int kMaxDesignItems = 64;
inline constexpr int kMaxCompanies = 16;
inline constexpr int kMaxNoteLines = 200;
inline constexpr int kMaxLineChars = 1024;

// The values a design declares about itself: the plug-in information
// record (its first, reserved field is not part of a design and stays 0).
using DesignProperties = PluginInfo;

// What a template field stands for; Literal is plain text.
enum class TicketField {
    Literal,
    Stop,
    Date,
    Time,
    Route,
    Ticket,
    Row,
    Company,
    Barcode,
    Year,
    Month,
    Day,
    Hour,
    Minute,
    Second,
};

struct TemplatePart
{
    TicketField field = TicketField::Literal;
    QString literal; // for Literal
    int width = 0;   // zero-padding of a numeric field, 0 for none
};
using TextTemplate = std::vector<TemplatePart>;

enum class Align { Left, Center, Right };
enum class LineStyle { Solid, Dash, Dot };
enum class Symbology { Nw7, Itf, Code39, Code128, Qr };

struct TextItem
{
    QRect box;
    QString face;
    int sizePt = 10;
    bool bold = false;
    Align align = Align::Left;
    uint32_t colour = 0x000000; // 0xRRGGBB
    TextTemplate text;
};

struct LineItem
{
    QPoint from;
    QPoint to;
    int width = 1;
    LineStyle style = LineStyle::Solid;
    uint32_t colour = 0x000000;
};

struct BoxItem
{
    QRect box;
    int border = 1;
    int radius = 0;
    uint32_t colour = 0x000000;
    bool filled = false;
    uint32_t fill = 0xFFFFFF;
};

struct BarcodeItem
{
    QRect box;
    Symbology symbology = Symbology::Nw7;
    int rotate = 0; // 0, 90, 180 or 270 degrees clockwise
};

using DesignItem = std::variant<TextItem, LineItem, BoxItem, BarcodeItem>;

struct PluginDesign
{
    DesignProperties properties;
    QString notes;
    QStringList companies;
    std::vector<DesignItem> items; // drawn in file order
};

enum class DesignFault {
    NotADesign,
    Oversize,
    Encoding,
    Syntax,
    UnknownSection,
    DuplicateSection,
    UnknownKey,
    DuplicateKey,
    BadNumber,
    BadValue,
    OutOfRange,
    MissingKey,
    TooMany,
    Inconsistent,
};

struct DesignError
{
    int line = 0; // 1-based; 0 when the fault belongs to the whole file
    DesignFault fault = DesignFault::NotADesign;
    QString reason;
};

using DesignOrError = std::variant<PluginDesign, DesignError>;

DesignOrError parsePluginDesign(QByteArrayView bytes);

// The name a field is written with between braces ("stop", "ticket", ...).
QString fieldName(TicketField field);

} // namespace q58
