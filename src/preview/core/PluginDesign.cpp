/*
 * Parses a ticket design in one pass over its lines and then checks it as a whole. run splits the
 * bytes into lines, reads the signature and gives each further line to handleLine, which collects
 * entries for the open section. The values are read only when the section closes, in
 * finishProperties or finishItem. Checks that need the complete design wait for finishDesign, as
 * sections may come in any order. The methods return false after a fault, and the recorded fault
 * then takes the place of the design.
 */
#include "preview/core/PluginDesign.h"

#include "preview/core/DesignValues.h"

#include <QStringDecoder>
#include <map>
#include <optional>

namespace q58 {

namespace {

using namespace design;

constexpr int kMaxCompanyChars = 32;

struct PropertySpec
{
    const char* name;
    // Lets one loop in finishProperties store each value in its own field.
    int32_t DesignProperties::*member;
    int min;
    int max;
    bool alwaysRequired; // otherwise required only on a design with barcodes
};

// The range applies whenever a key is given, even on a design that does not require it.
// BarcodeCount may be 0 here; finishProperties asks for at least 1 when barcodes are printed.
constexpr PropertySpec kProperties[] = {
    {"PreviewWidth", &DesignProperties::PreviewWidth, 16, kMaxCoordinate, true},
    {"PreviewHeight", &DesignProperties::PreviewHeight, 16, kMaxCoordinate, true},
    {"DatePrint", &DesignProperties::DatePrint, 0, 1, true},
    {"TimePrint", &DesignProperties::TimePrint, 0, 1, true},
    {"RoutePrint", &DesignProperties::RoutePrint, 0, 1, true},
    {"StopNamePrint", &DesignProperties::StopNamePrint, 0, 1, true},
    {"BarcodePrint", &DesignProperties::BarcodePrint, 0, 1, true},
    {"BarcodeCount", &DesignProperties::BarcodeCount, 0, 8, false},
    {"RouteMax", &DesignProperties::RouteMax, 1, 999999, false},
    {"BarcodeScheme", &DesignProperties::BarcodeScheme, 1, 2, false},
    {"StopRangeFirst", &DesignProperties::StopRangeFirst, 0, 999, false},
    {"StopRangeLast", &DesignProperties::StopRangeLast, 0, 999, false},
    {"CompanyCount", &DesignProperties::CompanyCount, 0, kMaxCompanies, true},
};

// The values index Parser::m_seen, whose eight places match the eight sections. A new section
// needs a larger array too.
enum class Section { None, Properties, Notes, Companies, Text, Line, Box, Barcode };

struct SectionSpec
{
    Section kind;
    const char* name;
    // Also marks the sections that make a drawn item: openSection counts just these against
    // kMaxDesignItems.
    bool repeatable;
    // Empty for properties, whose keys are in kProperties, and for the sections made of free
    // lines.
    std::initializer_list<const char*> keys;
};

const SectionSpec kSections[] = {
    {Section::Properties, "properties", false, {}},
    {Section::Notes, "notes", false, {}},
    {Section::Companies, "companies", false, {}},
    {Section::Text, "text", true, {"box", "text", "font", "size", "bold", "align", "colour"}},
    {Section::Line, "line", true, {"from", "to", "width", "style", "colour"}},
    {Section::Box, "box", true, {"box", "border", "radius", "colour", "fill"}},
    {Section::Barcode, "barcode", true, {"box", "symbology", "rotate"}},
};

struct Entry
{
    QString value;
    // Kept because a value is read only when its section closes, long after its line has gone by.
    int line = 0;
};

// Reads one design; the first fault found stops it.
class Parser
{
public:
    DesignOrError run(QByteArrayView bytes);

private:
    // Returns false in every case, so a check can record its fault and leave in one statement.
    bool fail(int line, DesignFault fault, const QString& reason)
    {
        // A later fault does not replace the first one.
        if (!m_error) m_error = DesignError{line, fault, reason};
        return false;
    }

