#include "controls/core/StopNameLayout.h"

#include "platform/core/ShiftJis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace q58::stopname {

namespace {

struct Row
{
    int first;
    int pitch;
};

// Short names are spread over the free width and centred in it: around
// x = 216 without the prefix, in the 324 pixels right of it with the prefix.
// Index: full cells of the name, 8 standing for 8 or more.
constexpr std::array<Row, 9> kPlain = {
    {{0, 0}, {188, 0}, {135, 108}, {81, 108}, {67, 81}, {27, 81}, {21, 66}, {18, 57}, {0, 54}}};
constexpr std::array<Row, 9> kPrefixed = {
    {{0, 0}, {242, 0}, {188, 108}, {162, 81}, {135, 72}, {135, 54}, {108, 54}, {108, 54}, {108, 54}}};

struct Substitution
{
    char16_t from;
    char16_t to;
};

// Characters whose glyphs read badly in dots are drawn as their neighbours.
constexpr std::array<Substitution, 4> kSubstitutions = {{
    {u'丨', u'ー'},
    {u'｜', u'－'},
    {u'↓', u'→'},
    {u'↑', u'←'},
}};

constexpr uint32_t kKanjiStart = 0x889F; // first code of the kanji rows
constexpr uint32_t kAlnumStart = 0x824F; // full-width "０"
constexpr uint32_t kAlnumEnd = 0x829A;   // full-width "ｚ"
constexpr uint32_t kDoubleByteStart = 0x8140;

bool isDoubleByte(uint32_t code)
{
    return code >= kDoubleByteStart;
}

} // namespace

Layout layoutFor(int32_t byteCount, bool prefix)
{
    const int32_t b = std::max<int32_t>(byteCount, 0);
    const int32_t c = b / 2;
    const bool withPrefix = prefix && c > 0;
    const Row row = (withPrefix ? kPrefixed : kPlain)[std::min<int32_t>(c, 8)];

    Layout l;
    l.first = row.first;
    l.pitch = row.pitch;
    l.passes = withPrefix ? b + 4 : b;
    l.canvasLeft = c < 9 ? 0 : kWindowWidth;
    if (withPrefix && c >= 7)
        l.canvasWidth = (l.passes / 2) * kCellPixels;
    else if (!withPrefix && c >= 8)
        l.canvasWidth = c * kCellPixels;
    else
        l.canvasWidth = kWindowWidth;
    l.scrolls = l.passes / 2 >= 9;
    return l;
}

NameBytes nameCharacters(const QString& text, int32_t maxBytes)
{
    NameBytes out;
    if (maxBytes <= 0) return out;
    // Every character takes at least one byte, and at most two UTF-16 units:
    // what lies beyond cannot be kept, so it is not converted either.
    QString head = text.left(qsizetype(maxBytes) * 2);
    if (head.size() < text.size() && head.back().isHighSurrogate()) head.chop(1);
    const QByteArray bytes = sjis::encodeLossy(head);
    qsizetype at = 0;
    int32_t offset = 0;
    while (at < head.size() && offset < bytes.size()) {
        NameChar c;
        c.index = at;
        c.length =
            head.at(at).isHighSurrogate() && at + 1 < head.size() && head.at(at + 1).isLowSurrogate() ? 2 : 1;
        const auto lead = static_cast<unsigned char>(bytes[offset]);
        c.bytes = sjis::isLeadByte(lead) && offset + 1 < bytes.size() ? 2 : 1;
        c.code = c.bytes == 2 ? (uint32_t(lead) << 8) | static_cast<unsigned char>(bytes[offset + 1]) : lead;
        c.offset = offset;
        if (offset + c.bytes > maxBytes) break;
        out.chars.push_back(c);
        offset += c.bytes;
        at += c.length;
    }
    out.byteCount = offset;
    return out;
}

std::vector<int> charLefts(const Layout& l, const std::vector<NameChar>& chars, bool prefix)
{
    std::vector<int> lefts;
    lefts.reserve(chars.size());
    int end = prefix ? kPrefixWidth : 0;
    bool inRun = false;
    for (const NameChar& c : chars) {
        const bool half = c.bytes == 1;
        const int left = half && inRun ? end : std::max(byteLeft(l, c.offset), end);
        lefts.push_back(left);
        end = left + c.bytes * (kCellPixels / 2);
        inRun = half;
    }
    return lefts;
}

QString substituteCell(const QString& cell)
{
    if (cell.size() != 1) return cell;
    for (const Substitution& s : kSubstitutions) {
        if (cell.front() == QChar(s.from)) return QString(QChar(s.to));
    }
    return cell;
}

uint32_t cellCode(const QString& cell)
{
    const QByteArray bytes = sjis::encodeLossy(cell);
    if (bytes.isEmpty()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (sjis::isLeadByte(lead) && bytes.size() >= 2)
        return (uint32_t(lead) << 8) | static_cast<unsigned char>(bytes[1]);
    return lead;
}

Face nameFace(int fontMode, uint32_t code)
{
    switch (fontMode) {
    case 1:
        return Face::Mincho;
    case 2:
        return isDoubleByte(code) && code < kKanjiStart ? Face::Mincho : Face::Gothic;
    case 3:
        return isDoubleByte(code) && code < kKanjiStart ? Face::Gothic : Face::Mincho;
    case 4:
        return code >= kAlnumStart && code <= kAlnumEnd ? Face::Gothic : Face::Mincho;
    default:
        return Face::Gothic;
    }
}

Face prefixFirstFace(int prefixFontMode)
{
    switch (prefixFontMode) {
    case 0:
    case 1:
        return Face::Gothic;
    case 2:
    case 3:
        return Face::Mincho;
    default:
        return Face::Unchanged;
    }
}

Face prefixSecondFace(int prefixFontMode)
{
    switch (prefixFontMode) {
    case 0:
    case 3:
        return Face::Gothic;
    case 1:
    case 2:
        return Face::Mincho;
    default:
        return Face::Unchanged;
    }
}

int leftEdgeFor(double x)
{
    // A negative speed moves the name right for as long as it runs; keep the
    // edge representable (it is far outside the window long before this).
    constexpr double kLimit = 1 << 28;
    return int(std::lround(std::clamp(x, -kLimit, kLimit)));
}

ScrollMotion::Pass ScrollMotion::pass(int16_t speed, int canvasWidth)
{
    Pass p;
    m_x -= wholeStep(speed);
    p.left = leftEdgeFor(m_x);
    if (p.left <= -canvasWidth) {
        p.left = kWindowWidth;
        p.wrapped = true;
        m_x = kWindowWidth;
    }
    // The exact part of the step closes the pass; the next pass starts with
    // the whole part again.
    m_x -= exactStep(speed);
    return p;
}

} // namespace q58::stopname
