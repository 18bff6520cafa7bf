#include "sound/SpeechSynthEngine.h"

#include "platform/Modal.h"
#include "sound/SoundBackend.h"
#include "sound/SpeechSettingsDialog.h"

#include <QFileInfo>
#include <mutex>

namespace q58 {
namespace {
constexpr size_t kKeepReady = 4;
constexpr int kMixerFull = 128;

// espeak-ng and MeCab come with the sound module and MeCab's dictionary,
// which start-up need not load: they start on the first synthesis, on the
// engine's worker. Whether they can is judged by the files being there.
class DeferredEspeak final : public Synthesiser
{
public:
    QStringList voices() const override { return espeakVoices(); }
    QString defaultVoice() const override { return espeakVoices().first(); }
    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        std::call_once(m_started, [this] { m_espeak = makeEspeak(); });
        return m_espeak ? m_espeak->synthesise(text, settings, cancelled) : QByteArray();
    }

private:
    std::once_flag m_started;
    std::unique_ptr<Synthesiser> m_espeak;
};
} // namespace

SpeechSynthEngine::SpeechSynthEngine(std::unique_ptr<Synthesiser> synth) : m_synth(std::move(synth))
{
    m_settings.voice = m_synth->defaultVoice();
    m_worker = std::thread([this] { run(); });
}

SpeechSynthEngine::~SpeechSynthEngine()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_cancel = true;
    }
    m_wake.notify_all();
    m_worker.join();
    audio::halt(m_channel);
}

void SpeechSynthEngine::speak(const QString& text)
{
    {
        const std::lock_guard lock(m_mutex);
        const Key key{speakableText(text), m_settings};
        audio::halt(channelLocked());
        m_playing.reset();
        if (const Ready* r = findLocked(key)) {
            m_want.reset();
            startLocked(r->chunk);
            cancelUnwantedLocked();
            return;
        }
        m_want = key;
        m_status = kPreparing;
        cancelUnwantedLocked();
    }
    m_wake.notify_all();
}

void SpeechSynthEngine::stop()
{
    const std::lock_guard lock(m_mutex);
    m_want.reset();
    audio::halt(m_channel);
    m_playing.reset();
    m_status = kIdle;
}

int32_t SpeechSynthEngine::status() const
{
    const std::lock_guard lock(m_mutex);
    if (m_status == kSpeaking && !audio::playing(m_channel)) return kIdle;
    return m_status;
}

int SpeechSynthEngine::showSettings(QWidget* owner, const QString& title)
{
    SpeechSettingsDialog dialog(m_synth->voices(), settings(), title, owner);
    const int result = modal().exec(dialog);
    if (result == QDialog::Accepted) setSettings(dialog.settings());
    return result;
}

void SpeechSynthEngine::presynthesise(const QString& text)
{
    {
        const std::lock_guard lock(m_mutex);
        m_lastPresynthText = speakableText(text);
        const Key key{m_lastPresynthText, m_settings};
        if (findLocked(key) || m_running == key) return;
        m_presynth = key;
        cancelUnwantedLocked();
    }
    m_wake.notify_all();
}

VoiceSettings SpeechSynthEngine::settings() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings;
}

void SpeechSynthEngine::setSettings(const VoiceSettings& settings)
{
    VoiceSettings s = settings;
    if (!m_synth->voices().contains(s.voice)) s.voice = m_synth->defaultVoice();
    s.speed = qBound(50, s.speed, 200);
    s.pitch = qBound(-12, s.pitch, 12);
    s.volume = qBound(0, s.volume, 100);
    QString again;
    {
        const std::lock_guard lock(m_mutex);
        const bool stale = !s.sameSynthesis(m_settings);
        m_settings = s;
        audio::setVolume(m_channel, kMixerFull * s.volume / 100);
        if (!stale) return;
        m_ready.clear();
        m_presynth.reset();
        again = m_lastPresynthText;
    }
    // What was prepared for the next announcement is prepared again.
    if (!again.isNull()) presynthesise(again);
}

bool SpeechSynthEngine::prepared(const QString& text) const
{
    const std::lock_guard lock(m_mutex);
    return findLocked(Key{speakableText(text), m_settings}) != nullptr;
}

