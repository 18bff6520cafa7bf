// The fare panel's stored position.
#include "panel/Form1.h"
#include "panel/PanelScaler.h"
#include "settings/mdlIniIoEx.h"

#include <cmath>

namespace q58 {
namespace {

constexpr int kUnitsPerPixel = 15; // 1/1440 inch at 96 dots per inch

int toPixels(qint32 units)
{
    return int(std::lround(double(units) / kUnitsPerPixel));
}

} // namespace

void Form1::GetFormInfo()
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    // Full screen, the place kept is the one the window goes back to.
    const PanelScaler* scaler = PanelScaler::of(*this);
    const QPoint at = scaler ? scaler->restingPosition() : pos();
    FormPos& stored = AppSettingsRecord().Form;
    stored.Left = qint32(at.x()) * kUnitsPerPixel;
    stored.Top = qint32(at.y()) * kUnitsPerPixel;
}

void Form1::SetFormInfo()
{
    const FormPos& stored = AppSettingsRecord().Form;
    move(toPixels(stored.Left), toPixels(stored.Top));
}

} // namespace q58
