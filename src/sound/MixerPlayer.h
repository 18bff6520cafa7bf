#pragma once
// The real sound player: each alias owns a mixer channel, so a new sound on
// an alias replaces that alias's sound while other aliases play on. Files
// are decoded and rendered on a worker thread of its own.
#include "sound/SoundPlayer.h"

namespace q58 {

SoundPlayer& mixerPlayer();

} // namespace q58
