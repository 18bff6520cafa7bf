// Ticket design files: what a valid file gives, what is refused and where,
// and the values a design makes of one drawing call.
#include "preview/core/PluginDesign.h"
#include "preview/core/TicketFields.h"

#include <QFile>
#include <QTest>

using namespace q58;

// Both enums are column types in the tables below, and QMetaType carries their values from the
// _data functions to QFETCH.
Q_DECLARE_METATYPE(q58::DesignFault)
Q_DECLARE_METATYPE(q58::Symbology)

namespace {

// The base that most rows vary: a 200 x 100 ticket without barcodes or companies. Rows edit it by
// text replacement, so the exact spelling and spacing of these lines matter. "= 200" and "= 100"
// must stay unique here, or a replacement would change more than one property.
const QByteArray kPlain = "ticket-design 1\n"
                          "[properties]\n"
                          "PreviewWidth = 200\n"
                          "PreviewHeight = 100\n"
                          "DatePrint = 1\n"
                          "TimePrint = 1\n"
                          "RoutePrint = 1\n"
                          "StopNamePrint = 1\n"
                          "BarcodePrint = 0\n"
                          "CompanyCount = 0\n";

// Takes the place of the "BarcodePrint = 0" line and so lands in the middle of [properties], with
// CompanyCount still following it.
const QByteArray kBarcodeProps = "BarcodePrint = 1\n"
                                 "BarcodeCount = 1\n"
                                 "RouteMax = 999\n"
                                 "BarcodeScheme = 2\n"
                                 "StopRangeFirst = 1\n"
                                 "StopRangeLast = 60\n";

// The text ends inside [properties], so a body has to open its own section unless its lines are
// meant as further properties.
QByteArray plain(const QByteArray& body = {})
{
    return kPlain + body;
}

// The default body holds one barcode to agree with BarcodeCount = 1. A caller that passes another
// body has to keep that count right, or the design is refused as inconsistent.
QByteArray withBarcodes(const QByteArray& body = "[barcode]\nbox = 0 0 100 40\nsymbology = qr\n")
{
    QByteArray text = kPlain;
    text.replace("BarcodePrint = 0\n", kBarcodeProps);
    return text + body;
}

// Replaces each occurrence of from, not just the first; the CRLF row below relies on that.
QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    // Without this stop, a changed fixture would leave the text unedited and the row would quietly
    // test something else.
    if (!text.contains(from)) qFatal("fixture text lacks %s", from.constData());
    return text.replace(from, to);
}

// Builds short lines that lie inside the 200 x 100 ticket, so the number of items is the only
// thing that can be wrong with them.
QByteArray items(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "[line]\nfrom = 0 0\nto = 10 10\n";
    return out;
}

// text grown to size bytes with comment lines
QByteArray padded(QByteArray text, qsizetype size)
{
    while (text.size() < size) {
        // The room includes the newline, so a padding line stays within kMaxLineChars and cannot
        // trip the line length limit.
        const qsizetype room = std::min<qsizetype>(size - text.size(), kMaxLineChars);
        // A comment line needs two bytes, '#' and the newline, so a last single byte becomes a
        // bare newline. With room 5 the line is "#---" plus the newline; with room 2 it is "#"
        // plus the newline.
        text += (room == 1 ? QByteArray("\n") : "#" + QByteArray(room - 2, '-') + "\n");
    }
    return text;
}

// Names count from 0, so companies(17) ends with "Company 16". CompanyCount is left to the caller,
// who has to set it for the design to be accepted.
QByteArray companies(int count)
{
    QByteArray out = "[companies]\n";
    for (int i = 0; i < count; ++i)
        out += "Company " + QByteArray::number(i) + "\n";
    return out;
}

// 1-based line of the last occurrence of needle; 0 for an empty needle.
int lineOf(const QByteArray& text, const QByteArray& needle)
{
    // Zero is also the line an error carries when it concerns the whole file, so rows with an
    // empty needle compare directly.
    if (needle.isEmpty()) return 0;
    const qsizetype at = text.lastIndexOf(needle);
    // A needle that is not in the text gives -1, which keeps a mistyped row apart from a
    // whole-file error.
    if (at < 0) return -1;
    return int(text.left(at).count('\n')) + 1;
}

// For texts expected to be valid. On a refusal the reason is logged first, because std::get then
// throws std::bad_variant_access, which says nothing about the line or the cause.
PluginDesign parsed(const QByteArray& text)
{
    DesignOrError r = parsePluginDesign(text);
    if (const auto* e = std::get_if<DesignError>(&r))
        qWarning("refused at line %d: %s", e->line, qPrintable(e->reason));
    return std::get<PluginDesign>(r);
}

