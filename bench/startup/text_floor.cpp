// The fair floor for start-up: a window of the fare panel's size drawing
// what its first frame cannot do without, one line of Japanese in the
// stop name's face and "8888" in the digit face, unantialiased, through the
// program's own font substitutions. Costs what any program showing that text
// pays (fontconfig's set-up, the faces' first glyphs), and nothing more.
#include "FirstPaint.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextFloorWindow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
        p.setPen(Qt::white);
        p.setFont(q58::sharpFont(q58::kGothic, 14.25, true));
        p.drawText(20, 40, QStringLiteral("次は　市役所前"));
        p.setFont(q58::digitFont(q58::kDigitFaceA, 17, 26, true));
        p.drawText(20, 100, QStringLiteral("8888"));
        p.end();
        q58::bench::firstPaintDone(m_painted);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    q58::installFontSubstitutes();
    TextFloorWindow w;
    w.setFixedSize(711, 344);
    w.show();
    return app.exec();
}
