#pragma once
// Caption layout for the options dialog's labels, check boxes and option
// buttons: lines wrapped within the width at a pitch of the font's pixel
// size, the way the dialog was designed, and captions with gaps — runs of
// blanks over which a list lies — laid out around those lists so that no
// word hides beneath one.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace q58::caption {

struct Piece
{
    QPointF topLeft;
    QString text;
};

// Without gaps: wrapped lines, from the top of `area` or centred in it.
// With gaps (rectangles in the same coordinates as `area`): each run of
// blanks moves on to just past the next gap in reading order; text never
// lies under a gap. A centred caption with gaps stays on one line.
std::vector<Piece> layOut(const QString& text, const QFont& font, const QRect& area, bool centred,
                          const QList<QRect>& gaps = {});

void paint(QPainter& p, const std::vector<Piece>& pieces, const QFont& font, const QColor& colour);

} // namespace q58::caption
