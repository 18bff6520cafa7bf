// Drawing ticket designs and the plug-in calls built on them: text lands in
// its box, barcodes read back as the digits of their scheme, and the calls
// fill the record and the widgets or leave them alone for a refused file.
#include "platform/Fonts.h"
#include "preview/PluginCalls.h"
#include "preview/PluginRenderer.h"
#include "preview/core/PluginDesign.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// Builds the start of a design text. It ends in a newline, so a test can append item sections
// directly; the default properties switch the barcode off.
QByteArray header(int width, int height, const QByteArray& barcodeProps = "BarcodePrint = 0\n")
{
    return "ticket-design 1\n[properties]\nPreviewWidth = " + QByteArray::number(width) +
           "\nPreviewHeight = " + QByteArray::number(height) +
           "\nDatePrint = 1\nTimePrint = 1\nRoutePrint = 1\nStopNamePrint = 1\nCompanyCount = 0\n" +
           barcodeProps;
}

// Properties for tickets 1 to 60. A routeMax of 999 goes with three route digits in the expected
// barcodes, as in 012 for route 12.
QByteArray barcodeProps(int scheme, int routeMax, int count = 1)
{
    return "BarcodePrint = 1\nBarcodeCount = " + QByteArray::number(count) +
           "\nRouteMax = " + QByteArray::number(routeMax) +
           "\nBarcodeScheme = " + QByteArray::number(scheme) + "\nStopRangeFirst = 1\nStopRangeLast = 60\n";
}

// Parses a fixture that is meant to be valid. A refusal ends the program with its line and reason,
// since a helper that returns a value cannot use the QVERIFY macros, which return without one.
PluginDesign parsed(const QByteArray& text)
{
    DesignOrError r = parsePluginDesign(text);
    if (const auto* e = std::get_if<DesignError>(&r))
        qFatal("fixture refused at line %d: %s", e->line, qPrintable(e->reason));
    return std::get<PluginDesign>(r);
}

QString samplePath(const char* name)
{
    // The path is searched for relative to this source file, among other places. The result is
    // empty when nothing is found, and opening the sample then fails.
    return QFINDTESTDATA(QStringLiteral("../../samples/") + QLatin1StringView(name));
}

PluginDesign sample(const char* name)
{
    QFile f(samplePath(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("sample %s missing", name);
    return parsed(f.readAll());
}

// The expected barcodes rest on these values: route 12 and ticket 7 become 012 and 007. Changing
// them means changing the rows below as well.
TicketValues sampleValues()
{
    return TicketValues{QStringLiteral("市立総合医療センター前"),
                        QStringLiteral("12-20-2026"),
                        QStringLiteral("08:15:00"),
                        12,
                        7,
                        3,
                        0};
}

// The threshold takes in the darker part of antialiased glyph edges: a grey of 128 is ink, one of
// 200 is not. Strong colours count too, as pure green has a grey value of 127.
bool isInk(QRgb c)
{
    return qGray(c) < 160;
}

// Bounding box of the ink within area; null when there is none.
QRect inkBounds(const QImage& image, const QRect& area)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so the first ink
    // found sets the bounds. The loops include bottom() and right() because QRect counts them as
    // inside.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Compares exactly, without tolerance, so it suits flat fills and hard edges but not text. The
// area must lie within the image.
bool allOf(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour) return false;
        }
    }
    return true;
}

// What zbarimg reads in the image, one symbol a line, sorted; null when the
// tool is missing.
std::optional<QStringList> decode(const QImage& image)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (tool.isEmpty()) return std::nullopt;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ticket.png"));
    // Failures come back as a marked list entry, not as null: null makes the callers skip, while
    // an entry makes the comparison fail and shows what went wrong.
    if (!image.save(file)) return QStringList{QStringLiteral("<not saved>")};
    QProcess zbar;
    // Raw output leaves out the symbology name before each value. The lower length limits let
    // short serial codes such as 0007 and A007B be reported.
    zbar.start(tool, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Si25.min-length=2"),
                      QStringLiteral("-Scodabar.min-length=2"), file});
    if (!zbar.waitForFinished(30000)) return QStringList{QStringLiteral("<zbarimg hung>")};
    QStringList found = QString::fromLatin1(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorting makes the result independent of the order in which the tool finds the symbols, so
    // 0121007 comes before A0121007B wherever they stand on the ticket.
    found.sort();
    return found;
}

