#pragma once
// The sound player behind SoundCues: one independent player per alias with
// open, play, stop and close steps. Typed operations instead of command
// strings, so a file name holding quotes or spaces needs no escaping.
#include <QString>

namespace q58 {

enum class SoundKind { WaveAudio, Sequencer };

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Loads file into alias, replacing what the alias held. A file that
    // cannot be loaded leaves the alias empty; its plays then do nothing.
    // Loading may go on after the call returns.
    virtual void open(const QString& alias, const QString& file, SoundKind kind) = 0;
    // Plays the alias's sound from its start; a sound still loading starts
    // when it is loaded. With wait, returns when it has ended (blocking the
    // caller's thread, as the operator's sounds do).
    virtual void play(const QString& alias, bool wait) = 0;
    virtual void stop(const QString& alias) = 0;
    // Stops and unloads; closing an alias that is not open does nothing.
    virtual void close(const QString& alias) = 0;
    // True while the alias's sound is being played, or loading to be played.
    virtual bool playing(const QString& alias) const = 0;
};

// The player in force; the real mixer unless a test installed another.
SoundPlayer& soundPlayer();
// Installs a player (not owned); nullptr restores the real one.
void setSoundPlayer(SoundPlayer* player);

} // namespace q58
