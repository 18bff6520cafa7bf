#pragma once
// Digit surfaces drawn once and kept for every display that shares this
// store: a route has few distinct fares, and a step back shows the ones just
// left, so most redraws of the fare panel's forty slots find theirs here.
// The fare panel shares one store among its slots; a display on its own has
// its own.
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <deque>

namespace q58 {

// Everything the surface of unlit places depends on.
struct DigitSurfaceLook
{
    QSize surface;
    int32_t back = 0;
    int32_t unlit = 0;
    int16_t style = 0;
    int16_t size = 0;
    bool bold = false;
    int pitch = 0;
    int places = 0;
    bool operator==(const DigitSurfaceLook&) const = default;
};

// A surface as drawn: its look and the text lit on it.
struct DrawnDigits
{
    DigitSurfaceLook look;
    int32_t lit = 0;
    QString text;
    bool operator==(const DrawnDigits&) const = default;
};

size_t qHash(const DigitSurfaceLook& k, size_t seed = 0);
size_t qHash(const DrawnDigits& k, size_t seed = 0);

class DigitSurfaces
{
public:
    // The surface of look with text lit right-aligned in lit, one character
    // per place (a space leaves its place unlit); a null image when
    // the surface cannot be made.
    QImage surface(const DigitSurfaceLook& look, int32_t lit, const QString& text);

private:
    const QImage& unlit(const DigitSurfaceLook& look);
    QImage recycled(QSize size);

    // The background with every place an unlit 8, per look.
    QHash<DigitSurfaceLook, QImage> m_unlit;
    QHash<DrawnDigits, QImage> m_drawn;
    std::deque<DrawnDigits> m_order; // oldest first
};

} // namespace q58