    bool splitLines(QByteArrayView bytes);
    bool readSignature(qsizetype& next);
    bool handleLine(int lineNo, const QString& raw);
    bool openSection(int lineNo, const QString& name);
    bool closeSection();
    bool addEntry(int lineNo, const QString& text);
    bool finishProperties();
    bool finishItem();
    bool finishDesign();

    // True when the reader found no fault; otherwise the fault is recorded with the line of the
    // entry.
    bool check(const Entry& e, const Checked& c) { return !c || fail(e.line, c->fault, c->reason); }
    const Entry* find(const char* key) const;
    bool require(const char* key, const Entry*& out);

    // The line at index i has the number i + 1.
    QStringList m_lines;
    PluginDesign m_design;
    std::optional<DesignError> m_error;

    Section m_section = Section::None;
    // Line of the open section's header, reported when a key is missing, as there is no entry to
    // point at.
    int m_sectionLine = 0;
    // Entries of the open section only; openSection empties the map.
    std::map<QString, Entry> m_entries;
    QStringList m_notes;
    // Set for each section that is opened, but consulted only for those that may not repeat.
    bool m_seen[8] = {};

    std::vector<int> m_itemLines; // header line of each item, for late checks
    // The area an item covers, kept until finishDesign because [properties] may follow the items
    // and the ticket size is then not yet known.
    struct Bound
    {
        int line = 0;
        QRect box;      // for a filled area
        QPoint ends[2]; // for a line, whose ends may lie on the far edge
        bool isLine = false;
    };
    std::vector<Bound> m_bounds;
    int m_barcodeFieldLine = 0; // first text that uses {barcode}
};

bool isBlankOrComment(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

bool isKeyName(const QString& key)
{
    // The first character must be an ASCII letter, the rest ASCII letters or digits.
    if (key.isEmpty() || !key.front().isLetter() || key.front().unicode() > 0x7F) return false;
    for (const QChar c : key) {
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber())) return false;
    }
    return true;
}

// Tells a header from a bracketed line within notes: [text] ends the notes, while [Page 2] stays
// part of them.
bool isHeaderName(const QString& inner)
{
    if (inner.isEmpty()) return false;
    for (const QChar c : inner) {
        if (c < u'a' || c > u'z') return false;
    }
    return true;
}

const SectionSpec* sectionByName(const QString& name)
{
    for (const SectionSpec& s : kSections) {
        if (name == QLatin1StringView(s.name)) return &s;
    }
    return nullptr;
}

const SectionSpec& sectionSpec(Section kind)
{
    for (const SectionSpec& s : kSections) {
        if (s.kind == kind) return s;
    }
    // Not reached for a section from the table; None has no entry there.
    return kSections[0];
}

bool Parser::splitLines(QByteArrayView bytes)
{
    // Checked on the raw bytes, before time is spent on decoding.
    if (bytes.size() > kMaxDesignBytes)
        return fail(0, DesignFault::Oversize,
                    QStringLiteral("file larger than %1 bytes").arg(kMaxDesignBytes));
    // A UTF-8 byte order mark would otherwise become part of the first line and spoil the
    // signature.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    int lineNo = 0;
    qsizetype start = 0;
    // The end position itself still gives a line, so an empty file has one empty line and a file
    // ending in a newline has an empty last one.
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArrayView raw = bytes.sliced(start, end - start);
        ++lineNo;
        // Accepts CRLF line ends. A carriage return elsewhere in the line is refused below as a
        // control character.
        if (raw.endsWith('\r')) raw.chop(1);
        // A new stateless decoder per line ties an encoding fault to its line, and a sequence cut
        // off at the line end counts as an error. Splitting before decoding works because a
        // newline byte cannot occur inside a UTF-8 sequence.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(raw);
        // Must follow the assignment above, since decoding happens when the result is converted to
        // QString.
        if (decoder.hasError()) return fail(lineNo, DesignFault::Encoding, QStringLiteral("not UTF-8 text"));
        for (const QChar c : text) {
            if (c.unicode() < 0x20 && c != u'\t')
                return fail(lineNo, DesignFault::Encoding, QStringLiteral("control character in text"));
        }
        if (text.size() > kMaxLineChars)
            return fail(lineNo, DesignFault::OutOfRange,
                        QStringLiteral("line longer than %1 characters").arg(kMaxLineChars));
        m_lines.append(text);
        // Steps over the newline. On the last line this goes beyond the size and ends the loop.
        start = end + 1;
    }
    return true;
}

