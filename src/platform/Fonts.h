#pragma once
// The font stand-ins: IPA faces for the Japanese system faces and the DSEG7
// families for the seven-segment digit faces.
#include <QFont>
#include <QString>

namespace q58 {

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// The seven-segment digit faces, selected by name.
inline const QString kDigitFaceA = QStringLiteral("M_DegitA");
inline const QString kDigitFaceB = QStringLiteral("M_DegitB");
inline const QString kDigitFaceC = QStringLiteral("M_DegitC");

// Call once after the QApplication exists.
void installFontSubstitutes();

// A font of the named face at a point size, without antialiasing, as the
// pixel-exact displays sample it.
QFont sharpFont(const QString& face, double pointSize, bool bold = false);

// The installed family standing in for a digit face; unknown names get the
// one for "M_DegitA".
QString digitFamily(const QString& face);

// A digit face sized so that one digit's advance is placeWidth and "8" is
// exactly placeHeight tall, its ink rows 0..placeHeight−1 when drawn at
// baseline placeHeight. Without antialiasing, so lit segments land exactly
// on unlit ones.
QFont digitFont(const QString& face, int placeWidth, int placeHeight, bool bold);

} // namespace q58
