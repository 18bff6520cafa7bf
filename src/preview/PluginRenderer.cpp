/*
 * Paints a ticket design through a QPainter. renderTicket lays down the paper, works out the
 * barcode digits once and hands each item to the drawing function for its type, so later items
 * cover earlier ones. Text passes through expandTemplate before it is measured and squeezed into
 * its box; digits pass through symbolData and barcodeImage and are then scaled by barcodeTarget.
 * The item functions save and restore the painter, so no pen, clip or transform leaks from one
 * item to the next.
 */
#include "preview/PluginRenderer.h"

#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace q58 {

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kPaperEdge = 0xFFC8C8C8;
constexpr int kDotsPerMeter96 = 3780; // 96 dpi

QColor rgb(uint32_t colour)
{
    // The colour holds only red, green and blue; the top byte is set to make it opaque.
    return QColor::fromRgb(QRgb(0xFF000000u | colour));
}

struct SymbolDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(Symbology s)
{
    switch (s) {
    case Symbology::Nw7:
        return BARCODE_CODABAR;
    case Symbology::Itf:
        return BARCODE_C25INTER;
    case Symbology::Code39:
        return BARCODE_CODE39;
    case Symbology::Code128:
        return BARCODE_CODE128;
    case Symbology::Qr:
        return BARCODE_QRCODE;
    }
    // Reached only by a value outside the cases above.
    return BARCODE_CODE128;
}

// Text wider than its box is narrowed to fit, as a ticket printer condenses
// a long stop name, but to no less than this part of its width: what would
// need more is cut off, so that a long text costs what its box can show.
constexpr int kMostCondensed = 4;

// The start of text, cut between characters, that is no wider than width;
// only that much of it is ever measured.
QString fittingStart(const QString& text, const QFontMetrics& fm, int width)
{
    int advance = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and kept as one character, so the cut cannot fall between
        // its halves.
        const qsizetype n = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        advance += n == 1 ? fm.horizontalAdvance(text.at(end)) : fm.horizontalAdvance(text.mid(end, n));
        if (advance > width) break;
        end += n;
    }
    return end == text.size() ? text : text.left(end);
}

void drawText(QPainter& p, const TextItem& item, const QString& whole)
{
    if (whole.isEmpty()) return;
    const QFont font = sharpFont(item.face.isEmpty() ? kGothic : item.face, item.sizePt, item.bold);
    const QFontMetrics fm(font, p.device());
    const QRect& box = item.box;
    // A box 100 pixels wide keeps at most 400 pixels of text, so the scale below does not drop
    // under 0.25.
    const QString text = fittingStart(whole, fm, box.width() * kMostCondensed);
    if (text.isEmpty()) return;
    // At least 1, so that characters without any advance cannot lead to a division by zero.
    const int advance = std::max(1, fm.horizontalAdvance(text));
    const double sx = advance > box.width() ? double(box.width()) / advance : 1.0;
    // The width after condensing. Condensed text fills the box, so alignment moves only text that
    // is narrower than its box.
    const int drawn = std::min(advance, box.width());
    int x = box.x();
    if (item.align == Align::Center)
        x += (box.width() - drawn) / 2;
    else if (item.align == Align::Right)
        x += box.width() - drawn;
    // Centres ascent plus descent in the box. With y 10, height 20, ascent 12 and descent 4 the
    // baseline is 10 + 2 + 12 = 24.
    const int baseline = box.y() + (box.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent();

    p.save();
    // Set before translate and scale because the box is in ticket coordinates; intersecting keeps
    // a clip the caller has set.
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(rgb(item.colour));
    // The origin moves to the start of the text first, so that the scale narrows the text towards
    // that point and leaves its position alone.
    p.translate(x, baseline);
    p.scale(sx, 1.0);
    p.drawText(0, 0, text);
    p.restore();
}

void drawLine(QPainter& p, const LineItem& item)
{
    // Indexed by the value of LineStyle, so the order must follow that enum.
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    QPen pen(rgb(item.colour), item.width, kStyles[int(item.style)], Qt::FlatCap);
    p.save();
    p.setPen(pen);
    p.drawLine(item.from, item.to);
    p.restore();
}

void drawBox(QPainter& p, const BoxItem& item)
{
    // Filled as areas, not stroked, so that a border stays inside its box.
    const QRectF outer(item.box);
    const double b = item.border;
    const QRectF inner = outer.adjusted(b, b, -b, -b);
    QPainterPath outerPath;
    outerPath.addRoundedRect(outer, item.radius, item.radius);
    QPainterPath innerPath;
    // A border that uses up the whole box leaves the inner path empty, and the border colour then
    // fills all of the outer path. A 10 x 10 box with border 5 is such a case.
    if (inner.width() > 0 && inner.height() > 0) {
        // The inner corner shrinks by the border, which keeps the border equally thick around the
        // curve.
        const double r = std::max(0.0, item.radius - b);
        innerPath.addRoundedRect(inner, r, r);
    }
    p.save();
    p.setPen(Qt::NoPen);
    // With a border only the inside is filled, so the fill does not show at the border's rounded
    // outer corners.
    if (item.filled) p.fillPath(item.border > 0 ? innerPath : outerPath, rgb(item.fill));
    if (item.border > 0) p.fillPath(outerPath.subtracted(innerPath), rgb(item.colour));
    p.restore();
}

// Bars keep whole pixels along the symbol so that it stays readable; the bar
// length follows the box.
QRectF barcodeTarget(const BarcodeItem& item, const QSize& symbol)
{
    const QRect& box = item.box;
    // Whole multiples when the symbol fits, a fraction when it does not: room 250 for size 100
    // gives 2, room 80 gives 0.8.
    auto fit = [](int room, int size) { return room >= size ? double(room / size) : double(room) / size; };
    double w = box.width();
    double h = box.height();
    if (item.symbology == Symbology::Qr) {
        // One scale for both directions keeps the modules square; the tighter direction decides.
        const double s = std::min(fit(box.width(), symbol.width()), fit(box.height(), symbol.height()));
        w = s * symbol.width();
        h = s * symbol.height();
    } else if (item.rotate == 0 || item.rotate == 180) {
        // Unrotated or upside down, the bars follow each other along x, so only the width is held
        // to the scale. A 250 wide box with a 100 wide symbol draws 200 pixels, centred with 25
        // left on each side.
        w = fit(box.width(), symbol.width()) * symbol.width();
    } else {
        h = fit(box.height(), symbol.height()) * symbol.height();
    }
    return QRectF(box.x() + (box.width() - w) / 2, box.y() + (box.height() - h) / 2, w, h);
}

void drawBarcode(QPainter& p, const BarcodeItem& item, const QString& digits)
{
    if (digits.isEmpty()) return;
    const QImage symbol = barcodeImage(item.symbology, symbolData(item.symbology, digits), item.rotate);
    if (symbol.isNull()) return;
    p.save();
    p.setClipRect(item.box, Qt::IntersectClip);
    // Smoothing would blend neighbouring modules into grey edges.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(barcodeTarget(item, symbol.size()), symbol);
    p.restore();
}

} // namespace