bool Parser::readSignature(qsizetype& next)
{
    // Comments and blank lines may come before the signature; the first other line has to be it.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isBlankOrComment(t)) continue;
        const QStringList words = t.split(u' ', Qt::SkipEmptyParts);
        if (words.size() != 2 || words[0] != u"ticket-design")
            return fail(int(i + 1), DesignFault::NotADesign, QStringLiteral("not a ticket design"));
        if (words[1] != u"1")
            return fail(int(i + 1), DesignFault::NotADesign, QStringLiteral("unsupported design version"));
        // Index of the line after the signature, where run goes on.
        next = i + 1;
        return true;
    }
    return fail(0, DesignFault::NotADesign, QStringLiteral("empty file"));
}

bool Parser::handleLine(int lineNo, const QString& raw)
{
    const QString t = raw.trimmed();
    const bool header = t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2;
    // Notes come before the test for blanks and comments because both are kept as note text.
    if (m_section == Section::Notes) {
        // A lower-case word in brackets always counts as a header here, so an unknown one is a
        // fault and not a note.
        if (header && isHeaderName(t.mid(1, t.size() - 2)))
            return closeSection() && openSection(lineNo, t.mid(1, t.size() - 2));
        // Blank lines count as well, even those that closeSection later removes from the ends.
        if (m_notes.size() >= kMaxNoteLines)
            return fail(lineNo, DesignFault::TooMany,
                        QStringLiteral("more than %1 note lines").arg(kMaxNoteLines));
        // Only blanks at the end go; the indentation of a note line stays.
        QString kept = raw;
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        m_notes.append(kept);
        return true;
    }
    if (isBlankOrComment(t)) return true;
    // The old section must be closed first, because openSection replaces m_section and clears the
    // entries that closeSection still reads.
    if (header) return closeSection() && openSection(lineNo, t.mid(1, t.size() - 2));
    if (m_section == Section::None)
        return fail(lineNo, DesignFault::Syntax, QStringLiteral("text outside a section"));
    if (m_section == Section::Companies) {
        // Tested before the name is added, so exactly kMaxCompanies names are accepted.
        if (m_design.companies.size() >= kMaxCompanies)
            return fail(lineNo, DesignFault::TooMany,
                        QStringLiteral("more than %1 companies").arg(kMaxCompanies));
        if (t.size() > kMaxCompanyChars)
            return fail(lineNo, DesignFault::OutOfRange,
                        QStringLiteral("company name longer than %1 characters").arg(kMaxCompanyChars));
        m_design.companies.append(t);
        return true;
    }
    return addEntry(lineNo, t);
}

bool Parser::openSection(int lineNo, const QString& name)
{
    const SectionSpec* section = sectionByName(name);
    if (!section)
        return fail(lineNo, DesignFault::UnknownSection, QStringLiteral("unknown section [%1]").arg(name));
    const auto index = std::size_t(section->kind);
    if (!section->repeatable && m_seen[index])
        return fail(lineNo, DesignFault::DuplicateSection, QStringLiteral("second [%1] section").arg(name));
    m_seen[index] = true;
    // The previous item is already in the list, as its section was closed before this call.
    if (section->repeatable && int(m_design.items.size()) >= kMaxDesignItems)
        return fail(lineNo, DesignFault::TooMany, QStringLiteral("more than %1 items").arg(kMaxDesignItems));
    m_section = section->kind;
    m_sectionLine = lineNo;
    m_entries.clear();
    return true;
}

