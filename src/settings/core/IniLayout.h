#pragma once
// The byte layout of the settings file: 77 items one after another, integers
// little-endian, texts as a 16-bit byte count and that many CP932 bytes.
// Pure functions over bytes; file access is in IniFile.h.
#include "settings/core/IniRecords.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace q58 {

inline constexpr int kIniItemCount = 77;
// Fixed items plus the 17 text counts: the size of a file whose texts are
// all empty.
inline constexpr qsizetype kIniMinimumSize = 488;
// The largest file the layout can describe (17 texts of 65535 bytes).
inline constexpr qsizetype kIniMaximumSize = kIniMinimumSize + 17 * qsizetype(0xFFFF);

enum class IniKind : quint8 {
    Text, // u16 count + bytes
    I16,
    I32,
    Colours,    // 17 x i32
    SlotCount,  // i16, written as 40, ignored when read
    SlotFormats // 40 x (Shift, ZeroMode, FillZero) as i16
};

// What the item's control accepts when the value is set back into it.
enum class IniAccepts : quint8 {
    Any,   // texts, option buttons (non-zero selects), positions, tables
    Range, // min..max: check boxes, list positions, scroll bars
    Colour // 0x000000..0xFFFFFF
};

struct IniItem
{
    int number; // 1..77, file order
    IniKind kind;
    const char* source; // the control or value it is copied from
    IniAccepts accepts;
    qint32 min; // min..max for Range
    qint32 max;
};

// The item with that number (1..77).
const IniItem& iniItem(int number);

using IniField = std::variant<QString*, qint16*, qint32*, CustomColourTable*, SlotFormatTable*>;
using IniConstField = std::variant<const QString*, const qint16*, const qint32*, const CustomColourTable*,
                                   const SlotFormatTable*>;
// The field of settings that holds item number.
IniField iniField(AppSettings& settings, int number);
IniConstField iniField(const AppSettings& settings, int number);

// An error as the settings procedures report it: the platform error number
// and its description.
struct IniError
{
    int number = 0;
    QString description;
    friend bool operator==(const IniError&, const IniError&) = default;
};

// Error numbers used by the settings file.
namespace iniErr {
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53; // the silent case of the load
inline constexpr int DeviceIo = 57;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
} // namespace iniErr

// The error number's description as the message shows it.
QString iniErrorDescription(int number);
IniError makeIniError(int number);

// "エラー Code:" number CR LF "内容:" description.
QString iniErrorMessage(int number, const QString& description);
inline QString iniErrorMessage(const IniError& e)
{
    return iniErrorMessage(e.number, e.description);
}

// The refusal of item number's control for the value in settings, or
// nothing when the control takes it. The load sets its controls in its own
// order and stops at the first refusal.
std::optional<IniError> checkItem(const AppSettings& settings, int number);
// The first item in file order whose value a control refuses, or 0.
int firstRefusedItem(const AppSettings& settings);

// The settings a first start without a settings file would save at quit:
// the record defaults, the fixed date of the day the options dialog was
// created and the control panel's start-up position (1/1440 inch).
AppSettings firstStartSettings(const QDate& optionsCreated, qint32 ctlLeft, qint32 ctlTop);

enum class IniReadStop : quint8 {
    Complete, // all 77 items read (trailing bytes, if any, are ignored)
    Truncated // the bytes ended inside item itemsRead + 1
};

struct IniReadResult
{
    // The base given to the reader with every value read from the bytes put
    // over it, so applying it whole applies exactly what the file held.
    AppSettings settings;
    IniReadStop stop = IniReadStop::Complete;
    int itemsRead = 0;       // items 1..itemsRead were read whole
    int partialValues = 0;   // whole values of the next item read (colours, slot fields)
    qsizetype bytesUsed = 0; // bytes consumed by whole values
    bool wasRead(int number) const { return number >= 1 && number <= itemsRead; }
};

// Reads the 77 items from bytes over base. Never fails: the bytes stop the
// read where they end. Texts are decoded from CP932.
IniReadResult readSettings(const QByteArray& bytes, const AppSettings& base);

// The file bytes of settings. Texts are encoded to CP932 ("?" for a
// character without a CP932 form) and cut to the 65535 bytes a count can
// say, at a character boundary. The slot count is always written as 40.
QByteArray writeSettings(const AppSettings& settings);

} // namespace q58
