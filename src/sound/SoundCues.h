#pragma once
// The operator's short sounds: one alias per purpose, named after the
// executable ("Q58S1".."Q58S4"), each replacing its own previous sound.
#include <QString>
#include <cstdint>

namespace q58 {

// What a short sound is for. Each cue has its own alias, so a sound cuts
// short only the previous sound of its own cue.
enum class SoundCue {
    RouteEntry,      // route and section entry, reset ("S1")
    Step,            // stepping, the tape's pre-sound going back ("S2")
    PreAnnouncement, // before the tape speaks ("S3")
    Spare,           // closed with the others, played by nothing ("S4")
};
inline constexpr SoundCue kSoundCues[] = {SoundCue::RouteEntry, SoundCue::Step, SoundCue::PreAnnouncement,
                                          SoundCue::Spare};

// The cue's alias suffix, "S1".."S4"; the player's alias is the executable's
// base name followed by it.
QString aliasSuffix(SoundCue cue);

// Plays file on the cue's alias. A non-zero sync returns only when the sound
// has ended, then waits waitAfterMs. An empty or missing file does
// nothing; a file that is neither .wav nor .mid closes the alias and plays
// nothing.
void playSoundFile(const QString& file, SoundCue cue, int16_t sync, int16_t waitAfterMs);
// Closes the four aliases.
void closeAllSounds();

} // namespace q58
