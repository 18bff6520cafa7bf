// The persisted set of the stop-name display. Its defaults are those of the
// stored layout, not the values a new instance starts with.
#include "controls/StopNameDisplay.h"

namespace q58 {

namespace {

// An entry left out of a stored layout reads as these values, so changing one alters layouts
// already saved. They can differ from the member initialisers: a new instance starts with back
// colour 0x404040, which is not 0x808080 and so gets written.
constexpr int32_t kDefBackColor = 8421504; // 0x808080
constexpr int32_t kDefForeColor = 48895;   // 0x00BEFF
constexpr int16_t kDefSpeed = 5;
constexpr int32_t kDefScrollStartWait = 1500;
constexpr int16_t kDefMode = 0;
constexpr int16_t kDefAppearance = 1;
constexpr int16_t kDefFontMode = 0;
constexpr bool kDefFontBold = false;
constexpr int16_t kDefTsugiwaMode = 0;
constexpr int32_t kDefTsugiwaColor = 7977471; // 0x79B9FF
constexpr int16_t kDefTsugiwaFontMode = 0;
constexpr bool kDefTsugiwaBold = false;

// Value and default both pass through the same helper, so the bag compares two variants of one
// type.
QVariant v32(int32_t v)
{
    return QVariant::fromValue<qint32>(v);
}
QVariant v16(int16_t v)
{
    return QVariant::fromValue<qint16>(v);
}

int32_t read32(const PropertyBag& bag, const char* name, int32_t def)
{
    // The default stands in only for a missing entry; a stored text that is no integer converts to
    // 0 instead.
    return int32_t(bag.read(QString::fromLatin1(name), v32(def)).toInt());
}

int16_t read16(const PropertyBag& bag, const char* name, int16_t def)
{
    // The cast keeps the low 16 bits, so a stored 70000 would come back as 4464.
    return int16_t(bag.read(QString::fromLatin1(name), v16(def)).toInt());
}

bool readBool(const PropertyBag& bag, const char* name, bool def)
{
    return bag.read(QString::fromLatin1(name), def).toBool();
}

} // namespace

// Each value goes out with its stored-layout default, and the bag drops an entry whose value
// equals it. Writing into a bag that was used before therefore leaves no outdated entry among
// these names. The names and defaults must match those in readProperties.
void StopNameDisplay::writeProperties(PropertyBag& bag) const
{
    const auto w32 = [&](const char* n, int32_t v, int32_t d) {
        bag.write(QString::fromLatin1(n), v32(v), v32(d));
    };
    const auto w16 = [&](const char* n, int16_t v, int16_t d) {
        bag.write(QString::fromLatin1(n), v16(v), v16(d));
    };
    const auto wb = [&](const char* n, bool v, bool d) { bag.write(QString::fromLatin1(n), v, d); };
    w32("BackColor", m_backColor, kDefBackColor);
    w32("ForeColor", m_foreColor, kDefForeColor);
    w16("Speed", m_speed, kDefSpeed);
    w32("ScrollStartWait", m_scrollStartWait, kDefScrollStartWait);
    w16("Mode", m_mode, kDefMode);
    w16("Appearance", m_appearance, kDefAppearance);
    w16("FontMode", m_fontMode, kDefFontMode);
    wb("FontBold", m_fontBold, kDefFontBold);
    w16("TsugiwaMode", m_tsugiwaMode, kDefTsugiwaMode);
    w32("TsugiwaColor", m_tsugiwaColor, kDefTsugiwaColor);
    w16("TsugiwaFontMode", m_tsugiwaFontMode, kDefTsugiwaFontMode);
    wb("TsugiwaBold", m_tsugiwaBold, kDefTsugiwaBold);
}

void StopNameDisplay::readProperties(const PropertyBag& bag)
{
    // Restoring applies the values without drawing and without marking
    // anything changed.
    m_backColor = read32(bag, "BackColor", kDefBackColor);
    m_foreColor = read32(bag, "ForeColor", kDefForeColor);
    m_speed = read16(bag, "Speed", kDefSpeed);
    m_scrollStartWait = read32(bag, "ScrollStartWait", kDefScrollStartWait);
    m_mode = read16(bag, "Mode", kDefMode);
    m_appearance = read16(bag, "Appearance", kDefAppearance);
    m_fontMode = read16(bag, "FontMode", kDefFontMode);
    m_fontBold = readBool(bag, "FontBold", kDefFontBold);
    const int16_t tsugiwaMode = read16(bag, "TsugiwaMode", kDefTsugiwaMode);
    // The member is assigned directly, without the setter, so the 0..2 range has to be enforced
    // here too; a stored 3 becomes 0.
    m_tsugiwaMode = (tsugiwaMode < 0 || tsugiwaMode > 2) ? int16_t(0) : tsugiwaMode;
    m_tsugiwaColor = read32(bag, "TsugiwaColor", kDefTsugiwaColor);
    m_tsugiwaFontMode = read16(bag, "TsugiwaFontMode", kDefTsugiwaFontMode);
    m_tsugiwaBold = readBool(bag, "TsugiwaBold", kDefTsugiwaBold);

    // The sampler holds its own weight, which assigning m_fontBold does not reach.
    m_sampler.setBold(m_fontBold);
    // Clearing wipes the dots but keeps the width and position of the canvas. The frame gets the
    // same colour, so the area beside a shifted canvas matches it.
    m_canvas->clear(backRgb());
    m_frame->setBack(backRgb());
}

} // namespace q58