void saveArtifact(const QImage& image, const QString& name)
{
    // Nothing is written unless the variable is set, and a failed save is ignored, so artifacts
    // cannot change a test result.
    const QString dir = qEnvironmentVariable("Q58_ARTIFACTS");
    if (!dir.isEmpty() && QDir().mkpath(dir)) image.save(QDir(dir).filePath(name));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure. The file is closed when f goes out of scope, so its
    // content is complete for the caller.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Flattens the record into the order used by the expected lists of getPlgInfo_data; the two have
// to be changed together.
QList<int32_t> fieldsOf(const PluginInfo& info)
{
    return {info.Reserved,      info.PreviewWidth,   info.PreviewHeight, info.DatePrint,    info.TimePrint,
            info.RoutePrint,    info.StopNamePrint,  info.BarcodePrint,  info.BarcodeCount, info.RouteMax,
            info.BarcodeScheme, info.StopRangeFirst, info.StopRangeLast, info.CompanyCount};
}

// Painted over the whole image before a draw call. A pixel that still has this colour afterwards
// was left alone, which white could not show because the paper is white.
const QRgb kUntouched = qRgb(255, 0, 255);

// The default size is larger than the 224 by 112 plain sample, so a strip remains in which
// painting beyond the ticket would be seen.
QImage drawnBy(const QString& path, int width = 240, int height = 120)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter p(&image);
    drawTicket(path, p, sampleValues());
    return image;
}

} // namespace

class TestPluginRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before the other slots, so the substitutes are in place by the time a
    // design names one of the Japanese faces.
    void initTestCase() { installFontSubstitutes(); }

    void textLandsInItsBox_data()
    {
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<QByteArray>("align");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("gothic, left")
            << QByteArray("ＭＳ ゴシック") << QByteArray("left") << QByteArray("{ticket}番");
        QTest::newRow("mincho, centre")
            << QByteArray("ＭＳ 明朝") << QByteArray("center") << QByteArray("整理券");
        QTest::newRow("p-gothic, right")
            << QByteArray("ＭＳ Ｐゴシック") << QByteArray("right") << QByteArray("{route}系統");
        QTest::newRow("other family")
            << QByteArray("DejaVu Sans") << QByteArray("left") << QByteArray("No.{ticket:3}");
        // The stop name has 11 full-width characters, so twice the name is 22 at about 21 px, some
        // 460 px for a box of 200. It has to be condensed to less than half its width.
        QTest::newRow("too long, narrowed")
            << QByteArray("ＭＳ ゴシック") << QByteArray("left") << QByteArray("{stop}{stop}");
    }
    void textLandsInItsBox()
    {
        QFETCH(QByteArray, face);
        QFETCH(QByteArray, align);
        QFETCH(QByteArray, text);
        const QRect box(40, 30, 200, 40);
        const PluginDesign d =
            parsed(header(300, 120) + "[text]\nbox = 40 30 200 40\nsize = 16\nfont = " + face +
                   "\nalign = " + align + "\ntext = " + text + "\n");
        const QImage image = renderTicketImage(d, sampleValues());
        QCOMPARE(image.size(), QSize(300, 120));
        // The whole image is scanned, not just the box, so that text spilling over any side is
        // caught.
        const QRect ink = inkBounds(image, image.rect());
        QVERIFY2(!ink.isNull(), "nothing drawn");
        QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the box")
                                                   .arg(ink.x())
                                                   .arg(ink.y())
                                                   .arg(ink.width())
                                                   .arg(ink.height())));
        QVERIFY(ink.height() >= 12); // 16 pt is 21 px high
        // Narrowed text must still use the room it has, at least 180 of the 200 px; condensing too
        // far would fail here.
        if (text.startsWith("{stop}")) {
            QVERIFY(ink.width() >= box.width() * 9 / 10);
        } else if (align == "left") {
            // The few pixels of slack allow for the blank margin that glyphs carry inside their
            // own cell.
            QVERIFY(ink.left() - box.left() <= 3);
        } else if (align == "right") {
            QVERIFY(box.right() - ink.right() <= 3);
        } else {
            QVERIFY(qAbs(ink.center().x() - box.center().x()) <= 3);
            QVERIFY(qAbs(ink.center().y() - box.center().y()) <= 4);
        }
    }

    // A long text is narrowed to fit, down to a quarter of its width; past
    // that its end is cut off rather than squeezed into a smear, so a name
    // of any length draws as its first part does.
    void longTextIsCutNotSmeared_data()
    {
        QTest::addColumn<int>("length"); // full-width characters of the stop name
        QTest::addColumn<int>("shorter");
        QTest::addColumn<bool>("same");
        // 11 pt: 15 px a character; the box is 220 px wide, 880 px at most condensed.
        QTest::newRow("narrowed: every character counts") << 40 << 39 << false;
        // 100 characters at 15 px are 1500 px, already past the 880 px limit, so 32767 must draw
        // the very same picture. The row before stays below the limit with 600 and 585 px, where
        // one character more has to show.
        QTest::newRow("beyond the narrowest: the end is cut") << 32767 << 100 << true;
    }
    void longTextIsCutNotSmeared()
    {
        QFETCH(int, length);
        QFETCH(int, shorter);
        QFETCH(bool, same);
        const QRect box(4, 40, 220, 20);
        const PluginDesign d =
            parsed(header(228, 112) + "[text]\nbox = 4 40 220 20\nsize = 11\ntext = {stop}\n");
        TicketValues v = sampleValues();
        // Only the stop name changes between two draws, so a difference between the images can
        // come from nothing else.
        const auto draw = [&](int characters) {
            v.stopName = QString(characters, QChar(0x6771)); // 東
            return renderTicketImage(d, v);
        };
        const QImage image = draw(length);
        const QRect ink = inkBounds(image, image.rect().adjusted(1, 1, -1, -1));
        QVERIFY(box.contains(ink));
        QVERIFY(ink.width() >= box.width() * 9 / 10);
        QCOMPARE(image == draw(shorter), same);
    }

    void linesAndBoxes()
    {
        // The first box has a border and a fill, the second a border only, and the line is one
        // pixel wide. The checks below are exact to the pixel.
        const PluginDesign d =
            parsed(header(300, 120) + "[box]\nbox = 20 20 60 40\nborder = 3\nfill = #00FF00\n"
                                      "[box]\nbox = 100 20 60 40\nborder = 2\ncolour = #0000FF\n"
                                      "[line]\nfrom = 10 100\nto = 290 100\nwidth = 1\n");
        const QImage image = renderTicketImage(d, sampleValues());
        const QRgb black = qRgb(0, 0, 0);
        // The border lies inside the given rectangle: for y 20, height 40 and border 3 it covers
        // rows 20 to 22 and 57 to 59, leaving 54 by 34 px for the fill.
        QVERIFY(allOf(image, QRect(20, 20, 60, 3), black));
        QVERIFY(allOf(image, QRect(20, 57, 60, 3), black));
        QVERIFY(allOf(image, QRect(23, 23, 54, 34), qRgb(0, 255, 0)));
        // The row just above the box stays white, so the border neither spills outwards nor blurs.
        QVERIFY(allOf(image, QRect(19, 19, 62, 1), qRgb(255, 255, 255)));
        QVERIFY(allOf(image, QRect(100, 20, 2, 40), qRgb(0, 0, 255)));
        QVERIFY(allOf(image, QRect(102, 22, 56, 36), qRgb(255, 255, 255))); // no fill: paper shows
        // The line runs from x 10 up to but not including 290, which makes 280 px, all in row 100.
        // Row 99 must stay clean of antialiasing.
        QVERIFY(allOf(image, QRect(10, 100, 280, 1), black));
        QVERIFY(allOf(image, QRect(10, 99, 280, 1), qRgb(255, 255, 255)));
    }

    void barcodeReadsBack_data()
    {
        QTest::addColumn<QByteArray>("symbology");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QString>("read");
        // Scheme 2 reads as 012 for the route, one further digit, and 007 for the ticket. The A
        // and B are the start and stop characters of this symbology, which the reader reports
        // along with the digits.
        QTest::newRow("nw7, route") << QByteArray("nw7") << 2 << 12 << 0 << QStringLiteral("A0121007B");
        // Interleaved 2 of 5 encodes digits in pairs, so the seven digits get a leading zero to
        // make eight; the three serial digits become 0007 in the same way.
        QTest::newRow("itf, route") << QByteArray("itf") << 2 << 12 << 0 << QStringLiteral("00121007");
        QTest::newRow("code39, route") << QByteArray("code39") << 2 << 12 << 0 << QStringLiteral("0121007");
        QTest::newRow("code128, route") << QByteArray("code128") << 2 << 12 << 0 << QStringLiteral("0121007");
        QTest::newRow("qr, route") << QByteArray("qr") << 2 << 12 << 0 << QStringLiteral("0121007");
        QTest::newRow("nw7, serial") << QByteArray("nw7") << 1 << 12 << 0 << QStringLiteral("A007B");
        QTest::newRow("itf, serial") << QByteArray("itf") << 1 << 12 << 0 << QStringLiteral("0007");
        QTest::newRow("code39, serial") << QByteArray("code39") << 1 << 12 << 0 << QStringLiteral("007");
        QTest::newRow("code128, serial") << QByteArray("code128") << 1 << 12 << 0 << QStringLiteral("007");
        QTest::newRow("qr, serial") << QByteArray("qr") << 1 << 12 << 0 << QStringLiteral("007");
        // Route 13 has 0 as the digit between route and ticket where route 12 has 1, so the two
        // routes together cover both values of it.
        QTest::newRow("code128, odd route, turned")
            << QByteArray("code128") << 2 << 13 << 90 << QStringLiteral("0130007");
        QTest::newRow("nw7, turned back")
            << QByteArray("nw7") << 2 << 12 << 270 << QStringLiteral("A0121007B");
        QTest::newRow("qr, upside down") << QByteArray("qr") << 2 << 12 << 180 << QStringLiteral("0121007");
    }
    void barcodeReadsBack()
    {
        QFETCH(QByteArray, symbology);
        QFETCH(int, scheme);
        QFETCH(int, route);
        QFETCH(int, rotate);
        QFETCH(QString, read);
        const PluginDesign d = parsed(header(400, 400, barcodeProps(scheme, 999)) +
                                      "[barcode]\nbox = 10 10 380 380\nsymbology = " + symbology +
                                      "\nrotate = " + QByteArray::number(rotate) + "\n");
        TicketValues v = sampleValues();
        v.route = route;
        const QImage image = renderTicketImage(d, v);
        // Checked before decoding, so a machine without the reader still verifies that something
        // was drawn.
        QVERIFY(!inkBounds(image, QRect(10, 10, 380, 380)).isNull());
        const std::optional<QStringList> found = decode(image);
        // Skips only the current row; the remaining rows still run and make their own ink check.
        if (!found) QSKIP("zbarimg is not installed");
        QCOMPARE(*found, QStringList{read});
    }

    void noBarcodeOutsideWhatTheDesignEncodes_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("ticket");
        // One past the last stop of 60 set by barcodeProps; the row for ticket 0 lies just below
        // the first stop, 1.
        QTest::newRow("ticket above the stop range") << 12 << 61;
        QTest::newRow("ticket 0") << 12 << 0;
        QTest::newRow("no route entered") << 0 << 7;
        // One past the RouteMax of 999 that the design is built with.
        QTest::newRow("route above RouteMax") << 1000 << 7;
    }
    void noBarcodeOutsideWhatTheDesignEncodes()
    {
        QFETCH(int, route);
        QFETCH(int, ticket);
        // The text item lies below the barcode box without touching it, so the two areas can be
        // checked separately: the first must stay empty while the second has ink.
        const PluginDesign d = parsed(header(200, 100, barcodeProps(2, 999)) +
                                      "[barcode]\nbox = 10 10 180 60\nsymbology = code128\n"
                                      "[text]\nbox = 10 75 180 20\ntext = {ticket}\n");
        TicketValues v = sampleValues();
        v.route = route;
        v.ticketNumber = int16_t(ticket);
        const QImage image = renderTicketImage(d, v);
        QVERIFY(inkBounds(image, QRect(10, 10, 180, 60)).isNull());
        QVERIFY(!inkBounds(image, QRect(10, 75, 180, 20)).isNull()); // the rest of the ticket is drawn
    }

    void samples_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("plain") << QByteArray("plain.4SP") << QStringList();
        QTest::newRow("barcode") << QByteArray("barcode.4SP")
                                 << QStringList{QStringLiteral("0121007"), QStringLiteral("A0121007B")};
    }
    void samples()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, read);
        const PluginDesign d = sample(file.constData());
        const QImage image = renderTicketImage(d, sampleValues());
        // The name is cut at the first dot, so plain.4SP is saved as ticket-plain.png.
        saveArtifact(image,
                     QStringLiteral("ticket-%1.png").arg(QString::fromLatin1(file.left(file.indexOf('.')))));
        // Every text item of the samples has something to show for these values.
        for (const DesignItem& item : d.items) {
            // Items of other kinds are passed over. The message on failure is the expanded text,
            // which tells which item came out blank.
            if (const auto* t = std::get_if<TextItem>(&item))
                QVERIFY2(!inkBounds(image, t->box).isNull(),
                         qPrintable(expandTemplate(t->text, d, sampleValues())));
        }
        // zbar wants more than one pixel a module.
        const std::optional<QStringList> found =
            decode(image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (!found) QSKIP("zbarimg is not installed");
        // For the plain sample the expected list is empty, so a symbol read by mistake would fail
        // as well.
        QCOMPARE(*found, read);
    }

    void getPlgInfo_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int32_t>>("fields");
        QTest::newRow("plain") << QByteArray("plain.4SP")
                               << QList<int32_t>{0, 224, 112, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        // In the order of fieldsOf: 228 by 112, the four print switches on, then barcode on, two
        // barcodes, RouteMax 999, scheme 2, stops 1 to 60 and two companies.
        QTest::newRow("barcode") << QByteArray("barcode.4SP")
                                 << QList<int32_t>{0, 228, 112, 1, 1, 1, 1, 1, 2, 999, 2, 1, 60, 2};
    }
    void getPlgInfo()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int32_t>, fields);
        const std::optional<PluginInfo> info = pluginInfo(samplePath(file.constData()));
        QVERIFY(info);
        QCOMPARE(fieldsOf(*info), fields);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name"); // under a scratch folder; empty for an empty path
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty path") << QString() << QByteArray();
        // The empty content keeps refusedFiles from writing the file, so the path names something
        // that does not exist.
        QTest::newRow("missing file") << QStringLiteral("none.4SP") << QByteArray();
        QTest::newRow("folder") << QStringLiteral("folder.4SP") << QByteArray();
        // The explicit length keeps the zero bytes; without it the content would end after the
        // third byte.
        QTest::newRow("not a design") << QStringLiteral("text.4SP") << QByteArray("MZ\x90\0\3\0\0\0", 8);
        // A box takes four numbers, and this one has three.
        QTest::newRow("malformed") << QStringLiteral("bad.4SP") << header(200, 100) + "[text]\nbox = 1 1 1\n";
        // The filler alone is as long as the limit, so together with the header the file is
        // certain to exceed it.
        QTest::newRow("oversize") << QStringLiteral("big.4SP")
                                  << header(200, 100) + QByteArray(kMaxDesignBytes, '#') + "\n";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QString path;
        if (!name.isEmpty()) {
            path = dir.filePath(name);
            if (name == u"folder.4SP")
                QVERIFY(QDir().mkdir(path));
            else if (!content.isEmpty())
                QVERIFY(writeFile(path, content));
        }
        // All four calls are tried on the same refused path, and each has its own way of giving
        // nothing: no record, an empty string, an empty list and an untouched image.
        QVERIFY(!pluginInfo(path));
        QCOMPARE(pluginNotes(path), QString());
        QCOMPARE(pluginCompanies(path), QStringList());
        QVERIFY(allOf(drawnBy(path), QRect(0, 0, 240, 120), kUntouched));
    }

    void notesAndCompanies()
    {
        const QString notes = pluginNotes(samplePath("barcode.4SP"));
        // The expected notes come from parsing the sample directly, so this checks that the call
        // passes them on unaltered.
        QCOMPARE(notes, sample("barcode.4SP").notes);
        // Shows that the sample has notes of more than one line; two empty strings would have
        // passed the comparison above.
        QVERIFY(notes.contains(u'\n'));
        QCOMPARE(pluginCompanies(samplePath("barcode.4SP")),
                 QStringList({QStringLiteral("市営交通局"), QStringLiteral("北部バス")}));
        QCOMPARE(pluginCompanies(samplePath("plain.4SP")), QStringList());
    }

    void drawsTicket()
    {
        const QImage image = drawnBy(samplePath("plain.4SP"));
        QVERIFY(allOf(image, QRect(224, 0, 16, 120), kUntouched)); // only the ticket is painted
        // Drawing through a file path must give the same pixels as rendering the parsed design
        // directly, so the 224 by 112 corner is compared with that image.
        QCOMPARE(image.copy(0, 0, 224, 112), renderTicketImage(sample("plain.4SP"), sampleValues()));
        QCOMPARE(drawnBy(samplePath("plain.4SP")), image); // the cached design draws alike
    }

    void cacheFollowsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.4SP"));
        // The base time is fixed once and lies in the past. Each rewrite sets its stamp from it
        // explicitly, so the test needs no waiting and does not depend on the clock of the file
        // system.
        const QDateTime when = QDateTime::currentDateTime().addSecs(-100);
        // Replaces the file and sets its time, giving false if any step fails, so that a rewrite
        // that did not happen is not mistaken for a cache result.
        auto rewrite = [&](const QByteArray& bytes, int secs) {
            QFile f(path);
            // Flush first: a later flush would stamp the file with the current time.
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
                   f.flush() && f.setFileTime(when.addSecs(secs), QFileDevice::FileModificationTime);
        };
        QVERIFY(rewrite(header(150, 100), 0));
        // With value_or a refused file shows up as a failed comparison of widths instead of an
        // access to an empty optional.
        QCOMPARE(pluginInfo(path).value_or(PluginInfo{}).PreviewWidth, 150);
        QVERIFY(rewrite(header(160, 100), 0)); // same size and time: the cached design stands
        QCOMPARE(pluginInfo(path).value_or(PluginInfo{}).PreviewWidth, 150);
        // Widths 150, 160 and 170 all have three digits, so the file keeps its length and only the
        // newer time can make the cache read it again.
        QVERIFY(rewrite(header(170, 100), 1)); // same size, newer
        QCOMPARE(pluginInfo(path).value_or(PluginInfo{}).PreviewWidth, 170);
        // The fourth digit makes the file one byte longer under an unchanged time, so the size
        // alone must trigger the reread. This width is refused, and the earlier 170 must not be
        // handed out in its place.
        QVERIFY(rewrite(header(1800, 100), 1)); // larger, same time
        QVERIFY(!pluginInfo(path));
        // An acceptable file after a refused one has to be read again, so a refusal does not stick
        // to the path.
        QVERIFY(rewrite(header(180, 100), 2));
        QCOMPARE(pluginInfo(path).value_or(PluginInfo{}).PreviewWidth, 180);
    }
};

QTEST_MAIN(TestPluginRender)
#include "test_pluginrender.moc"
