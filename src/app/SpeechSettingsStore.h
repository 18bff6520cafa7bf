#pragma once
// The voice chosen with "調整" is kept in the hotkeys' file (group [Speech]:
// Voice, Speed, Pitch, Volume), as the settings file's layout has no room
// for it.
#include "settings/HotkeyStore.h"
#include "sound/SpeechSynth.h"

#include <QString>

namespace q58 {

// The stored voice over defaults: a missing entry, or a number that does not
// read as one, keeps the default. Whether a voice exists and the ranges are
// left to the engine, which knows them.
VoiceSettings loadSpeechSettings(const VoiceSettings& defaults, const QString& path = preferencesFilePath());

// Writes the four entries, leaving the file's other groups alone. False when
// the file could not be written.
bool saveSpeechSettings(const VoiceSettings& settings, const QString& path = preferencesFilePath());

} // namespace q58
