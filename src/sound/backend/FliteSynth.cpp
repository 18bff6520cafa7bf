// The English voice: flite with its cmu_us_slt voice, in process. flite keeps
// global state, so one lock serves every synthesis.
#include "sound/backend/Backend.h"

#include <flite/flite.h>

#include <algorithm>
#include <mutex>

extern "C" cst_voice* register_cmu_us_slt(const char* voxdir);

namespace q58::backend {
namespace {

const QString kVoice = QStringLiteral("cmu_us_slt");

std::mutex g_fliteMutex;

cst_voice* sltVoice()
{
    static cst_voice* const voice = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return voice;
}

class Flite final : public Synthesiser
{
public:
    explicit Flite(cst_voice* voice) : m_voice(voice) {}

    QStringList voices() const override { return {kVoice}; }
    QString defaultVoice() const override { return kVoice; }

    // The settings' speed stretches the voice's durations; pitch is the
    // Japanese voice's own and is not applied. flite cannot be interrupted:
    // a text is at most kMaxSpeechChars, which it synthesises in well under
    // a second.
    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        const QByteArray utf8 = speakableText(text).toUtf8();
        if (utf8.trimmed().isEmpty() || (cancelled && cancelled())) return {};
        const std::lock_guard lock(g_fliteMutex);
        feat_set_float(m_voice->features, "duration_stretch",
                       100.0f / float(qBound(50, settings.speed, 200)));
        cst_wave* wave = flite_text_to_wave(utf8.constData(), m_voice);
        if (!wave) return {};
        const std::unique_ptr<cst_wave, void (*)(cst_wave*)> owned(wave, delete_wave);
        if (wave->num_channels != 1 || wave->num_samples <= 0 || wave->sample_rate <= 0) return {};
        const qsizetype count =
            std::min(qsizetype(wave->num_samples), qsizetype(kMaxSpeechSeconds) * wave->sample_rate);
        return monoWave(wave->samples, count, wave->sample_rate);
    }

private:
    cst_voice* m_voice;
};

} // namespace

std::unique_ptr<Synthesiser> makeEnglish()
{
    cst_voice* voice = nullptr;
    {
        const std::lock_guard lock(g_fliteMutex);
        voice = sltVoice();
    }
    if (!voice) return nullptr;
    return std::make_unique<Flite>(voice);
}

} // namespace q58::backend
