#pragma once
// The operator's short sounds: one alias per purpose, named after the
// executable ("Q58S1".."Q58S4"), each replacing its own previous sound.
#include <QString>
#include <cstdint>

namespace q58 {

// Plays file on the alias of suffix ("S1".."S4"). A non-zero Sync returns
// only when the sound has ended, then waits WaitAfter milliseconds. An empty
// or missing file does nothing; a file that is neither .wav nor .mid closes
// the alias and plays nothing.
void playSoundFile(const QString& file, const QString& suffix, int16_t Sync, int16_t WaitAfter);
// Closes the four aliases.
void closeAllSounds();

} // namespace q58
