#pragma once
// The libraries that make sound (the SDL mixer, the MIDI synthesiser,
// espeak-ng, MeCab and flite) live in a module of their own, loaded on the first
// sound or speech that needs them: a start-up that plays nothing loads none
// of them. This is what the module offers; the audio, MIDI and speech
// functions of this folder reach it through soundBackend().
#include "sound/AudioDevice.h"
#include "sound/SpeechReading.h"
#include "sound/SpeechSynth.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace q58 {

class SoundBackend
{
public:
    // A sound in the mixer's hands, and what its samples point into.
    struct Sound
    {
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const void> data;
    };

    virtual ~SoundBackend() = default;

    // The device, opened on the first call that needs it.
    virtual bool available() = 0;
    virtual std::optional<audio::Format> deviceFormat() = 0;
    virtual bool reopenGranting(const audio::Format& format) = 0;
    virtual int reserveChannel() = 0;
    virtual void play(int channel, Mix_Chunk* chunk) = 0;
    virtual void halt(int channel) = 0;
    virtual bool playing(int channel) = 0;
    virtual void setVolume(int channel, int volume) = 0;
    virtual int channelsPlaying() = 0;
    virtual int channelsAllocated() = 0;
    virtual void armFirstSampleProbe() = 0;
    virtual std::optional<std::chrono::steady_clock::time_point> firstSampleTime() = 0;

    // Sounds converted to the device's format, as audio::Chunk makes them.
    virtual Sound fromWave(QIODevice& in) = 0;
    virtual Sound fromSamples(std::shared_ptr<const audio::Samples> samples) = 0;
    virtual void free(Mix_Chunk* chunk) = 0;
    virtual qint64 bytes(const Mix_Chunk* chunk) = 0;

    // MIDI, as MidiRenderer.h describes it.
    virtual std::shared_ptr<const audio::Samples> renderMidi(const QString& path,
                                                             const std::function<bool()>& cancelled) = 0;
    virtual std::shared_ptr<const audio::Samples> cachedMidi(const QString& path) = 0;
    virtual qint64 cachedMidiBytes() = 0;
    virtual bool midiAvailable() = 0;

    // Speech: nullptr when the library or its data cannot start.
    virtual std::unique_ptr<Synthesiser> makeEspeak() = 0;
    virtual std::unique_ptr<MecabReader> makeMecabReader() = 0;
    virtual std::unique_ptr<Synthesiser> makeEnglish() = 0;
};

// The module's one entry point, looked up by this name.
inline constexpr char kSoundBackendEntry[] = "q58SoundBackend";
using SoundBackendEntry = SoundBackend* (*)();

// The module's backend, loaded on the first call; nullptr when the module
// cannot be loaded, and every sound is then silent.
SoundBackend* soundBackend();
// True once the module has been loaded. For tests.
bool soundBackendLoaded();
// Whether the module is there to be loaded; loads nothing.
bool soundBackendFound();

} // namespace q58
