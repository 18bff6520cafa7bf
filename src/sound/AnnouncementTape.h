#pragma once
// The announcement tape: the route's announcements, stepped forward and back
// by the tape buttons, each optionally preceded by a sound and optionally
// stepping the fare data, spoken by the speech engine.
#include "sound/SpeechEngine.h"
#include "sound/TapeHost.h"
#include "sound/core/AnnouncementFile.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace q58 {

// The windows' side (not owned); nullptr detaches it.
void setTapeHost(TapeHost* host);
// How InitSpeech makes its engine; an empty function restores the real one.
void setSpeechEngineFactory(std::function<std::unique_ptr<SpeechEngine>()> factory);

// Creates the speech engine and captions grpM_Tape by whether it can speak.
void InitSpeech();
// Reads folder + route + "tp.csv" (letter case aside). Any failure disables
// grpM_Tape silently.
void LoadAnnouncements(const QString& folder, const QString& route);
// The same with the folder read from the host's announcement folder option.
void LoadRouteAnnouncements(const QString& route);
void AnnouncementNext();
void AnnouncementBack();
void SpeakAnnouncement(int32_t index);
void StopSpeech();
// The dialog's result code; 0 without an engine.
int ShowVoiceSettings();
// The engine's chosen voice (nothing without an engine or a choice), and
// setting it, as kept between runs.
std::optional<VoiceSettings> CurrentVoiceSettings();
void ApplyVoiceSettings(const VoiceSettings& settings);
void ReleaseSpeech();

// The flags of entry index; 0 outside 1..AnnouncementCount.
int16_t GetStepFlag(int32_t index);
int16_t GetSoundFlag(int32_t index);

// What the tape buttons do: cmdTapeNext and cmdTapeBack step the tape and,
// when the entry reached asks for it, the fare data too.
void TapeNextCommand();
void TapeBackCommand();

// The module's state, for reading.
int32_t AnnouncementCount();
int32_t AnnouncementIndex();
bool SpeechAvailable();
// 1-based: entry i is AnnouncementEntryAt(i); an empty entry outside the list.
AnnouncementEntry AnnouncementEntryAt(int32_t index);

} // namespace q58
