#pragma once
// The font stand-ins: IPA faces for the Japanese system faces and the DSEG7
// families for the seven-segment digit faces.
#include <QFont>
#include <QString>

namespace q58 {

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Call once after the QApplication exists.
void installFontSubstitutes();

// A font of the named face at a point size, without antialiasing, as the
// pixel-exact displays sample it.
QFont sharpFont(const QString& face, double pointSize, bool bold = false);

} // namespace q58
