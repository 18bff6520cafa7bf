#pragma once
// The hidden sampling surface of the stop-name display: a character is
// printed on it without smoothing, and every exactly black pixel becomes one
// 2 x 2 dot on the canvas. Its font state (face, size, weight, print
// position) carries over from one print to the next, as a drawing surface's
// does.
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

namespace q58 {

class DotSampler
{
public:
    DotSampler();

    // Clears to white and returns the print position to (0, 0).
    void clear();

    void setFace(const QString& face) { m_face = face; }
    void setPointSize(double pt) { m_pointSize = pt; }
    void setBold(bool bold) { m_bold = bold; }
    void setPrintPosition(int x, int y)
    {
        m_printX = x;
        m_printY = y;
    }

    const QString& face() const { return m_face; }
    double pointSize() const { return m_pointSize; }
    bool bold() const { return m_bold; }

    // Prints text in black with its cell top at the print position.
    void print(const QString& text);

    // Puts a dot of colour rgb on canvas at (ox + 3i, oy + 3j) for every
    // black sample pixel (i, j) of the first `columns` columns. Dots outside
    // the canvas are dropped.
    void sampleInto(QImage& canvas, int ox, int oy, QRgb rgb, int columns = 18) const;

    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    QString m_face;
    double m_pointSize;
    bool m_bold = false;
    int m_printX = 0;
    int m_printY = 0;
};

// Puts a dot of colour rgb on canvas at (ox + 3i, oy + 3j) for every exactly
// black pixel (i, j) of sample, in its first `columns` columns (a half-width
// character takes half of the 18). Dots outside the canvas are dropped; the
// canvas is a Format_RGB32 image (nothing is drawn on any other).
void sampleDots(const QImage& sample, QImage& canvas, int ox, int oy, QRgb rgb, int columns = 18);

} // namespace q58