bool Parser::addEntry(int lineNo, const QString& text)
{
    // Only the first = separates, so the value may contain more: text = a=b gives the value a=b.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return fail(lineNo, DesignFault::Syntax, QStringLiteral("expected key = value"));
    const QString key = text.left(eq).trimmed();
    // Blanks around a value are lost, so a text cannot begin or end with them.
    const QString value = text.mid(eq + 1).trimmed();
    if (!isKeyName(key)) return fail(lineNo, DesignFault::Syntax, QStringLiteral("bad key name"));
    bool known = false;
    if (m_section == Section::Properties) {
        for (const PropertySpec& p : kProperties)
            known = known || key == QLatin1StringView(p.name);
    } else {
        for (const char* k : sectionSpec(m_section).keys)
            known = known || key == QLatin1StringView(k);
    }
    if (!known) return fail(lineNo, DesignFault::UnknownKey, QStringLiteral("unknown key %1").arg(key));
    // A repeated key is refused instead of letting one value silently win.
    if (m_entries.count(key))
        return fail(lineNo, DesignFault::DuplicateKey, QStringLiteral("key %1 given twice").arg(key));
    m_entries.emplace(key, Entry{value, lineNo});
    return true;
}

bool Parser::closeSection()
{
    switch (m_section) {
    case Section::None:
    case Section::Companies:
        return true;
    case Section::Notes:
        // Removes blank lines at both ends of the notes; those between paragraphs stay.
        while (!m_notes.isEmpty() && m_notes.back().isEmpty())
            m_notes.removeLast();
        while (!m_notes.isEmpty() && m_notes.front().isEmpty())
            m_notes.removeFirst();
        m_design.notes = m_notes.join(u'\n');
        return true;
    case Section::Properties:
        return finishProperties();
    case Section::Text:
    case Section::Line:
    case Section::Box:
    case Section::Barcode:
        return finishItem();
    }
    return true;
}

const Entry* Parser::find(const char* key) const
{
    // The pointer stays valid while further keys are added, up to the point where openSection
    // clears the map.
    const auto it = m_entries.find(QString::fromLatin1(key));
    return it == m_entries.end() ? nullptr : &it->second;
}

bool Parser::require(const char* key, const Entry*& out)
{
    out = find(key);
    if (!out)
        return fail(m_sectionLine, DesignFault::MissingKey,
                    QStringLiteral("missing key %1").arg(QLatin1StringView(key)));
    return true;
}

bool Parser::finishProperties()
{
    // Reads whatever is given before asking what is missing, because the value of BarcodePrint
    // decides which keys are required.
    for (const PropertySpec& p : kProperties) {
        const Entry* e = find(p.name);
        if (e && !check(*e, readInteger(e->value, QLatin1StringView(p.name), p.min, p.max,
                                        m_design.properties.*(p.member))))
            return false;
    }
    const bool barcodes = m_design.properties.BarcodePrint == 1;
    for (const PropertySpec& p : kProperties) {
        if ((p.alwaysRequired || barcodes) && !find(p.name))
            return fail(m_sectionLine, DesignFault::MissingKey,
                        QStringLiteral("missing property %1").arg(QLatin1StringView(p.name)));
    }
    const DesignProperties& d = m_design.properties;
    // With barcodes each property is required, so the loop above has made sure that find returns
    // an entry here and below. Equal ends are allowed and mean a single stop.
    if (barcodes && d.StopRangeLast < d.StopRangeFirst)
        return fail(find("StopRangeLast")->line, DesignFault::OutOfRange,
                    QStringLiteral("StopRangeLast is below StopRangeFirst"));
    if (barcodes && d.BarcodeCount < 1)
        return fail(find("BarcodeCount")->line, DesignFault::OutOfRange,
                    QStringLiteral("a design with barcodes needs BarcodeCount 1 or more"));
    return true;
}

