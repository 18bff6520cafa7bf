#pragma once
// The real sound player: each alias owns a mixer channel, so a new sound on
// an alias replaces that alias's sound while other aliases play on.
#include "sound/SoundPlayer.h"

namespace q58 {

SoundPlayer& mixerPlayer();

} // namespace q58
