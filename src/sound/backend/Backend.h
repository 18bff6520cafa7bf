#pragma once
// Inside the sound module: what its files give the backend object. The
// names follow the functions of AudioDevice.h, MidiRenderer.h and
// SpeechSynth.h, which reach them through SoundBackend.
#include "sound/SoundBackend.h"

namespace q58::backend {

// The device (SdlDevice.cpp).
bool available();
std::optional<audio::Format> deviceFormat();
bool reopenGranting(const audio::Format& format);
int reserveChannel();
void play(int channel, Mix_Chunk* chunk);
void halt(int channel);
bool playing(int channel);
void setVolume(int channel, int volume);
int channelsPlaying();
int channelsAllocated();
void armFirstSampleProbe();
std::optional<std::chrono::steady_clock::time_point> firstSampleTime();
SoundBackend::Sound fromWave(QIODevice& in);
SoundBackend::Sound fromSamples(std::shared_ptr<const audio::Samples> samples);
void free(Mix_Chunk* chunk);
qint64 bytes(const Mix_Chunk* chunk);

// MIDI (FluidMidi.cpp).
std::shared_ptr<const audio::Samples> renderMidi(const QString& path, const std::function<bool()>& cancelled);
std::shared_ptr<const audio::Samples> cachedMidi(const QString& path);
qint64 cachedMidiBytes();
bool midiAvailable();

// Speech (EspeakSynth.cpp, MecabReading.cpp, FliteSynth.cpp).
std::unique_ptr<Synthesiser> makeEspeak();
std::unique_ptr<Synthesiser> makeEnglish();
std::unique_ptr<MecabReader> makeMecabReader();

} // namespace q58::backend