bool Parser::finishItem()
{
    // read(key, reader) takes a key that may be left out; need(key, reader) one that may not.
    auto read = [this](const char* key, auto reader) {
        // A key left out is no fault; the item keeps its default.
        const Entry* e = find(key);
        return !e || check(*e, reader(e->value));
    };
    auto need = [this](const char* key, auto reader) {
        const Entry* e = nullptr;
        return require(key, e) && check(*e, reader(e->value));
    };
    auto integer = [](QLatin1StringView what, int min, int max, int& out) {
        // The limits are copied because the reader is called after integer has returned; out stays
        // a reference to the item's field.
        return [=, &out](const QString& v) { return readInteger(v, what, min, max, out); };
    };
    auto rect = [](QRect& out) { return [&out](const QString& v) { return readRect(v, out); }; };
    auto point = [](QPoint& out) { return [&out](const QString& v) { return readPoint(v, out); }; };
    auto colour = [](uint32_t& out) { return [&out](const QString& v) { return readColour(v, out); }; };
    auto choice = [](QLatin1StringView what, std::initializer_list<const char*> names, int& out) {
        // Copying names copies only a view of the list. Its array lives to the end of the full
        // expression, so the reader has to be used in the statement that makes it.
        return [=, &out](const QString& v) { return readChoice(v, what, names, out); };
    };
    using L = QLatin1StringView;
    int n = 0;
    bool ok = true;
    switch (m_section) {
    case Section::Text: {
        TextItem item;
        bool usesBarcode = false;
        int align = 0;
        // The chain stops at the first fault, so with several bad keys the order here, not the
        // order in the file, decides which one is reported.
        ok = need("box", rect(item.box)) &&
             need("text", [&](const QString& v) { return readTemplate(v, item.text, usesBarcode); }) &&
             read("font", [&](const QString& v) { return readFace(v, item.face); }) &&
             read("size", integer(L("size"), 4, 72, item.sizePt)) &&
             read("bold", [&](const QString& v) { return readFlag(v, L("bold"), item.bold); }) &&
             read("align", choice(L("align"), {"left", "center", "right"}, align)) &&
             read("colour", colour(item.colour));
        // The position among the names becomes the enum value, so the names must be listed in the
        // order of the enumerators.
        item.align = Align(align);
        // The flag is set only after the text entry was found, so find cannot return null here.
        // Later texts with the field leave the first line in place.
        if (usesBarcode && m_barcodeFieldLine == 0) m_barcodeFieldLine = find("text")->line;
        // Taken before the item is moved into the list.
        m_bounds.push_back(Bound{m_sectionLine, item.box, {}, false});
        m_design.items.emplace_back(std::move(item));
        break;
    }
    case Section::Line: {
        LineItem item;
        int style = 0;
        ok = need("from", point(item.from)) && need("to", point(item.to)) &&
             read("width", integer(L("width"), 1, 16, item.width)) &&
             read("style", choice(L("style"), {"solid", "dash", "dot"}, style)) &&
             read("colour", colour(item.colour));
        item.style = LineStyle(style);
        // The two points are kept as they are, since a horizontal or vertical line has no area to
        // test as a rectangle.
        m_bounds.push_back(Bound{m_sectionLine, QRect(), {item.from, item.to}, true});
        m_design.items.emplace_back(item);
        break;
    }
    case Section::Box: {
        BoxItem item;
        ok = need("box", rect(item.box)) && read("border", integer(L("border"), 0, 16, item.border)) &&
             read("radius", integer(L("radius"), 0, 64, item.radius)) &&
             read("colour", colour(item.colour)) && read("fill", [&](const QString& v) {
                 // The word none switches filling off, anything else has to be a colour; the empty
                 // result counts as read.
                 item.filled = v != u"none";
                 return item.filled ? readColour(v, item.fill) : Checked();
             });
        m_bounds.push_back(Bound{m_sectionLine, item.box, {}, false});
        m_design.items.emplace_back(item);
        break;
    }
    case Section::Barcode: {
        BarcodeItem item;
        int rotate = 0;
        ok = need("box", rect(item.box)) &&
             need("symbology", choice(L("symbology"), {"nw7", "itf", "code39", "code128", "qr"}, n)) &&
             read("rotate", choice(L("rotate"), {"0", "90", "180", "270"}, rotate));
        item.symbology = Symbology(n);
        // The position gives quarter turns: "270" is at position 3 and becomes 3 * 90.
        item.rotate = rotate * 90;
        m_bounds.push_back(Bound{m_sectionLine, item.box, {}, false});
        m_design.items.emplace_back(item);
        break;
    }
    default:
        return true;
    }
    // One entry per item added above, so that m_itemLines[i] belongs to items[i] in finishDesign.
    // After a fault the item is listed too, but run then returns the fault and not the design.
    m_itemLines.push_back(m_sectionLine);
    return ok;
}