// The members are filled by position: stop name, date, time, route 12, ticket 7, row 3 and company
// index -1, which means no company chosen. Reordering the numbers of TicketValues would still
// compile but shift these values.
TicketValues sampleValues()
{
    return TicketValues{QStringLiteral("市立総合医療センター前"),
                        QStringLiteral("12-20-2026"),
                        QStringLiteral("08:15:00"),
                        12,
                        7,
                        3,
                        -1};
}

} // namespace

// The tests follow a design from text to output: accepted and refused files first, then template
// expansion, then the digits and the data of a barcode. Expected values in the later tables depend
// on withBarcodes() and sampleValues(), so a change to either reaches many rows.
class TestPluginDesign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullDesign()
    {
        // Starts with a UTF-8 byte order mark and a comment ending in CRLF, both ahead of the
        // header, while the remaining lines end in LF. So the header need not be the first line,
        // and line endings may be mixed.
        const QByteArray text = "\xEF\xBB\xBF# leading comment\r\n" + withBarcodes() +
                                "[notes]\n"
                                "  First line\n"
                                "\n"
                                "# kept: notes are literal\n"
                                "\n"
                                "[companies]\n"
                                "市営交通局\n"
                                "# a comment\n"
                                "北部バス\n"
                                "[text]\n"
                                "box = 10 20 80 16\n"
                                "font = ＭＳ 明朝\n"
                                "size = 12\n"
                                "bold = 1\n"
                                "align = right\n"
                                "colour = #B00000\n"
                                "text = No.{ticket:2} {{x}} {stop}\n"
                                "[box]\n"
                                "box = 0 0 200 100\n"
                                "border = 2\n"
                                "radius = 5\n"
                                "fill = #F0F0F0\n"
                                "[line]\n"
                                "from = 0 100\n"
                                "to = 200 100\n"
                                "style = dot\n";
        // The two names under [companies] have to match the count. The comment between them is not
        // a name.
        QByteArray props = replaced(text, "CompanyCount = 0", "CompanyCount = 2");
        const PluginDesign d = parsed(props);
        QCOMPARE(d.properties.PreviewWidth, 200);
        QCOMPARE(d.properties.BarcodePrint, 1);
        QCOMPARE(d.properties.BarcodeCount, 1);
        QCOMPARE(d.properties.RouteMax, 999);
        QCOMPARE(d.properties.BarcodeScheme, 2);
        QCOMPARE(d.properties.StopRangeLast, 60);
        QCOMPARE(d.properties.CompanyCount, 2);
        // Notes keep leading spaces, inner blank lines and lines starting with '#'. The blank line
        // just before the next section is dropped.
        QCOMPARE(d.notes, QStringLiteral("  First line\n\n# kept: notes are literal"));
        QCOMPARE(d.companies, (QStringList{QStringLiteral("市営交通局"), QStringLiteral("北部バス")}));
        // Items keep the file order across sections of different kinds: barcode, text, box, line.
        // The std::get calls below throw if an index holds another kind.
        QCOMPARE(d.items.size(), std::size_t(4));

        const auto& bc = std::get<BarcodeItem>(d.items[0]);
        QCOMPARE(bc.box, QRect(0, 0, 100, 40));
        QCOMPARE(bc.symbology, Symbology::Qr);

        const auto& t = std::get<TextItem>(d.items[1]);
        QCOMPARE(t.box, QRect(10, 20, 80, 16));
        QCOMPARE(t.face, QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(t.sizePt, 12);
        QVERIFY(t.bold);
        QCOMPARE(t.align, Align::Right);
        QCOMPARE(t.colour, 0xB00000u);
        // {ticket:2} pads 7 to 07, the doubled braces around x become single ones, and {stop}
        // gives the stop name.
        QCOMPARE(expandTemplate(t.text, d, sampleValues()),
                 QStringLiteral("No.07 {x} 市立総合医療センター前"));

        const auto& b = std::get<BoxItem>(d.items[2]);
        QCOMPARE(b.border, 2);
        QCOMPARE(b.radius, 5);
        QVERIFY(b.filled);
        QCOMPARE(b.fill, 0xF0F0F0u);

        const auto& l = std::get<LineItem>(d.items[3]);
        QCOMPARE(l.from, QPoint(0, 100));
        QCOMPARE(l.to, QPoint(200, 100));
        QCOMPARE(l.style, LineStyle::Dot);
        // The [line] section sets no width, so this is the default.
        QCOMPARE(l.width, 1);
    }

    void samples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("barcodes");
        QTest::addColumn<int>("companies");
        QTest::newRow("plain") << QStringLiteral("plain.4SP") << 0 << 0;
        QTest::newRow("barcode") << QStringLiteral("barcode.4SP") << 2 << 2;
    }
    void samples()
    {
        QFETCH(QString, file);
        QFETCH(int, barcodes);
        QFETCH(int, companies);
        // QFINDTESTDATA searches relative to this source file, among other places, so the test
        // does not depend on the working directory.
        QFile f(QFINDTESTDATA(QStringLiteral("../../samples/") + file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const PluginDesign d = parsed(f.readAll());
        QCOMPARE(d.properties.BarcodeCount, barcodes);
        QCOMPARE(d.companies.size(), companies);
        QVERIFY(!d.notes.isEmpty());
    }

    void documentedExampleParses()
    {
        QFile f(QFINDTESTDATA("../../docs/plugin-format.md"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray doc = f.readAll();
        // Finds the first fence after the "## Example" heading. The 4 added below skips the three
        // backticks and the newline, so the parser gets just the text between the fences.
        const qsizetype start = doc.indexOf("```\n", doc.indexOf("## Example"));
        const qsizetype end = doc.indexOf("```", start + 4);
        QVERIFY(start > 0 && end > start);
        const PluginDesign d = parsed(doc.mid(start + 4, end - start - 4));
        QCOMPARE(d.properties.BarcodeCount, 2);
        QCOMPARE(d.companies.size(), 2);
    }

    // Each row names the fault and a piece of the line it must be reported on. Where a text breaks
    // several rules, the expected fault also fixes which check comes first.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<DesignFault>("fault");
        QTest::addColumn<QByteArray>("at"); // the line holding this text; empty: the whole file

        using F = DesignFault;
        QTest::newRow("empty file") << QByteArray() << F::NotADesign << QByteArray();
        QTest::newRow("only comments") << QByteArray("# x\n\n") << F::NotADesign << QByteArray();
        QTest::newRow("other text") << QByteArray("\nhello\n") << F::NotADesign << QByteArray("hello");
        QTest::newRow("other version")
            << QByteArray("ticket-design 2\n") << F::NotADesign << QByteArray("ticket-design");
        // One byte over the limit. The text is also a single overlong line without a header, so
        // Oversize shows that the size is checked before the content.
        QTest::newRow("oversize") << QByteArray(kMaxDesignBytes + 1, '#') << F::Oversize << QByteArray();
        QTest::newRow("not utf-8") << plain("[notes]\nab\xFF\xFE\n") << F::Encoding << QByteArray("ab");
        // The NUL is added as a one-byte QByteArray because a plain string literal would be cut
        // off at it.
        QTest::newRow("nul byte") << plain("[notes]\nab" + QByteArray(1, '\0') + "c\n") << F::Encoding
                                  << QByteArray("ab");
        QTest::newRow("control character")
            << plain("[companies]\nA\x01\n") << F::Encoding << QByteArray("A\x01");
        QTest::newRow("line too long") << plain("[notes]\n" + QByteArray(kMaxLineChars + 1, 'x') + "\n")
                                       << F::OutOfRange << QByteArray("xxx");
        QTest::newRow("before any section")
            << QByteArray("ticket-design 1\nPreviewWidth = 1\n") << F::Syntax << QByteArray("PreviewWidth");
        QTest::newRow("no equals sign") << plain("[text]\nbox 0 0 1 1\n") << F::Syntax << QByteArray("box 0");
        // A hyphen is not allowed in a key name, so this is a syntax fault rather than an unknown
        // key.
        QTest::newRow("bad key name") << plain("[text]\nbox-x = 1\n") << F::Syntax << QByteArray("box-x");
        QTest::newRow("unknown section")
            << plain("[picture]\n") << F::UnknownSection << QByteArray("[picture]");
        QTest::newRow("second properties")
            << plain("[properties]\n") << F::DuplicateSection << QByteArray("[properties]");
        QTest::newRow("second notes")
            << plain("[notes]\na\n[notes]\n") << F::DuplicateSection << QByteArray("[notes]");
        QTest::newRow("unknown key") << plain("[text]\nbox = 0 0 9 9\ntext = a\nfile = /etc/passwd\n")
                                     << F::UnknownKey << QByteArray("file =");
        QTest::newRow("reserved not a property")
            << replaced(kPlain, "CompanyCount = 0", "CompanyCount = 0\nReserved = 0") << F::UnknownKey
            << QByteArray("Reserved");
        // Property names are case-sensitive.
        QTest::newRow("lower-case property")
            << replaced(kPlain, "DatePrint", "dateprint") << F::UnknownKey << QByteArray("dateprint");
        QTest::newRow("duplicate key") << plain("[text]\nbox = 0 0 9 9\nbox = 0 0 9 9\n") << F::DuplicateKey
                                       << QByteArray("box = 0 0 9 9");
        QTest::newRow("letters in number")
            << replaced(kPlain, "= 200", "= 2OO") << F::BadNumber << QByteArray("2OO");
        QTest::newRow("plus sign") << replaced(kPlain, "= 200", "= +200") << F::BadNumber
                                   << QByteArray("+200");
        QTest::newRow("hex number") << replaced(kPlain, "= 200", "= 0xC8") << F::BadNumber
                                    << QByteArray("0xC8");
        QTest::newRow("empty number")
            << replaced(kPlain, "= 200", "=") << F::BadNumber << QByteArray("PreviewWidth");
        // Too large for a 32-bit int, so it counts as no number at all. A value that can be read
        // but is not permitted, such as -100 below, gives OutOfRange instead.
        QTest::newRow("huge number") << replaced(kPlain, "= 200", "= 99999999999") << F::BadNumber
                                     << QByteArray("999");
        QTest::newRow("flag 2") << replaced(kPlain, "DatePrint = 1", "DatePrint = 2") << F::OutOfRange
                                << QByteArray("DatePrint");
        QTest::newRow("ticket too narrow")
            << replaced(kPlain, "= 200", "= 8") << F::OutOfRange << QByteArray("PreviewWidth");
        QTest::newRow("ticket too tall")
            << replaced(kPlain, "= 100", "= 1025") << F::OutOfRange << QByteArray("PreviewHeight");
        QTest::newRow("negative size")
            << replaced(kPlain, "= 100", "= -100") << F::OutOfRange << QByteArray("PreviewHeight");
        // An absent key has no line of its own, so the error points at the header of its section.
        // With the whole section absent, as in the next row, there is no line to give and it is 0.
        QTest::newRow("missing property")
            << replaced(kPlain, "TimePrint = 1\n", "") << F::MissingKey << QByteArray("[properties]");
        QTest::newRow("no properties")
            << QByteArray("ticket-design 1\n[notes]\nx\n") << F::MissingKey << QByteArray();
        // Turning BarcodePrint on makes the other barcode properties required; kPlain has none of
        // them.
        QTest::newRow("barcode properties missing")
            << replaced(kPlain, "BarcodePrint = 0", "BarcodePrint = 1") << F::MissingKey
            << QByteArray("[properties]");
        QTest::newRow("scheme 3") << replaced(withBarcodes(), "BarcodeScheme = 2", "BarcodeScheme = 3")
                                  << F::OutOfRange << QByteArray("BarcodeScheme");
        // The row edits StopRangeFirst, but the error belongs to StopRangeLast: 60 is a fine value
        // until it is compared with a first stop of 61.
        QTest::newRow("stop range reversed")
            << replaced(withBarcodes(), "StopRangeFirst = 1", "StopRangeFirst = 61") << F::OutOfRange
            << QByteArray("StopRangeLast");
        QTest::newRow("route max 0") << replaced(withBarcodes(), "RouteMax = 999", "RouteMax = 0")
                                     << F::OutOfRange << QByteArray("RouteMax");
        QTest::newRow("barcode count 0") << replaced(withBarcodes(), "BarcodeCount = 1", "BarcodeCount = 0")
                                         << F::OutOfRange << QByteArray("BarcodeCount");
        QTest::newRow("font size too big")
            << plain("[text]\nbox = 0 0 9 9\ntext = a\nsize = 73\n") << F::OutOfRange << QByteArray("size");
        QTest::newRow("empty font name")
            << plain("[text]\nbox = 0 0 9 9\ntext = a\nfont =\n") << F::BadValue << QByteArray("font");
        // The four numbers are fine one by one, but 150 + 51 = 201 passes the ticket width of 200.
        // Such a fault is reported at the section header, while a bad number on its own, like the
        // width 0 below, is reported at its key.
        QTest::newRow("box past the edge")
            << plain("[text]\nbox = 150 0 51 10\ntext = a\n") << F::OutOfRange << QByteArray("[text]");
        QTest::newRow("box of width 0")
            << plain("[box]\nbox = 0 0 0 10\n") << F::OutOfRange << QByteArray("box = 0");
        QTest::newRow("box of three numbers")
            << plain("[box]\nbox = 0 0 10\n") << F::BadValue << QByteArray("box = 0");
        QTest::newRow("negative coordinate")
            << plain("[box]\nbox = -1 0 10 10\n") << F::OutOfRange << QByteArray("box = -1");
        QTest::newRow("line past the edge")
            << plain("[line]\nfrom = 0 0\nto = 201 0\n") << F::OutOfRange << QByteArray("[line]");
        QTest::newRow("line width 0")
            << plain("[line]\nfrom = 0 0\nto = 1 0\nwidth = 0\n") << F::OutOfRange << QByteArray("width");
        QTest::newRow("line without end")
            << plain("[line]\nfrom = 0 0\n") << F::MissingKey << QByteArray("[line]");
        QTest::newRow("text without text")
            << plain("[text]\nbox = 0 0 9 9\n") << F::MissingKey << QByteArray("[text]");
        // A key with nothing after the equals sign is present but invalid, unlike the row above
        // where the key is absent.
        QTest::newRow("empty text") << plain("[text]\nbox = 0 0 9 9\ntext =\n") << F::BadValue
                                    << QByteArray("text =");
        QTest::newRow("colour by name")
            << plain("[box]\nbox = 0 0 9 9\ncolour = red\n") << F::BadValue << QByteArray("colour");
        QTest::newRow("short colour")
            << plain("[box]\nbox = 0 0 9 9\nfill = #FFF\n") << F::BadValue << QByteArray("fill");
        QTest::newRow("bad align") << plain("[text]\nbox = 0 0 9 9\ntext = a\nalign = middle\n")
                                   << F::BadValue << QByteArray("align");
        // Flags are read as numbers, so a word gives BadNumber and not the BadValue of the other
        // bad words above.
        QTest::newRow("bold yes") << plain("[text]\nbox = 0 0 9 9\ntext = a\nbold = yes\n") << F::BadNumber
                                  << QByteArray("bold");
        QTest::newRow("unknown field")
            << plain("[text]\nbox = 0 0 9 9\ntext = {fare}\n") << F::BadValue << QByteArray("{fare}");
        QTest::newRow("unclosed brace")
            << plain("[text]\nbox = 0 0 9 9\ntext = {stop\n") << F::BadValue << QByteArray("{stop");
        QTest::newRow("lone closing brace")
            << plain("[text]\nbox = 0 0 9 9\ntext = a}b\n") << F::BadValue << QByteArray("a}b");
        // A padding width is for number fields; {stop} is text.
        QTest::newRow("width on a text field")
            << plain("[text]\nbox = 0 0 9 9\ntext = {stop:3}\n") << F::BadValue << QByteArray("{stop");
        // A width of two digits is refused.
        QTest::newRow("width 10") << plain("[text]\nbox = 0 0 9 9\ntext = {ticket:10}\n") << F::BadValue
                                  << QByteArray("{ticket");
        QTest::newRow("unknown symbology") << withBarcodes("[barcode]\nbox = 0 0 99 40\nsymbology = ean13\n")
                                           << F::BadValue << QByteArray("ean13");
        QTest::newRow("rotate 45") << withBarcodes(
                                          "[barcode]\nbox = 0 0 99 40\nsymbology = qr\nrotate = 45\n")
                                   << F::BadValue << QByteArray("rotate");
        QTest::newRow("barcode without symbology")
            << withBarcodes("[barcode]\nbox = 0 0 99 40\n") << F::MissingKey << QByteArray("[barcode]");
        // BarcodePrint = 0 rules out both a [barcode] section and, in the next row, the {barcode}
        // field in a text.
        QTest::newRow("barcode on a plain design") << plain("[barcode]\nbox = 0 0 99 40\nsymbology = qr\n")
                                                   << F::Inconsistent << QByteArray("[barcode]");
        QTest::newRow("barcode digits on a plain design")
            << plain("[text]\nbox = 0 0 9 9\ntext = {barcode}\n") << F::Inconsistent
            << QByteArray("{barcode}");
        QTest::newRow("fewer barcodes than counted")
            << replaced(withBarcodes(), "BarcodeCount = 1", "BarcodeCount = 2") << F::Inconsistent
            << QByteArray();
        QTest::newRow("companies not counted")
            << plain("[companies]\nA\n") << F::Inconsistent << QByteArray();
        QTest::newRow("counted companies missing")
            << replaced(kPlain, "CompanyCount = 0", "CompanyCount = 1") << F::Inconsistent << QByteArray();
        // The box is the first item past the limit, and the error points at its header.
        QTest::newRow("too many items")
            << plain(items(kMaxDesignItems) + "[box]\nbox = 0 0 9 9\n") << F::TooMany << QByteArray("[box]");
        // CompanyCount is still 0 here, which would be inconsistent too, so the limit has to be
        // reported before the counts are compared.
        QTest::newRow("too many companies")
            << plain(companies(kMaxCompanies + 1)) << F::TooMany << QByteArray("Company 16");
        QTest::newRow("company name too long")
            << plain("[companies]\n" + QByteArray(33, 'c') + "\n") << F::OutOfRange << QByteArray("ccc");
        // Blank lines count towards the limit: kMaxNoteLines of them are accepted, and the line
        // after them is refused.
        QTest::newRow("too many note lines")
            << plain("[notes]\n" + QByteArray(kMaxNoteLines, '\n') + "last\n") << F::TooMany
            << QByteArray("last");
    }
    void refused()
    {
        QFETCH(QByteArray, text);
        QFETCH(DesignFault, fault);
        QFETCH(QByteArray, at);
        const DesignOrError r = parsePluginDesign(text);
        // Checked before std::get, which would throw on an accepted text instead of giving a
        // readable failure.
        QVERIFY2(std::holds_alternative<DesignError>(r), "accepted");
        const DesignError& e = std::get<DesignError>(r);
        QVERIFY2(!e.reason.isEmpty(), "no reason given");
        QCOMPARE(e.fault, fault);
        QCOMPARE(e.line, lineOf(text, at));
    }

    // The counterpart of refused_data: texts that sit exactly on a limit, so a comparison that is
    // off by one fails here or there.
    void limitsAccepted_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("most items") << plain(items(kMaxDesignItems));
        // The 16 is written out and has to change together with kMaxCompanies.
        QTest::newRow("most companies")
            << replaced(kPlain, "CompanyCount = 0", "CompanyCount = 16") + companies(kMaxCompanies);
        // The limit does not count the newline, as this line is kMaxLineChars long without it.
        QTest::newRow("longest line") << plain("[notes]\n" + QByteArray(kMaxLineChars, 'x') + "\n");
        QTest::newRow("largest file") << padded(kPlain, kMaxDesignBytes);
        QTest::newRow("smallest ticket") << replaced(replaced(kPlain, "= 200", "= 16"), "= 100", "= 16");
        // Coordinates may equal the ticket size: x runs from 0 to 200 and y from 0 to 100, both
        // ends included.
        QTest::newRow("items on the far edges")
            << plain("[box]\nbox = 0 0 200 100\n[line]\nfrom = 200 0\nto = 200 100\n");
        // Tabs around the equals sign are trimmed like spaces, and the carriage returns must not
        // end up in values or in the header line.
        QTest::newRow("crlf and tabs")
            << replaced(plain("[text]\nbox\t=\t0 0 9 9\ntext = a\n"), "\n", "\r\n");
        // Barcode properties are allowed without BarcodePrint = 1; they are merely not required
        // then.
        QTest::newRow("barcode keys on a plain design")
            << replaced(kPlain, "CompanyCount = 0", "CompanyCount = 0\nRouteMax = 99");
    }
    void limitsAccepted()
    {
        QFETCH(QByteArray, text);
        QVERIFY(text.size() <= kMaxDesignBytes);
        const DesignOrError r = parsePluginDesign(text);
        const auto* e = std::get_if<DesignError>(&r);
        // The message is built only if there is an error, because e is null for an accepted text.
        QVERIFY2(!e, e ? qPrintable(QStringLiteral("line %1: %2").arg(e->line).arg(e->reason)) : "");
    }

    void expand_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("ticket");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("expected");
        const QString us = QStringLiteral("12-20-2026");
        const QString t = QStringLiteral("08:15:00");
        QTest::newRow("plain values")
            << QByteArray("{stop}|{date}|{time}|{route}|{ticket}|{row}") << us << t << 12 << 7 << -1
            << QStringLiteral("市立総合医療センター前|12-20-2026|08:15:00|12|7|3");
        // The width is a minimum filled with zeros: route 12 at width 3 gives 012, row 3 at width
        // 4 gives 0003.
        QTest::newRow("padding") << QByteArray("{route:3}-{ticket:2}-{row:4}") << us << t << 12 << 7 << -1
                                 << QStringLiteral("012-07-0003");
        // A value longer than its width is not cut.
        QTest::newRow("padding shorter than value")
            << QByteArray("{route:1}") << us << t << 1234 << 7 << -1 << QStringLiteral("1234");
        // The sign does not count towards the width: -5 at width 3 becomes a minus and three
        // digits.
        QTest::newRow("negative ticket")
            << QByteArray("{ticket:3}") << us << t << 12 << -5 << -1 << QStringLiteral("-005");
        // With dashes the order is month, day, year. With slashes, as in the next row, it is year,
        // month, day.
        QTest::newRow("date parts, month first") << QByteArray("{year}年{month}月{day}日 {month:2}") << us
                                                 << t << 0 << 7 << -1 << QStringLiteral("2026年12月20日 12");
        // The parts are numbers, so 01 loses its zero as {month}, while {day:2} puts it back on
        // 05.
        QTest::newRow("date parts, year first")
            << QByteArray("{year}.{month}.{day:2}") << QStringLiteral("2024/01/05") << t << 0 << 7 << -1
            << QStringLiteral("2024.1.05");
        // Year first but with dashes fits neither form, so the three parts come out empty while
        // {date} still gives the text as it was received.
        QTest::newRow("date in another form")
            << QByteArray("[{year}{month}{day}]{date}") << QStringLiteral("2024-01-05") << t << 0 << 7 << -1
            << QStringLiteral("[]2024-01-05");
        QTest::newRow("time parts") << QByteArray("{hour}:{minute:2}:{second:2}") << us << t << 0 << 7 << -1
                                    << QStringLiteral("8:15:00");
        // Without seconds the time is not recognised, and even the hour, which is there, stays
        // empty.
        QTest::newRow("time in another form")
            << QByteArray("{hour}h") << us << QStringLiteral("8:15") << 0 << 7 << -1 << QStringLiteral("h");
        QTest::newRow("first company")
            << QByteArray("{company}") << us << t << 0 << 7 << 0 << QStringLiteral("市営");
        // The index counts from 0, so 1 is the second of the two names. An index of -1 or 2 gives
        // empty text in the rows below.
        QTest::newRow("second company")
            << QByteArray("{company}") << us << t << 0 << 7 << 1 << QStringLiteral("北部");
        QTest::newRow("no company chosen")
            << QByteArray("<{company}>") << us << t << 0 << 7 << -1 << QStringLiteral("<>");
        QTest::newRow("company out of range")
            << QByteArray("<{company}>") << us << t << 0 << 7 << 2 << QStringLiteral("<>");
        // Read from the left: two braces give a literal one, {ticket} gives 7, and the last two
        // give the closing brace.
        QTest::newRow("braces") << QByteArray("{{{ticket}}}") << us << t << 0 << 7 << -1
                                << QStringLiteral("{7}");
        // Route 12 padded to three digits, a 1 for an even route, then ticket 7 as three digits:
        // 012, 1, 007.
        QTest::newRow("barcode digits")
            << QByteArray("*{barcode}*") << us << t << 12 << 7 << -1 << QStringLiteral("*0121007*");
        // Ticket 61 is past StopRangeLast = 60, so the field is empty, but the text around it
        // stays.
        QTest::newRow("barcode digits out of range")
            << QByteArray("*{barcode}*") << us << t << 12 << 61 << -1 << QStringLiteral("**");
    }
    void expand()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, route);
        QFETCH(int, ticket);
        QFETCH(int, company);
        QFETCH(QString, expected);
        // The template goes through the parser, as it would in a file, before it is expanded. The
        // company names supply what {company} looks up.
        const QByteArray file = replaced(withBarcodes(), "CompanyCount = 0", "CompanyCount = 2") +
                                "[companies]\n市営\n北部\n[text]\nbox = 0 50 200 20\ntext = " + text + "\n";
        const PluginDesign d = parsed(file);
        TicketValues v = sampleValues();
        v.date = date;
        v.time = time;
        v.route = route;
        // The table columns are plain ints, while these two members are 16-bit, hence the casts.
        v.ticketNumber = int16_t(ticket);
        v.companyIndex = int16_t(company);
        // The text is the last item because withBarcodes() has already added a barcode before it.
        QCOMPARE(expandTemplate(std::get<TextItem>(d.items.back()).text, d, v), expected);
    }

    // Scheme 1 gives the ticket number in three digits. Scheme 2 puts the route and a direction
    // digit in front of it. An empty result means there is no code to print for these values.
    void barcodeDigits_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("routeMax");
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("ticket");
        QTest::addColumn<QString>("digits");
        QTest::newRow("serial") << 1 << 999 << 12 << 7 << QStringLiteral("007");
        // Route 0 would give no digits under scheme 2, as a later row shows, but scheme 1 does not
        // look at it.
        QTest::newRow("serial ignores the route") << 1 << 9 << 0 << 60 << QStringLiteral("060");
        QTest::newRow("serial, first stop") << 1 << 999 << 12 << 1 << QStringLiteral("001");
        QTest::newRow("serial, below the range") << 1 << 999 << 12 << 0 << QString();
        QTest::newRow("serial, above the range") << 1 << 999 << 12 << 61 << QString();
        QTest::newRow("even route returns") << 2 << 999 << 12 << 7 << QStringLiteral("0121007");
        // An odd route gets a 0 as its direction digit: 013, 0, 007.
        QTest::newRow("odd route goes out") << 2 << 999 << 13 << 7 << QStringLiteral("0130007");
        // The route is padded to as many digits as RouteMax has: with 99, route 5 becomes 05, then
        // 0 for odd and 042 for the ticket.
        QTest::newRow("route width follows RouteMax") << 2 << 99 << 5 << 42 << QStringLiteral("050042");
        // Six route digits, a 0 for an odd route and three ticket digits make ten.
        QTest::newRow("widest route") << 2 << 999999 << 999999 << 60 << QStringLiteral("9999990060");
        QTest::newRow("route 0 (none entered)") << 2 << 999 << 0 << 7 << QString();
        QTest::newRow("route above RouteMax") << 2 << 99 << 100 << 7 << QString();
        QTest::newRow("ticket out of range") << 2 << 999 << 12 << 61 << QString();
    }
    void barcodeDigits()
    {
        QFETCH(int, scheme);
        QFETCH(int, routeMax);
        QFETCH(int, route);
        QFETCH(int, ticket);
        QFETCH(QString, digits);
        // Filled in directly rather than parsed, so rows can use values without building a file
        // around them.
        DesignProperties p;
        p.BarcodePrint = 1;
        p.BarcodeScheme = scheme;
        p.RouteMax = routeMax;
        p.StopRangeFirst = 1;
        p.StopRangeLast = 60;
        TicketValues v = sampleValues();
        v.route = route;
        v.ticketNumber = int16_t(ticket);
        // The q58:: is needed because inside this class the plain name means the test method,
        // which hides the function.
        QCOMPARE(q58::barcodeDigits(p, v), digits);
        // The same values must give nothing once barcodes are switched off, whatever the row
        // expected before.
        p.BarcodePrint = 0;
        QCOMPARE(q58::barcodeDigits(p, v), QString());
    }

    void symbolData_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QByteArray>("data");
        // NW-7 needs start and stop characters, and they are part of the data here: A in front, B
        // behind.
        QTest::newRow("nw7 start and stop")
            << Symbology::Nw7 << QStringLiteral("0121007") << QByteArray("A0121007B");
        // Interleaved 2 of 5 encodes digits in pairs, so an odd count gets a leading zero: seven
        // digits become eight. The six digits of the next row stay as they are.
        QTest::newRow("itf odd count")
            << Symbology::Itf << QStringLiteral("0121007") << QByteArray("00121007");
        QTest::newRow("itf even count") << Symbology::Itf << QStringLiteral("050042") << QByteArray("050042");
        // No start or stop character is added here, unlike for NW-7.
        QTest::newRow("code 39") << Symbology::Code39 << QStringLiteral("007") << QByteArray("007");
        QTest::newRow("code 128") << Symbology::Code128 << QStringLiteral("007") << QByteArray("007");
        QTest::newRow("qr") << Symbology::Qr << QStringLiteral("0121007") << QByteArray("0121007");
    }
    void symbolData()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, digits);
        QFETCH(QByteArray, data);
        // Qualified for the same reason as barcodeDigits above: the test method has the same name.
        QCOMPARE(q58::symbolData(symbology, digits), data);
    }
};

// Parsing and expansion are tested without a GUI application; the QRect and QPoint values they
// produce come from QtCore.
QTEST_GUILESS_MAIN(TestPluginDesign)
#include "test_plugindesign.moc"