QImage barcodeImage(Symbology symbology, const QByteArray& data, int rotate)
{
    // The handle frees the symbol on every return below.
    const std::unique_ptr<zint_symbol, SymbolDeleter> s(ZBarcode_Create());
    if (!s) return QImage();
    s->symbology = zintSymbology(symbology);
    s->scale = 0.5f; // one pixel per module in raster output
    s->show_hrt = 0;
    s->output_options |= BARCODE_QUIET_ZONES;
    if (symbology != Symbology::Qr) s->height = 8.0f; // stretched to the box afterwards
    const int r = ZBarcode_Encode_and_Buffer(
        s.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), rotate);
    // Codes below ZINT_ERROR are warnings, and the symbol made with them is still used.
    if (r >= ZINT_ERROR || !s->bitmap || s->bitmap_width <= 0 || s->bitmap_height <= 0) return QImage();
    // The rows are packed at three bytes per pixel. The stride must be given, as QImage otherwise
    // expects rows aligned to four bytes.
    const QImage wrapped(reinterpret_cast<const uchar*>(s->bitmap), s->bitmap_width, s->bitmap_height,
                         qsizetype(s->bitmap_width) * 3, QImage::Format_RGB888);
    return wrapped.copy(); // the bitmap goes with the symbol
}

void renderTicket(QPainter& p, const PluginDesign& design, const TicketValues& values)
{
    const QRect paper(0, 0, design.properties.PreviewWidth, design.properties.PreviewHeight);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(paper, QColor::fromRgb(kPaper));
    p.setPen(QColor::fromRgb(kPaperEdge));
    // A one pixel outline reaches one pixel past the rectangle's size, so the rectangle is made
    // smaller: on paper 200 wide the right edge falls on column 199.
    p.drawRect(paper.adjusted(0, 0, -1, -1));
    const QString digits = barcodeDigits(design.properties, values);
    for (const DesignItem& item : design.items) {
        if (const auto* t = std::get_if<TextItem>(&item))
            drawText(p, *t, expandTemplate(t->text, design, values));
        else if (const auto* l = std::get_if<LineItem>(&item))
            drawLine(p, *l);
        else if (const auto* b = std::get_if<BoxItem>(&item))
            drawBox(p, *b);
        else if (const auto* c = std::get_if<BarcodeItem>(&item))
            drawBarcode(p, *c, digits);
    }
    p.restore();
}

QImage renderTicketImage(const PluginDesign& design, const TicketValues& values)
{
    QImage image(design.properties.PreviewWidth, design.properties.PreviewHeight, QImage::Format_RGB32);
    // Set before the painter starts, since the font metrics in drawText are taken for the device
    // and its resolution.
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(Qt::white);
    QPainter p(&image);
    renderTicket(p, design, values);
    return image;
}

} // namespace q58
