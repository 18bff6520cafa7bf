#pragma once
// The back and fore colours of standard controls as 0xBBGGRR values, mapped
// onto the palette role each kind of control paints with: push buttons their
// button face and text, lists and drop-downs their field and text, everything
// else its background and window text. A disabled control keeps its back
// colour and shows its text greyed.
#include <cstdint>

class QWidget;

namespace q58 {

void setBackColour(QWidget* control, int32_t colour);
void setForeColour(QWidget* control, int32_t colour);

int32_t backColour(const QWidget* control);
int32_t foreColour(const QWidget* control);

} // namespace q58
