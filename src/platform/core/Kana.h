#pragma once
// Readings handed to speech are written in katakana: a reading in hiragana
// is split into words by the Japanese synthesiser's dictionary, which then
// reads a は inside a name as the particle (こじょうはま as コジョーワマ)
// or runs two kana together (さつない as サッナイ); katakana it reads
// sound by sound.
#include <QString>

namespace q58::kana {

// text with every hiragana letter (and the hiragana iteration marks) as
// katakana; everything else as it is.
QString toKatakana(QString text);

} // namespace q58::kana
