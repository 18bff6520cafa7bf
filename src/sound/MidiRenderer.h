#pragma once
// Standard MIDI files rendered to samples by a software synthesiser with a
// General MIDI SoundFont. Renderings are kept per file and modification
// time, so a sound played again starts at once. A rendering is cut at
// audio::kMaxSoundSeconds (and after kMaxRenderMs of work), a file above
// kMaxMidiBytes is not rendered, and the renderings kept hold at most
// kMaxCachedBytes together.
#include "sound/AudioDevice.h"

#include <QString>
#include <functional>
#include <memory>

namespace q58 {

inline const QString kSoundFontPath = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");

inline constexpr qint64 kMaxMidiBytes = qint64(2) << 20;
inline constexpr int kMaxRenderMs = 15000;
inline constexpr qint64 kMaxCachedBytes = qint64(64) << 20;

// The rendering of path; null when the file is not MIDI, no SoundFont loads
// or cancelled() (asked between blocks of rendering) turned true.
std::shared_ptr<const audio::Samples> renderMidi(const QString& path,
                                                 const std::function<bool()>& cancelled = {});
// The rendering of path when one is kept and still matches the file; never renders.
std::shared_ptr<const audio::Samples> cachedMidi(const QString& path);
// Bytes of samples kept for files rendered before.
qint64 cachedMidiBytes();
// True when the SoundFont is present and loads (it is loaded once).
bool midiAvailable();

} // namespace q58