void SpeechSynthEngine::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || nextJobLocked().has_value(); });
        if (m_quit) return;
        const Key key = *nextJobLocked();
        m_running = key;
        m_cancel = false;
        lock.unlock();
        std::shared_ptr<audio::Chunk> chunk = synthesise(key);
        lock.lock();
        // Given up because nobody wanted it, but asked for again meanwhile:
        // it is synthesised again rather than reported failed.
        const bool givenUp = m_cancel.exchange(false) && !chunk;
        m_running.reset();
        if (m_presynth == key && !givenUp) m_presynth.reset();
        // Results made for settings since changed are not kept.
        if (chunk && key.settings.sameSynthesis(m_settings)) {
            m_ready.push_front(Ready{key, chunk});
            if (m_ready.size() > kKeepReady) m_ready.pop_back();
        }
        if (m_want == key && !givenUp) {
            m_want.reset();
            startLocked(chunk);
        }
    }
}

std::shared_ptr<audio::Chunk> SpeechSynthEngine::synthesise(const Key& key)
{
    try {
        const QByteArray wave =
            m_synth->synthesise(key.text, key.settings, [this] { return m_cancel.load(); });
        if (wave.isEmpty()) return {};
        auto chunk = std::make_shared<audio::Chunk>(audio::Chunk::fromWave(wave));
        if (chunk->isNull()) return {};
        return chunk;
    } catch (...) {
        // Out of memory or anything else: this announcement is not spoken.
        return {};
    }
}

void SpeechSynthEngine::cancelUnwantedLocked()
{
    if (m_running && m_running != m_want && m_running != m_presynth) m_cancel = true;
}

std::optional<SpeechSynthEngine::Key> SpeechSynthEngine::nextJobLocked() const
{
    if (m_want && !findLocked(*m_want) && m_running != m_want) return m_want;
    if (m_presynth && !findLocked(*m_presynth) && m_running != m_presynth) return m_presynth;
    return std::nullopt;
}

const SpeechSynthEngine::Ready* SpeechSynthEngine::findLocked(const Key& key) const
{
    for (const Ready& r : m_ready) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

void SpeechSynthEngine::startLocked(std::shared_ptr<audio::Chunk> chunk)
{
    if (!chunk) {
        m_status = kFailed;
        return;
    }
    m_playing = std::move(chunk);
    audio::play(channelLocked(), *m_playing);
    m_status = kSpeaking;
}

int SpeechSynthEngine::channelLocked()
{
    // The audio device opens on the first announcement, not at start-up.
    if (!m_reserved) {
        m_reserved = true;
        m_channel = audio::reserveChannel();
        audio::setVolume(m_channel, kMixerFull * m_settings.volume / 100);
    }
    return m_channel;
}

std::unique_ptr<Synthesiser> makeDeferredEspeak()
{
    if (!soundBackendFound() || !QFileInfo(QString::fromLatin1(kMecabDictionary)).isDir()) return nullptr;
    return std::make_unique<DeferredEspeak>();
}

std::unique_ptr<SpeechEngine> createSpeechEngine(SynthChoice choice)
{
    std::unique_ptr<Synthesiser> synth;
    if (choice != SynthChoice::Espeak) synth = makeOpenJTalk();
    if (!synth && choice == SynthChoice::Auto) synth = makeDeferredEspeak();
    if (!synth && choice == SynthChoice::Espeak) synth = makeEspeak();
    if (!synth) return nullptr;
    return std::make_unique<SpeechSynthEngine>(std::move(synth));
}

namespace {
std::function<std::unique_ptr<SpeechEngine>()>& engineFactory()
{
    static std::function<std::unique_ptr<SpeechEngine>()> factory;
    return factory;
}
} // namespace

void setSpeechEngineFactory(std::function<std::unique_ptr<SpeechEngine>()> factory)
{
    engineFactory() = std::move(factory);
}

std::unique_ptr<SpeechEngine> makeSpeechEngine()
{
    return engineFactory() ? engineFactory()() : createSpeechEngine();
}

} // namespace q58
