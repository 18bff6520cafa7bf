#pragma once
// Standard MIDI files rendered to mixer samples by a software synthesiser
// with a General MIDI SoundFont. Renderings are kept per file and
// modification time, so a sound played again starts at once.
#include "sound/AudioDevice.h"

#include <QString>
#include <memory>

namespace q58 {

inline const QString kSoundFontPath = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

// The rendering of path; null when the file is not MIDI or no SoundFont loads.
std::shared_ptr<const audio::Samples> renderMidi(const QString& path);
// True when the SoundFont is present and loads (it is loaded once).
bool midiAvailable();

} // namespace q58