bool Parser::finishDesign()
{
    if (!m_seen[std::size_t(Section::Properties)])
        return fail(0, DesignFault::MissingKey, QStringLiteral("no [properties] section"));
    const DesignProperties& d = m_design.properties;
    const QRect ticket(0, 0, d.PreviewWidth, d.PreviewHeight);
    // One pixel wider and higher than the ticket. On a ticket 200 wide a point at x = 200 is
    // outside the ticket but inside edges, so a line may end on the far edge.
    const QRect edges = ticket.adjusted(0, 0, 1, 1);
    for (const Bound& b : m_bounds) {
        const bool inside =
            b.isLine ? edges.contains(b.ends[0]) && edges.contains(b.ends[1]) : ticket.contains(b.box);
        if (!inside)
            return fail(b.line, DesignFault::OutOfRange, QStringLiteral("item reaches outside the ticket"));
    }
    int barcodeItems = 0;
    int firstBarcodeLine = 0;
    for (std::size_t i = 0; i < m_design.items.size(); ++i) {
        if (std::holds_alternative<BarcodeItem>(m_design.items[i])) {
            // Remembers the header line of the first barcode only, for the fault reported below.
            if (++barcodeItems == 1) firstBarcodeLine = m_itemLines[i];
        }
    }
    // BarcodeCount is compared only when barcodes are printed; otherwise its value has no effect
    // here.
    if (d.BarcodePrint == 1 && barcodeItems != d.BarcodeCount)
        return fail(0, DesignFault::Inconsistent,
                    QStringLiteral("BarcodeCount is %1 but the design has %2 barcodes")
                        .arg(d.BarcodeCount)
                        .arg(barcodeItems));
    // Without printed barcodes neither a barcode item nor the {barcode} field may appear, and the
    // fault points at the first of them.
    if (d.BarcodePrint != 1 && barcodeItems > 0)
        return fail(firstBarcodeLine, DesignFault::Inconsistent,
                    QStringLiteral("barcode on a design with BarcodePrint 0"));
    if (d.BarcodePrint != 1 && m_barcodeFieldLine > 0)
        return fail(m_barcodeFieldLine, DesignFault::Inconsistent,
                    QStringLiteral("{barcode} on a design with BarcodePrint 0"));
    // Without a [companies] section the list is empty, so CompanyCount must then be 0.
    if (d.CompanyCount != m_design.companies.size())
        return fail(0, DesignFault::Inconsistent,
                    QStringLiteral("CompanyCount is %1 but %2 companies are listed")
                        .arg(d.CompanyCount)
                        .arg(m_design.companies.size()));
    return true;
}

DesignOrError Parser::run(QByteArrayView bytes)
{
    qsizetype next = 0;
    if (splitLines(bytes) && readSignature(next)) {
        for (qsizetype i = next; i < m_lines.size(); ++i) {
            // A false result means a fault has been recorded, so the remaining lines are not
            // looked at.
            if (!handleLine(int(i + 1), m_lines[i])) break;
        }
        // No header follows the last section, so it is closed here; the checks of the whole design
        // need its item or properties.
        if (!m_error && closeSection()) finishDesign();
    }
    if (m_error) return *m_error;
    // A plain return would copy the member. After the move the parser holds no usable design, so
    // one parser serves one run.
    return std::move(m_design);
}

} // namespace

DesignOrError parsePluginDesign(QByteArrayView bytes)
{
    // Each call gets a new parser, so nothing carries over from one design to the next.
    return Parser().run(bytes);
}

} // namespace q58
