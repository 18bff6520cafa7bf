/*
 * Turns announcement texts into audio chunks on one worker thread and plays them on one mixer
 * channel. speak() and presynthesise() build a key from the text as spoken and the voice settings,
 * and post it as the wanted or the prepared job. run() takes the wanted job first, synthesises
 * with the mutex released, then keeps the chunk and plays it if it is still wanted. A key whose
 * chunk is already kept plays at once, without the worker. m_mutex guards the jobs, results and
 * status, and must be held when a method ending in Locked is called; m_cancel is atomic because a
 * synthesis polls it without the lock.
 */
#include "sound/SpeechSynthEngine.h"

#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "sound/SoundBackend.h"
#include "sound/SpeechSettingsDialog.h"
#include "sound/core/SpeechRuns.h"
#include "sound/core/WaveJoin.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace q58 {
namespace {
// A fifth result drops the one made earliest, even if it was played recently, since a lookup does
// not reorder the list.
constexpr size_t kKeepReady = 4;
constexpr int kMixerFull = 128;

// espeak-ng, MeCab and flite come with the sound module and MeCab's
// dictionary, which start-up need not load: they start on the first
// synthesis, on the engine's worker. Whether they can is judged by the
// files being there.
class Deferred final : public Synthesiser
{
public:
    // voices must hold at least one name, because defaultVoice() takes the first.
    Deferred(QStringList voices, std::function<std::unique_ptr<Synthesiser>()> make)
        : m_voices(std::move(voices)), m_make(std::move(make))
    {
    }
    QStringList voices() const override { return m_voices; }
    QString defaultVoice() const override { return m_voices.first(); }
    QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                          const std::function<bool()>& cancelled) override
    {
        // A null result is final: m_make() is not called again and later syntheses return empty
        // bytes. If it throws, call_once leaves the flag unset and the next synthesis tries again.
        std::call_once(m_started, [this] { m_synth = m_make(); });
        return m_synth ? m_synth->synthesise(text, settings, cancelled) : QByteArray();
    }

private:
    const QStringList m_voices;
    const std::function<std::unique_ptr<Synthesiser>()> m_make;
    std::once_flag m_started;
    std::unique_ptr<Synthesiser> m_synth;
};

std::unique_ptr<Synthesiser> makeDeferredEnglish()
{
    if (!soundBackendFound()) return nullptr;
    return std::make_unique<Deferred>(QStringList{QStringLiteral("cmu_us_slt")},
                                      [] { return makeEnglish(); });
}
} // namespace

SpeechSynthEngine::SpeechSynthEngine(std::unique_ptr<Synthesiser> synth, std::unique_ptr<Synthesiser> english)
    : m_synth(std::move(synth)), m_english(std::move(english))
{
    // synth must not be null. The thread starts only here, when the members run() uses have been
    // constructed.
    m_settings.voice = m_synth->defaultVoice();
    m_worker = std::thread([this] { run(); });
}

SpeechSynthEngine::~SpeechSynthEngine()
{
    {
        // Both flags are set under the lock, so the worker cannot miss them between testing its
        // condition and sleeping, nor clear m_cancel afterwards for a new job.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_cancel = true;
    }
    m_wake.notify_all();
    m_worker.join();
    // Halted after the join, because the worker can still start a sound until it ends.
    audio::halt(m_channel);
}

void SpeechSynthEngine::speak(const QString& text)
{
    {
        const std::lock_guard lock(m_mutex);
        const Key key{spokenLocked(text), m_settings};
        // The channel is halted before m_playing lets go of its chunk, so the chunk is not freed
        // while it plays.
        audio::halt(channelLocked());
        m_playing.reset();
        if (const Ready* r = findLocked(key)) {
            // An earlier request still being synthesised must not start over this sound when it
            // finishes.
            m_want.reset();
            startLocked(r->chunk);
            cancelUnwantedLocked();
            return;
        }
        // The same key may already be running as a presynthesis; run() compares its result with
        // m_want at the end, so it is then spoken without a second synthesis.
        m_want = key;
        m_status = kPreparing;
        cancelUnwantedLocked();
    }
    m_wake.notify_all();
}

