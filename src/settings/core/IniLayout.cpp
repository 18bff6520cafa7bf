/*
 * Defines the settings file as a fixed run of binary items without names or separators, so an item
 * is known only by its position. The table kItems ties each number to a description and to a
 * member of AppSettings; readSettings and writeSettings walk it in the same order. readItem and
 * writeItem choose the encoding from the member's C++ type. Adding, removing or moving a row, or
 * changing a member's type, shifts what follows it in existing files. Values are not checked while
 * reading; checkItem and firstRefusedItem do that as a separate step.
 */
#include "settings/core/IniLayout.h"

#include "platform/core/ShiftJis.h"

#include <QtEndian>
#include <type_traits>

namespace q58 {
namespace {

using A = IniAccepts;
using K = IniKind;

// One row of the table. The number in item has to be the row's index plus one, since iniItem and
// iniField index by number and never search.
struct ItemRow
{
    IniItem item;
    IniField (*field)(AppSettings&);
};

// The lambda captures nothing, so the unary + turns it into the plain function pointer that
// ItemRow holds. The address it returns selects the IniField alternative for the member's type.
#define Q58_FIELD(expr) +[](AppSettings& s) -> IniField { return &s.expr; }

// One row per item, in file order.
const ItemRow kItems[kIniItemCount] = {
    {{1, K::Text, "Text2(0)", A::Any, 0, 0}, Q58_FIELD(options.folders.fares)},
    {{2, K::Text, "Text2(1)", A::Any, 0, 0}, Q58_FIELD(options.folders.announcements)},
    {{3, K::I16, "Check1", A::Range, 0, 1}, Q58_FIELD(options.ticketLabels.shown)},
    {{4, K::I32, "Command5(0)", A::Colour, 0, 0}, Q58_FIELD(options.ticketLabels.colourByBacklight[0])},
    {{5, K::I32, "Command5(1)", A::Colour, 0, 0}, Q58_FIELD(options.ticketLabels.colourByBacklight[1])},
    {{6, K::I32, "Command5(2)", A::Colour, 0, 0}, Q58_FIELD(options.ticketLabels.colourByBacklight[2])},
    {{7, K::I16, "Combo2", A::Range, -1, 11}, Q58_FIELD(options.ticketLabels.scheme)},
    {{8, K::I16, "Check2", A::Range, 0, 1}, Q58_FIELD(options.ticketLabels.leadingZero)},
    {{9, K::I16, "Option3(0)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.mode.first)},
    {{10, K::I16, "Option3(1)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.mode.second)},
    {{11, K::I16, "Option3(7)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[0].first)},
    {{12, K::I16, "Option3(6)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[0].second)},
    {{13, K::I16, "Option3(3)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[1].first)},
    {{14, K::I16, "Option3(2)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[1].second)},
    {{15, K::I16, "Option3(4)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[2].first)},
    {{16, K::I16, "Option3(5)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.byBacklight[2].second)},
    {{17, K::Text, "txtSelectPanel(0)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.userFiles[0])},
    {{18, K::Text, "txtSelectPanel(1)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.userFiles[1])},
    {{19, K::Text, "txtSelectPanel(2)", A::Any, 0, 0}, Q58_FIELD(options.panelPictures.userFiles[2])},
    {{20, K::I32, "Command8(0)", A::Colour, 0, 0}, Q58_FIELD(options.digitColours.back)},
    {{21, K::I32, "Command8(1)", A::Colour, 0, 0}, Q58_FIELD(options.digitColours.unlit)},
    {{22, K::I32, "Command8(2)", A::Colour, 0, 0}, Q58_FIELD(options.digitColours.lit)},
    {{23, K::I16, "Check3(0)", A::Range, 0, 1}, Q58_FIELD(options.infoDigits.stopPosition.shown)},
    {{24, K::I16, "Combo4(0)", A::Range, -1, 39}, Q58_FIELD(options.infoDigits.stopPosition.slot)},
    {{25, K::I16, "Check3(4)", A::Range, 0, 1}, Q58_FIELD(options.infoDigits.countFromZero)},
    {{26, K::I16, "Check3(1)", A::Range, 0, 1}, Q58_FIELD(options.infoDigits.ticketNumber.shown)},
    {{27, K::I16, "Combo4(1)", A::Range, -1, 39}, Q58_FIELD(options.infoDigits.ticketNumber.slot)},
    {{28, K::I16, "Check3(2)", A::Range, 0, 1}, Q58_FIELD(options.infoDigits.routeNumber.shown)},
    {{29, K::I16, "Combo4(2)", A::Range, -1, 39}, Q58_FIELD(options.infoDigits.routeNumber.slot)},
    {{30, K::I16, "Check3(3)", A::Range, 0, 1}, Q58_FIELD(options.infoDigits.dataColumn.shown)},
    {{31, K::I16, "Combo4(4)", A::Range, -1, 149}, Q58_FIELD(options.infoDigits.column)},
    {{32, K::I16, "Combo4(3)", A::Range, -1, 39}, Q58_FIELD(options.infoDigits.dataColumn.slot)},
    {{33, K::I32, "Command9(0)", A::Colour, 0, 0}, Q58_FIELD(options.stopName.back)},
    {{34, K::I32, "Command9(1)", A::Colour, 0, 0}, Q58_FIELD(options.stopName.dots)},
    {{35, K::I16, "Combo3", A::Range, -1, 4}, Q58_FIELD(options.stopName.font)},
    {{36, K::I16, "Check4", A::Range, 0, 1}, Q58_FIELD(options.stopName.bold)},
    {{37, K::I16, "Combo6", A::Range, -1, 2}, Q58_FIELD(options.stopName.prefixMode)},
    {{38, K::I32, "Command9(2)", A::Colour, 0, 0}, Q58_FIELD(options.stopName.prefixColour)},
    {{39, K::I16, "Combo5", A::Range, -1, 3}, Q58_FIELD(options.stopName.prefixFont)},
    {{40, K::I16, "Check5", A::Range, 0, 1}, Q58_FIELD(options.stopName.prefixBold)},
    {{41, K::Text, "txtSelectSound(0)", A::Any, 0, 0}, Q58_FIELD(options.sounds.routeSet)},
    {{42, K::Text, "txtSelectSound(1)", A::Any, 0, 0}, Q58_FIELD(options.sounds.reset)},
    {{43, K::I16, "Option2(0)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepChoice.first)},
    {{44, K::I16, "Option2(1)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepChoice.second)},
    {{45, K::I16, "Option6(0)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepPlay.first)},
    {{46, K::I16, "Option6(1)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepPlay.second)},
    {{47, K::Text, "txtSelectSound(7)", A::Any, 0, 0}, Q58_FIELD(options.sounds.step)},
    {{48, K::I16, "Combo1", A::Range, -1, 149}, Q58_FIELD(options.sounds.stepColumn)},
    {{49, K::Text, "txtSelectSound(8)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepByColumnValue[0])},
    {{50, K::Text, "txtSelectSound(9)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepByColumnValue[1])},
    {{51, K::Text, "txtSelectSound(10)", A::Any, 0, 0}, Q58_FIELD(options.sounds.stepByColumnValue[2])},
    {{52, K::I16, "Option2(2)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preChoice.first)},
    {{53, K::I16, "Option2(3)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preChoice.second)},
    {{54, K::I16, "Option7(0)", A::Any, 0, 0}, Q58_FIELD(options.sounds.prePlay.first)},
    {{55, K::I16, "Option7(1)", A::Any, 0, 0}, Q58_FIELD(options.sounds.prePlay.second)},
    {{56, K::Text, "txtSelectSound(3)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preAnnouncement)},
    {{57, K::Text, "txtSelectSound(4)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preByFlag[0])},
    {{58, K::Text, "txtSelectSound(5)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preByFlag[1])},
    {{59, K::Text, "txtSelectSound(6)", A::Any, 0, 0}, Q58_FIELD(options.sounds.preByFlag[2])},
    {{60, K::I16, "chkUseSeiriPrev", A::Range, 0, 1}, Q58_FIELD(options.preview.enabled)},
    {{61, K::Text, "txtSeiriPlgDir", A::Any, 0, 0}, Q58_FIELD(options.preview.plugin)},
    {{62, K::I16, "Option4(0)", A::Any, 0, 0}, Q58_FIELD(options.preview.date.eachDrawing)},
    {{63, K::I16, "Option4(1)", A::Any, 0, 0}, Q58_FIELD(options.preview.date.atRouteSet)},
    {{64, K::I16, "Option4(2)", A::Any, 0, 0}, Q58_FIELD(options.preview.date.fixed)},
    {{65, K::Text, "Label10", A::Any, 0, 0}, Q58_FIELD(options.preview.fixedDate)},
    // EntryPanel is a plain value: a panel switch to another index does nothing.
    {{66, K::I16, "frmCtl.EntryPanel", A::Any, 0, 0}, Q58_FIELD(controlPanel.entryPanel)},
    {{67, K::I32, "frmCtl.HScroll1(0)", A::Range, 1, 2000}, Q58_FIELD(controlPanel.scrollSpeedAndPause[0])},
    {{68, K::I32, "frmCtl.HScroll1(1)", A::Range, 0, 3000}, Q58_FIELD(controlPanel.scrollSpeedAndPause[1])},
    {{69, K::I16, "frmCtl.Check2", A::Range, 0, 1}, Q58_FIELD(controlPanel.lateNight)},
    {{70, K::I16, "frmCtl.Check4", A::Range, 0, 1}, Q58_FIELD(controlPanel.previewShown)},
    {{71, K::I32, "frmCtl.Left", A::Any, 0, 0}, Q58_FIELD(controlPanel.left)},
    {{72, K::I32, "frmCtl.Top", A::Any, 0, 0}, Q58_FIELD(controlPanel.top)},
    {{73, K::I32, "Form1.Left", A::Any, 0, 0}, Q58_FIELD(farePanel.left)},
    {{74, K::I32, "Form1.Top", A::Any, 0, 0}, Q58_FIELD(farePanel.top)},
    {{75, K::Colours, "CustColors", A::Any, 0, 0}, Q58_FIELD(customColours)},
    {{76, K::SlotCount, "slot count", A::Any, 0, 0}, Q58_FIELD(slotCount)},
    {{77, K::SlotFormats, "Degit(1..40)", A::Any, 0, 0}, Q58_FIELD(slotFormats)},
};

#undef Q58_FIELD

// Consumes whole little-endian values from the front of the bytes; a value
// that does not fit in what is left is not consumed.
class Cursor
{
public:
    // Keeps a reference and not a copy, so the byte array has to outlive the cursor.
    explicit Cursor(const QByteArray& bytes) : m_bytes(bytes) {}

    qsizetype position() const { return m_pos; }

    template <typename T> bool read(T& out)
    {
        // Checked before the bytes are touched. On failure neither out nor the position changes,
        // so a field keeps the value it had.
        if (left() < qsizetype(sizeof(T))) return false;
        out = qFromLittleEndian<T>(m_bytes.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return true;
    }

    // A text is a 16-bit byte count followed by that many CP932 bytes: a count of 5 moves the
    // position by 7. The count is in bytes, so double-byte characters take two of it.
    bool readText(QString& out)
    {
        if (left() < 2) return false;
        const qsizetype n = qFromLittleEndian<quint16>(m_bytes.constData() + m_pos);
        // If the text is cut short, its count is not consumed either, and the position stays at
        // the start of the item.
        if (left() - 2 < n) return false;
        out = sjis::decode(m_bytes.mid(m_pos + 2, n));
        m_pos += 2 + n;
        return true;
    }

private:
    // The type is signed, and reads advance only after checking against it, so it does not fall
    // below 0.
    qsizetype left() const { return m_bytes.size() - m_pos; }
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

// The byte order is fixed whatever the machine: 300 as a quint16 is written as 2C 01.
template <typename T> void put(QByteArray& out, T value)
{
    char buf[sizeof(T)];
    qToLittleEndian<T>(value, buf);
    out.append(buf, qsizetype(sizeof(T)));
}

// The CP932 form of text, no longer than a 16-bit count can say; a cut
// never splits a double-byte character.
QByteArray textBytes(const QString& text)
{
    QByteArray bytes = sjis::encodeLossy(text);
    if (bytes.size() <= 0xFFFF) return bytes;
    qsizetype end = 0;
    // The walk has to start at the front, because a trailing byte can have the same value as a
    // lead byte; looking at the bytes near the limit alone would not tell where a character
    // begins.
    while (end < bytes.size()) {
        // A lead byte with nothing after it counts as one byte, so end cannot run past the array.
        const qsizetype step = sjis::isLeadByte(uchar(bytes[end])) && end + 1 < bytes.size() ? 2 : 1;
        // With 65534 bytes taken and a double-byte character next, the sum would be 65536, so the
        // text ends at 65534, one byte under the limit.
        if (end + step > 0xFFFF) break;
        end += step;
    }
    bytes.truncate(end);
    return bytes;
}

// Reads one item into field. Returns the number of whole values of the item
// read when it was cut short, or -1 when it was read whole.
int readItem(Cursor& in, IniField field)
{
    // The branch is chosen at compile time from the type of the member pointed to, not from the
    // item's kind; the slot count is therefore read like any other 16-bit number.
    return std::visit(
        [&in](auto* f) -> int {
            using T = std::remove_pointer_t<decltype(f)>;
            if constexpr (std::is_same_v<T, QString>) {
                return in.readText(*f) ? -1 : 0;
            } else if constexpr (std::is_same_v<T, CustomColourTable>) {
                // Each colour goes straight into the table. If the bytes run out at index i, the i
                // colours before it are already replaced and the others keep their values.
                for (int i = 0; i < kCustomColourCount; ++i)
                    if (!in.read((*f)[i])) return i;
                return -1;
            } else if constexpr (std::is_same_v<T, SlotFormatTable>) {
                // Counts single numbers and not slots: a cut after the first number of the second
                // slot gives 4.
                int n = 0;
                for (SlotFormat& slot : *f)
                    for (qint16* v : {&slot.shift, &slot.zeroMode, &slot.fillZero}) {
                        if (!in.read(*v)) return n;
                        ++n;
                    }
                return -1;
            } else {
                // A single value is read whole or not at all, so the partial count here is 0.
                return in.read(*f) ? -1 : 0;
            }
        },
        field);
}

// The counterpart of readItem: the branches have to put out the same widths in the same order, or
// files written here could not be read back.
void writeItem(QByteArray& out, const IniItem& item, IniConstField field)
{
    std::visit(
        [&out, &item](const auto* f) {
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(f)>>;
            if constexpr (std::is_same_v<T, QString>) {
                // Encoded and cut first, because the count in front has to be the final number of
                // bytes.
                const QByteArray bytes = textBytes(*f);
                put<quint16>(out, quint16(bytes.size()));
                out.append(bytes);
            } else if constexpr (std::is_same_v<T, CustomColourTable>) {
                for (const qint32 c : *f)
                    put<qint32>(out, c);
            } else if constexpr (std::is_same_v<T, SlotFormatTable>) {
                for (const SlotFormat& slot : *f) {
                    // The same order as in readItem: shift, zeroMode, fillZero.
                    put<qint16>(out, slot.shift);
                    put<qint16>(out, slot.zeroMode);
                    put<qint16>(out, slot.fillZero);
                }
            } else if constexpr (std::is_same_v<T, qint16>) {
                // The slot count is written as kSlotCount whatever number the settings hold, so an
                // odd count read from a file is not passed on to the next one.
                put<qint16>(out, item.kind == IniKind::SlotCount ? qint16(kSlotCount) : *f);
            } else {
                put<T>(out, *f);
            }
        },
        field);
}

} // namespace

// Numbers start at 1, so item 1 is row 0. The assertion is dropped from release builds, so callers
// have to keep to the range themselves.
const IniItem& iniItem(int number)
{
    Q_ASSERT(number >= 1 && number <= kIniItemCount);
    return kItems[number - 1].item;
}

// The result points into settings: writing through it changes that object, and it is valid only as
// long as the object lives.
IniField iniField(AppSettings& settings, int number)
{
    Q_ASSERT(number >= 1 && number <= kIniItemCount);
    return kItems[number - 1].field(settings);
}

IniConstField iniField(const AppSettings& settings, int number)
{
    // The accessors only take addresses; nothing is written through them here.
    const IniField f = iniField(const_cast<AppSettings&>(settings), number);
    // Each alternative is wrapped again as a pointer to const, so the caller can tell the item's
    // type but cannot change its value.
    return std::visit([](auto* p) -> IniConstField { return p; }, f);
}

// A number outside the list gets the text for an unknown error, so the result is never empty.
QString iniErrorDescription(int number)
{
    switch (number) {
    case iniErr::BadFileName:
        return QStringLiteral("ファイル名または番号が不正です。");
    case iniErr::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case iniErr::DeviceIo:
        return QStringLiteral("デバイスの入出力でエラーが起きました。");
    case iniErr::PermissionDenied:
        return QStringLiteral("書き込みが許可されていません。");
    case iniErr::PathFileAccess:
        return QStringLiteral("パスまたはファイルにアクセスできません。");
    case iniErr::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case iniErr::InvalidPropertyValue:
        return QStringLiteral("プロパティの値が不正です。");
    default:
        return QStringLiteral("不明なエラーです。");
    }
}

// Takes the text from the number, so that the two always match.
IniError makeIniError(int number)
{
    return IniError{number, iniErrorDescription(number)};
}

QString iniErrorMessage(int number, const QString& description)
{
    return QStringLiteral("エラー Code:") + QString::number(number) + QStringLiteral("\r\n内容:") +
           description;
}

// An empty result means that the value is accepted. Items marked Any pass without a look at their
// field.
std::optional<IniError> checkItem(const AppSettings& settings, int number)
{
    const IniItem& item = iniItem(number);
    if (item.accepts == IniAccepts::Any) return std::nullopt;
    const IniConstField field = iniField(settings, number);
    // Both widths are widened into one 32-bit value for the comparison. The rows marked Range or
    // Colour are all 16- or 32-bit numbers, so one of the two branches fills it.
    qint32 value = 0;
    if (const auto* p16 = std::get_if<const qint16*>(&field))
        value = **p16;
    else if (const auto* p32 = std::get_if<const qint32*>(&field))
        value = **p32;
    // Both ends are included. Item 7 takes -1 to 11, so -1 passes and 12 is refused; for a colour
    // -1 is refused, as it lies below 0.
    const bool ok = item.accepts == IniAccepts::Colour ? value >= 0 && value <= 0xFFFFFF
                                                       : value >= item.min && value <= item.max;
    if (ok) return std::nullopt;
    return makeIniError(iniErr::InvalidPropertyValue);
}

// Gives the lowest refused number. 0 can stand for none because items start at 1.
int firstRefusedItem(const AppSettings& settings)
{
    for (int n = 1; n <= kIniItemCount; ++n)
        if (checkItem(settings, n)) return n;
    return 0;
}

// The panel's position comes from the caller and the options from Options::firstStart; the other
// members keep the defaults of AppSettings.
AppSettings firstStartSettings(const QDate& optionsCreated, qint32 ctlLeft, qint32 ctlTop)
{
    AppSettings s;
    s.options = Options::firstStart(optionsCreated);
    s.controlPanel.left = ctlLeft;
    s.controlPanel.top = ctlTop;
    return s;
}

IniReadResult readSettings(const QByteArray& bytes, const AppSettings& base)
{
    IniReadResult r;
    // The items overwrite a copy of base one after another, so whatever lies behind a cut still
    // holds base's value.
    r.settings = base;
    Cursor in(bytes);
    for (int n = 1; n <= kIniItemCount; ++n) {
        const int partial = readItem(in, iniField(r.settings, n));
        // Taken before the test for a cut, so it also counts the whole values read from a table
        // that ended early.
        r.bytesUsed = in.position();
        // 0 is a cut too, one before the item's first value; only -1 means a whole item. A file
        // ending after four numbers of item 77 gives itemsRead 76 and partialValues 4, with those
        // four numbers already in the settings.
        if (partial >= 0) {
            r.stop = IniReadStop::Truncated;
            r.partialValues = partial;
            return r;
        }
        r.itemsRead = n;
    }
    // Reached once the last item is in. Bytes beyond it are not looked at and are no error;
    // bytesUsed then stays below the size of the input.
    r.stop = IniReadStop::Complete;
    return r;
}

QByteArray writeSettings(const AppSettings& settings)
{
    QByteArray out;
    // Only saves reallocations; longer texts make the array grow past this.
    out.reserve(kIniMinimumSize + 256);
    // The items go out in number order with nothing between them, the order in which readSettings
    // expects them.
    for (int n = 1; n <= kIniItemCount; ++n)
        writeItem(out, iniItem(n), iniField(settings, n));
    return out;
}

} // namespace q58
