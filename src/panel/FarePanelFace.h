#pragma once
// The built-in panel picture: the front plate of the fare unit, drawn with
// recessed windows where the fare slots, their ticket-number labels and the
// stop-name display sit, so the controls laid over it line up with it.
#include <QImage>

namespace q58 {

inline constexpr int kPanelWidth = 711;
inline constexpr int kPanelHeight = 344;

// Needs a QGuiApplication (for the legend text).
QImage renderPanelFace();

// The same picture as drawn when the program was built: start-up then lays
// out none of the legends' text (their face is not even loaded).
QImage builtInPanelFace();

// A small picture of the panel for the window icon.
QImage renderPanelIcon(int size);

} // namespace q58