void SpeechSynthEngine::stop()
{
    const std::lock_guard lock(m_mutex);
    // A synthesis under way is left to finish; with m_want empty its result may be kept but is not
    // played.
    m_want.reset();
    audio::halt(m_channel);
    m_playing.reset();
    m_status = kIdle;
}

int32_t SpeechSynthEngine::status() const
{
    const std::lock_guard lock(m_mutex);
    // Nothing resets m_status when a sound ends by itself, so the end is read from the channel
    // here.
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
        // The text is remembered as given, before cutting and readings, so that a new key can be
        // built from it when the settings or the reading table change.
        m_lastPresynthText = text;
        const Key key{spokenLocked(text), m_settings};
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
    // The corrected values are what is compared and stored: speed 250 becomes 200, and if 200 was
    // already set, the prepared results stay.
    if (!m_synth->voices().contains(s.voice)) s.voice = m_synth->defaultVoice();
    s.speed = qBound(50, s.speed, 200);
    s.pitch = qBound(-12, s.pitch, 12);
    s.volume = qBound(0, s.volume, 100);
    // Copied under the lock but used after it, because presynthesise() locks m_mutex itself and
    // std::mutex is not recursive.
    QString again;
    {
        const std::lock_guard lock(m_mutex);
        const bool stale = !s.sameSynthesis(m_settings);
        m_settings = s;
        // Volume is no part of a synthesis, so it is applied to the channel directly: 50 percent
        // gives 128 * 50 / 100 = 64.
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
    return findLocked(Key{spokenLocked(text), m_settings}) != nullptr;
}

void SpeechSynthEngine::useAnnouncementFolder(const QString& folder)
{
    const QString path = findNoCase(folder, QString::fromLatin1(kReadingTableFile));
    ReadingTableRead read = readReadingTable(path);
    // Warnings are only reported; the table that came with them is still installed.
    for (const QString& warning : read.warnings)
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(path), qUtf8Printable(warning));
    setReadingTable(std::move(read.table));
}

void SpeechSynthEngine::setReadingTable(ReadingTable table)
{
    QString again;
    {
        const std::lock_guard lock(m_mutex);
        // m_ready can stay: its keys hold the text after readings, so an old result matches only
        // if the new table yields the same spoken text.
        m_readings = std::move(table);
        m_presynth.reset();
        again = m_lastPresynthText;
    }
    if (!again.isNull()) presynthesise(again);
}

QString SpeechSynthEngine::spokenLocked(const QString& text) const
{
    // The first cut bounds what the table has to work on, the second what its replacements may
    // have lengthened.
    return speakableText(m_readings.apply(speakableText(text)));
}

void SpeechSynthEngine::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The condition is tested before sleeping, so a job posted during a synthesis is found
        // although its notification reached nobody.
        m_wake.wait(lock, [this] { return m_quit || nextJobLocked().has_value(); });
        if (m_quit) return;
        // A copy, since callers may replace m_want and m_presynth while the lock is released.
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
        // A job that failed by itself is dropped too, or nextJobLocked() would offer it again
        // endlessly.
        if (m_presynth == key && !givenUp) m_presynth.reset();
        // Results made for settings since changed are not kept.
        if (chunk && key.settings.sameSynthesis(m_settings)) {
            m_ready.push_front(Ready{key, chunk});
            if (m_ready.size() > kKeepReady) m_ready.pop_back();
        }
        // m_want keeps the settings it was asked with, so an announcement waiting across a
        // settings change is still spoken, though not kept. A null chunk ends as kFailed.
        if (m_want == key && !givenUp) {
            m_want.reset();
            startLocked(chunk);
        }
    }
}

