/*
 * Turns a caption into positioned pieces of text and draws them. Without gaps, Qt's text layout
 * breaks the lines and the pieces are stacked at the font's pixel size; with gaps, characters are
 * placed one by one and a run of blanks jumps past the next gap. Both ways give top left corners
 * in the coordinates of the area passed in, and paint() adds the ascent to reach the baseline.
 * Nothing is kept between calls.
 */
#include "settings/OptionsDialogCaptionLayout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace q58::caption {
namespace {

constexpr int kGapMargin = 2; // between a gap's right edge and the text after it

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x3000);
}

// QFontInfo gives the size of the font in use, also where the QFont was set in points and its own
// pixelSize() is -1.
int pitchOf(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

std::vector<Piece> wrapped(const QString& text, const QFont& font, const QRect& area, bool centred)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the length is read, since it decides where the line
        // breaks.
        line.setLineWidth(area.width());
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();

    const int pitch = pitchOf(font);
    // The last line counts with its full height: three lines at pitch 12 and font height 15 take 2
    // * 12 + 15 = 39, and centred in an area 60 high they start 10 below its top.
    const int height = lines.empty() ? 0 : int(lines.size() - 1) * pitch + QFontMetrics(font).height();
    const int top = centred ? area.top() + (area.height() - height) / 2 : area.top();
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString part = text.mid(lines[i].first, lines[i].second);
        // A blank line gives no piece but keeps its index, so the lines after it stay in their
        // rows.
        if (!part.trimmed().isEmpty()) pieces.push_back({QPointF(area.left(), top + int(i) * pitch), part});
    }
    return pieces;
}

std::vector<Piece> gapped(const QString& text, const QFont& font, const QRect& area, bool centred,
                          QList<QRect> gaps)
{
    const QFontMetrics fm(font);
    const int pitch = pitchOf(font);
    // Reading order: along the line, and line by line for a wrapped caption.
    const auto line = [&](const QRect& r) { return centred ? 0 : r.center().y() / pitch; };
    std::sort(gaps.begin(), gaps.end(), [&](const QRect& a, const QRect& b) {
        return line(a) != line(b) ? line(a) < line(b) : a.left() < b.left();
    });
    const QList<QRect> all = gaps;
    std::vector<Piece> pieces;
    int x = area.left();
    int y = centred ? area.top() + (area.height() - fm.height()) / 2 : area.top();
    int pending = 0;        // next gap to pass
    int endX = x, endY = y; // where the last piece ends, to join the next character to it

    const auto place = [&](const QString& ch) {
        const int w = fm.horizontalAdvance(ch);
        if (!centred) {
            // QRect::right() is the last pixel inside, hence the + 1. A character wider than the
            // area stays at the left edge instead of wrapping again.
            if (x + w > area.right() + 1 && x > area.left()) {
                x = area.left();
                y += pitch;
            }
            for (const QRect& g : all)
                if (QRect(x, y, w, pitch).intersects(g)) y = g.bottom() + 1;
        }
        // A wrap or a jump over a gap breaks the match with the last end and so starts a new
        // piece.
        if (!pieces.empty() && x == endX && y == endY)
            pieces.back().text += ch;
        else
            pieces.push_back({QPointF(x, y), ch});
        x += w;
        endX = x;
        endY = y;
    };

    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        const bool blank = isBlank(text[i]);
        while (end < text.size() && isBlank(text[end]) == blank)
            ++end;
        const QString run = text.mid(i, end - i);
        if (blank) {
            if (pending < gaps.size()) {
                const QRect& g = gaps[pending++];
                // The blanks' own width is dropped: a gap from 40 to 99 puts the next character at
                // 102.
                x = g.right() + 1 + kGapMargin;
                if (!centred) y = std::max(y, g.center().y() - pitch / 2);
            } else {
                x += fm.horizontalAdvance(run);
            }
        } else {
            for (qsizetype k = 0; k < run.size(); ++k) {
                // A surrogate pair is measured and placed as one character.
                const qsizetype n = run[k].isHighSurrogate() && k + 1 < run.size() ? 2 : 1;
                place(run.mid(k, n));
                k += n - 1;
            }
        }
        i = end;
    }
    return pieces;
}

} // namespace

std::vector<Piece> layOut(const QString& text, const QFont& font, const QRect& area, bool centred,
                          const QList<QRect>& gaps)
{
    return gaps.isEmpty() ? wrapped(text, font, area, centred) : gapped(text, font, area, centred, gaps);
}

void paint(QPainter& p, const std::vector<Piece>& pieces, const QFont& font, const QColor& colour)
{
    const int ascent = QFontMetrics(font).ascent();
    p.setFont(font);
    p.setPen(colour);
    for (const Piece& piece : pieces)
        p.drawText(piece.topLeft + QPointF(0, ascent), piece.text);
}

} // namespace q58::caption
