// Run at build time: draws the built-in panel face and writes its pixels,
// row after row of 32-bit RGB words, to the file named on the command line.
#include "panel/FarePanelFace.h"
#include "platform/Fonts.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: q58-draw-face OUT\n", stderr);
        return 2;
    }
    q58::installFontSubstitutes();
    const QImage face = q58::renderPanelFace();
    QFile out(QFile::decodeName(argv[1]));
    const auto bytes = qint64(face.sizeInBytes());
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(face.constBits()), bytes) != bytes || !out.flush()) {
        std::fprintf(stderr, "q58-draw-face: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