std::shared_ptr<audio::Chunk> SpeechSynthEngine::synthesise(const Key& key)
{
    // An exception leaving the worker's thread function would end the whole program.
    try {
        const QByteArray wave = synthesiseRuns(key);
        if (wave.isEmpty()) return {};
        auto chunk = std::make_shared<audio::Chunk>(audio::Chunk::fromWave(wave));
        if (chunk->isNull()) return {};
        return chunk;
    } catch (...) {
        // Out of memory or anything else: this announcement is not spoken.
        return {};
    }
}

QByteArray SpeechSynthEngine::synthesiseRuns(const Key& key)
{
    const auto cancelled = [this] { return m_cancel.load(); };
    const std::vector<SpeechRun> runs = speechRuns(key.text);
    const bool english = std::any_of(
        runs.begin(), runs.end(), [](const SpeechRun& r) { return r.language == SpeechLanguage::English; });
    // Without English the text goes over whole, not run by run; this also covers an empty list of
    // runs.
    if (!m_english || !english) return m_synth->synthesise(key.text, key.settings, cancelled);
    std::vector<QByteArray> waves;
    for (const SpeechRun& run : runs) {
        QByteArray wave;
        if (run.language == SpeechLanguage::English)
            wave = m_english->synthesise(run.text, key.settings, cancelled);
        // Without a working English voice the Japanese one reads it, as before.
        if (wave.isEmpty() && !cancelled()) wave = m_synth->synthesise(run.text, key.settings, cancelled);
        // One run without sound fails the whole announcement rather than leaving a gap in it.
        if (wave.isEmpty()) return {};
        waves.push_back(std::move(wave));
    }
    return waves.size() == 1 ? waves.front() : joinMonoWaves(waves);
}

void SpeechSynthEngine::cancelUnwantedLocked()
{
    // While A is being prepared, speak(B) lets A finish first, whereas presynthesise(B) gives A up
    // unless it is wanted.
    if (m_running && m_running != m_want && m_running != m_presynth) m_cancel = true;
}

std::optional<SpeechSynthEngine::Key> SpeechSynthEngine::nextJobLocked() const
{
    if (m_want && !findLocked(*m_want) && m_running != m_want) return m_want;
    if (m_presynth && !findLocked(*m_presynth) && m_running != m_presynth) return m_presynth;
    return std::nullopt;
}

// The pointer leads into m_ready, so it holds only until the lock is released or the list changes.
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
    // Shared ownership keeps the chunk alive if m_ready drops it during playback.
    m_playing = std::move(chunk);
    audio::play(channelLocked(), *m_playing);
    m_status = kSpeaking;
}

int SpeechSynthEngine::channelLocked()
{
    // The audio device opens on the first announcement, not at start-up.
    if (!m_reserved) {
        // Set before the attempt, so a failed reservation is not repeated. The volume follows here
        // because an earlier setSettings() had no channel to apply it to.
        m_reserved = true;
        m_channel = audio::reserveChannel();
        audio::setVolume(m_channel, kMixerFull * m_settings.volume / 100);
    }
    return m_channel;
}

std::unique_ptr<Synthesiser> makeDeferredEspeak()
{
    if (!soundBackendFound() || !QFileInfo(QString::fromLatin1(kMecabDictionary)).isDir()) return nullptr;
    return std::make_unique<Deferred>(espeakVoices(), [] { return makeEspeak(); });
}

std::unique_ptr<SpeechEngine> createSpeechEngine(SynthChoice choice)
{
    std::unique_ptr<Synthesiser> synth;
    // Auto takes the deferred espeak, whose failure to start shows only as a failed announcement;
    // an explicit Espeak starts now, so failure returns nullptr. An explicit OpenJTalk has no
    // fallback.
    if (choice != SynthChoice::Espeak) synth = makeOpenJTalk();
    if (!synth && choice == SynthChoice::Auto) synth = makeDeferredEspeak();
    if (!synth && choice == SynthChoice::Espeak) synth = makeEspeak();
    if (!synth) return nullptr;
    return std::make_unique<SpeechSynthEngine>(std::move(synth), makeDeferredEnglish());
}

} // namespace q58
