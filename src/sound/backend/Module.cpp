// The sound module's entry point: one backend object for the process.
#include "sound/backend/Backend.h"

namespace q58::backend {
namespace {

// Holds no state of its own: each override hands its arguments to the namespace function of the
// same name, where the work, the locks and the caches are.
class Backend final : public SoundBackend
{
public:
    // The backend:: prefix is needed here and in the overrides below. Without it, the name would
    // find the member function itself, which would then call itself without end.
    bool available() override { return backend::available(); }
    std::optional<audio::Format> deviceFormat() override { return backend::deviceFormat(); }
    bool reopenGranting(const audio::Format& format) override { return backend::reopenGranting(format); }
    int reserveChannel() override { return backend::reserveChannel(); }
    void play(int channel, Mix_Chunk* chunk) override { backend::play(channel, chunk); }
    void halt(int channel) override { backend::halt(channel); }
    bool playing(int channel) override { return backend::playing(channel); }
    void setVolume(int channel, int volume) override { backend::setVolume(channel, volume); }
    int channelsPlaying() override { return backend::channelsPlaying(); }
    int channelsAllocated() override { return backend::channelsAllocated(); }
    void armFirstSampleProbe() override { backend::armFirstSampleProbe(); }
    std::optional<std::chrono::steady_clock::time_point> firstSampleTime() override
    {
        return backend::firstSampleTime();
    }

    Sound fromWave(QIODevice& in) override { return backend::fromWave(in); }
    Sound fromSamples(std::shared_ptr<const audio::Samples> samples) override
    {
        return backend::fromSamples(std::move(samples));
    }
    void free(Mix_Chunk* chunk) override { backend::free(chunk); }
    qint64 bytes(const Mix_Chunk* chunk) override { return backend::bytes(chunk); }

    std::shared_ptr<const audio::Samples> renderMidi(const QString& path,
                                                     const std::function<bool()>& cancelled) override
    {
        return backend::renderMidi(path, cancelled);
    }
    std::shared_ptr<const audio::Samples> cachedMidi(const QString& path) override
    {
        return backend::cachedMidi(path);
    }
    qint64 cachedMidiBytes() override { return backend::cachedMidiBytes(); }
    // The first call may be slow, since it constructs the synthesiser and loads the sound font.
    // Later calls only read the flag set then.
    bool midiAvailable() override { return backend::midiAvailable(); }

    std::unique_ptr<Synthesiser> makeEspeak() override { return backend::makeEspeak(); }
    std::unique_ptr<MecabReader> makeMecabReader() override { return backend::makeMecabReader(); }
    // Null when the voice cannot be registered, so the result has to be checked before use.
    std::unique_ptr<Synthesiser> makeEnglish() override { return backend::makeEnglish(); }
};

} // namespace
} // namespace q58::backend

// C linkage keeps the symbol's name unmangled, so it can be looked up by that plain name, and
// default visibility exports it even from a library built with hidden symbols.
extern "C" __attribute__((visibility("default"))) q58::SoundBackend* q58SoundBackend()
{
    // Constructed on the first call, and by one thread only if several arrive together. The object
    // is static, so callers must not delete the pointer.
    static q58::backend::Backend backend;
    return &backend;
}
