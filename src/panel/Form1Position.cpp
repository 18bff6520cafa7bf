// The fare panel's stored position.
#include "panel/Form1.h"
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
    FormPos& stored = AppSettingsRecord().Form;
    stored.Left = qint32(pos().x()) * kUnitsPerPixel;
    stored.Top = qint32(pos().y()) * kUnitsPerPixel;
}

void Form1::SetFormInfo()
{
    const FormPos& stored = AppSettingsRecord().Form;
    move(toPixels(stored.Left), toPixels(stored.Top));
}

} // namespace q58
