// espeak-ng's Japanese voice reads kana only, so the text is first turned
// into its katakana pronunciation by MeCab.
#include "sound/backend/Backend.h"

#include <espeak-ng/speak_lib.h>

#include <QElapsedTimer>
#include <algorithm>
#include <mutex>
#include <vector>

namespace q58::backend {
namespace {

const QStringList kVoices = espeakVoices();

// espeak-ng keeps one global engine per process: initialised once, and used
// under this lock by every synthesiser.
std::mutex g_espeakMutex;

int espeakRate()
{
    // The static runs this once per process, so a failure is remembered as 0 and not tried again.
    // The first call has to hold g_espeakMutex, as makeEspeak() does.
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r <= 0) return 0;
        if (espeak_SetVoiceByName("ja") != EE_OK) return 0;
        return r;
    }();
    return rate;
}

// What the synthesis callback fills, and when it is to stop.
struct Collect
{
    std::vector<short> samples;
    size_t maxSamples = 0;
    QElapsedTimer clock;
    const std::function<bool()>* cancelled = nullptr;
    bool givenUp = false;
};

// Called by espeak-ng with each block of samples during espeak_Synth(); a return of 1 stops the
// synthesis. The Collect arrives as the user data of the events.
int collect(short* wav, int count, espeak_EVENT* events)
{
    if (!events || !events->user_data) return 0;
    auto* c = static_cast<Collect*>(events->user_data);
    // The inner test skips an empty std::function, the default argument of synthesise(), which
    // would throw if called.
    if (c->clock.elapsed() > kMaxSynthesisMs || (*c->cancelled && (*c->cancelled)())) {
        c->givenUp = true;
        return 1; // abort the synthesis
    }
    if (wav && count > 0) {
        // Never takes more than the room left, so the subtraction cannot wrap below zero.
        const size_t take = std::min(size_t(count), c->maxSamples - c->samples.size());
        c->samples.insert(c->samples.end(), wav, wav + take);
        if (c->samples.size() >= c->maxSamples) return 1; // long enough: the rest is cut
    }
    return 0; // go on
}

class Espeak final : public Synthesiser
{
public:
    Espeak(std::unique_ptr<MecabReader> reader, int rate) : m_reader(std::move(reader)), m_rate(rate) {}

    QStringList voices() const override { return kVoices; }
    QString defaultVoice() const override { return kVoices.first(); }

    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        const QByteArray reading = m_reader->pronounce(speakableText(text)).toUtf8();
        if (reading.isEmpty()) return {};
        Collect c;
        // At 22050 Hz, for example, 180 seconds allow 3969000 samples.
        c.maxSamples = size_t(kMaxSpeechSeconds) * size_t(m_rate);
        c.cancelled = &cancelled;
        c.clock.start();
        {
            const std::lock_guard lock(g_espeakMutex);
            const QByteArray voice =
                (kVoices.contains(settings.voice) ? settings.voice : defaultVoice()).toLatin1();
            // Voice, rate and pitch belong to the shared engine and may be left from another
            // synthesiser, so they are set again for each text, under the lock.
            if (espeak_SetVoiceByName(voice.constData()) != EE_OK) return {};
            // With the normal rate of 175 words a minute, a speed of 200 gives 350 and 50 gives
            // 87.
            espeak_SetParameter(
                espeakRATE,
                qBound(espeakRATE_MINIMUM, espeakRATE_NORMAL * settings.speed / 100, espeakRATE_MAXIMUM), 0);
            // The scale runs from 0 to 100 around 50, so -12 becomes 2 and 12 becomes 98.
            espeak_SetParameter(espeakPITCH, qBound(0, 50 + settings.pitch * 4, 100), 0);
            espeak_SetSynthCallback(collect);
            // The size counts the terminating null byte. c lives on this stack frame, so the
            // synthesis must be over before the function returns.
            if (espeak_Synth(reading.constData(), size_t(reading.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8, nullptr, &c) != EE_OK)
                return {};
            espeak_Synchronize();
        }
        // A synthesis given up drops its partial samples, while one stopped at maxSamples leaves
        // givenUp false and returns the shortened speech.
        if (c.givenUp || c.samples.empty()) return {};
        return monoWave(c.samples.data(), qsizetype(c.samples.size()), m_rate);
    }

private:
    std::unique_ptr<MecabReader> m_reader;
    int m_rate;
};

} // namespace

std::unique_ptr<Synthesiser> makeEspeak()
{
    // The reader comes first, so espeak-ng is not initialised when MeCab cannot be used.
    auto reader = makeMecabReader();
    if (!reader) return nullptr;
    int rate = 0;
    {
        const std::lock_guard lock(g_espeakMutex);
        rate = espeakRate();
    }
    if (rate <= 0) return nullptr;
    return std::make_unique<Espeak>(std::move(reader), rate);
}

} // namespace q58::backend
