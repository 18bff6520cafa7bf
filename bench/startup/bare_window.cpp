// The yardstick for start-up: a bare Qt Widgets window of the fare panel's
// size, drawing no text.
#include "FirstPaint.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0x20, 0x20, 0x20));
        q58::bench::firstPaintDone(m_painted);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow w;
    w.setFixedSize(711, 344);
    w.show();
    return app.exec();
}
