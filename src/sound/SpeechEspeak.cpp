// espeak-ng's Japanese voice reads kana only, so the text is first turned
// into its katakana pronunciation by MeCab.
#include "sound/SpeechReading.h"
#include "sound/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <QtEndian>
#include <mutex>
#include <vector>

namespace q58 {
namespace {

// The first entry is the default voice, also used when the settings name a voice not listed here.
const QStringList kVoices{QStringLiteral("ja"), QStringLiteral("ja+f2"), QStringLiteral("ja+f4"),
                          QStringLiteral("ja+m3"), QStringLiteral("ja+m7")};

// espeak-ng keeps one global engine per process: initialised once, and used
// under this lock by every synthesiser.
std::mutex g_espeakMutex;

// Sample rate of the engine, or 0 when it or its Japanese voice cannot start. The outcome is kept,
// so a failure is not retried. Call with g_espeakMutex held.
int espeakRate()
{
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r <= 0) return 0;
        if (espeak_SetVoiceByName("ja") != EE_OK) return 0;
        return r;
    }();
    return rate;
}

// Called by espeak-ng with each piece of sound; user_data is the vector that synthesise() passed
// to espeak_Synth. The closing call carries no samples, hence the null check.
int collect(short* wav, int count, espeak_EVENT* events)
{
    if (wav && count > 0 && events && events->user_data) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0; // go on
}

class Espeak final : public Synthesiser
{
public:
    Espeak(std::unique_ptr<MecabReader> reader, int rate) : m_reader(std::move(reader)), m_rate(rate) {}

    QStringList voices() const override { return kVoices; }
    QString defaultVoice() const override { return kVoices.first(); }

    // Gives a complete WAV file, or an empty array when there is nothing to read or the engine
    // refuses. MeCab runs before the lock is taken, so it does not hold up other synthesisers.
    QByteArray synthesise(const QString& text, const VoiceSettings& settings) override
    {
        const QByteArray reading = m_reader->pronounce(text).toUtf8();
        if (reading.isEmpty()) return {};
        std::vector<short> samples;
        {
            const std::lock_guard lock(g_espeakMutex);
            const QByteArray voice =
                (kVoices.contains(settings.voice) ? settings.voice : defaultVoice()).toLatin1();
            // Voice, rate and pitch belong to the global engine, so they are set again each time;
            // another instance may have changed them.
            if (espeak_SetVoiceByName(voice.constData()) != EE_OK) return {};
            // Speed is a percentage of the normal 175 words a minute: 120 gives 210, and 300 would
            // give 525 but is held at the maximum of 450.
            espeak_SetParameter(
                espeakRATE,
                qBound(espeakRATE_MINIMUM, espeakRATE_NORMAL * settings.speed / 100, espeakRATE_MAXIMUM), 0);
            // Each pitch step moves 4 points from the middle: -3 gives 38, and 13 would give 102
            // but is held at 100.
            espeak_SetParameter(espeakPITCH, qBound(0, 50 + settings.pitch * 4, 100), 0);
            espeak_SetSynthCallback(collect);
            // The length includes the terminating zero.
            if (espeak_Synth(reading.constData(), size_t(reading.size()) + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8, nullptr, &samples) != EE_OK)
                return {};
            // Waits until the engine is done with samples before the lock is released and the
            // vector is read.
            espeak_Synchronize();
        }
        if (samples.empty()) return {};
        return monoWave(samples.data(), qsizetype(samples.size()), m_rate);
    }

private:
    std::unique_ptr<MecabReader> m_reader;
    int m_rate;
};

} // namespace

std::unique_ptr<Synthesiser> makeEspeak()
{
    auto reader = MecabReader::create();
    if (!reader) return nullptr;
    int rate = 0;
    {
        const std::lock_guard lock(g_espeakMutex);
        rate = espeakRate();
    }
    if (rate <= 0) return nullptr;
    return std::make_unique<Espeak>(std::move(reader), rate);
}

// Builds a 44-byte WAV header followed by the samples, all little-endian whatever the machine's
// byte order.
QByteArray monoWave(const short* samples, qsizetype count, int rate)
{
    const quint32 dataBytes = quint32(count * 2);
    QByteArray out;
    out.reserve(44 + qsizetype(dataBytes));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    // Bytes per second, at two bytes a sample: 22050 Hz gives 44100.
    u32(quint32(rate) * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (qsizetype i = 0; i < count; ++i)
        u16(quint16(samples[i]));
    return out;
}

} // namespace q58
