#include "panel/FarePanelFace.h"

// The face drawn at build time, in the program's read-only data.
__asm__(".section .rodata\n"
        ".balign 16\n"
        "q58_panel_face:\n"
        ".incbin \"" Q58_PANEL_FACE "\"\n"
        "q58_panel_face_end:\n"
        ".previous\n");
extern "C" const unsigned char q58_panel_face[];
extern "C" const unsigned char q58_panel_face_end[];

namespace q58 {

QImage builtInPanelFace()
{
    constexpr qsizetype kBytes = qsizetype(kPanelWidth) * kPanelHeight * 4;
    if (q58_panel_face_end - q58_panel_face != kBytes) return renderPanelFace();
    // Read in place: a change to the picture copies it first.
    return QImage(q58_panel_face, kPanelWidth, kPanelHeight, kPanelWidth * 4, QImage::Format_RGB32);
}

} // namespace q58
