#pragma once
// The real speech engine: synthesisers run on a worker thread, their results
// played on a mixer channel of its own. A few recent syntheses are kept, so
// an announcement prepared ahead (or spoken again) starts at once. Texts are
// cut to speakableText() and the reading table applied; then the Japanese
// and English runs of a text go to the Japanese and English synthesisers in
// order and are played as one sound. Whatever goes wrong in a synthesis
// (including running out of memory) fails that announcement only.
#include "sound/AudioDevice.h"
#include "sound/SpeechEngine.h"
#include "sound/SpeechSynth.h"
#include "sound/core/ReadingTable.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace q58 {

class SpeechSynthEngine final : public SpeechEngine
{
public:
    // Without an English synthesiser the Japanese one speaks every run.
    explicit SpeechSynthEngine(std::unique_ptr<Synthesiser> synth, std::unique_ptr<Synthesiser> english = {});
    ~SpeechSynthEngine() override;
    SpeechSynthEngine(const SpeechSynthEngine&) = delete;
    SpeechSynthEngine& operator=(const SpeechSynthEngine&) = delete;

    void speak(const QString& text) override;
    void stop() override;
    int32_t status() const override;
    int showSettings(QWidget* owner, const QString& title) override;
    void presynthesise(const QString& text) override;
    std::optional<VoiceSettings> voiceSettings() const override { return settings(); }
    void setVoiceSettings(const VoiceSettings& settings) override { setSettings(settings); }
    void useAnnouncementFolder(const QString& folder) override;
    void setReadingTable(ReadingTable table);

    VoiceSettings settings() const;
    // Changing what a synthesis depends on discards what was prepared.
    void setSettings(const VoiceSettings& settings);
    QStringList voices() const { return m_synth->voices(); }
    // True when text, with the current settings, is synthesised and ready.
    bool prepared(const QString& text) const;

private:
    struct Key
    {
        QString text;
        VoiceSettings settings;
        bool operator==(const Key& o) const { return text == o.text && settings.sameSynthesis(o.settings); }
    };
    struct Ready
    {
        Key key;
        std::shared_ptr<audio::Chunk> chunk;
    };

    void run();
    std::shared_ptr<audio::Chunk> synthesise(const Key& key);
    QByteArray synthesiseRuns(const Key& key);
    // text as it is synthesised: cut, with the reading table applied.
    QString spokenLocked(const QString& text) const;
    // A synthesis nobody waits for any more is given up.
    void cancelUnwantedLocked();
    std::optional<Key> nextJobLocked() const;
    const Ready* findLocked(const Key& key) const;
    void startLocked(std::shared_ptr<audio::Chunk> chunk);
    // The mixer channel, reserved on first use; -1 without a device.
    int channelLocked();

    std::unique_ptr<Synthesiser> m_synth;
    std::unique_ptr<Synthesiser> m_english;
    int m_channel = -1;
    bool m_reserved = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    VoiceSettings m_settings;
    ReadingTable m_readings;
    std::optional<Key> m_want;     // to speak as soon as it is synthesised
    std::optional<Key> m_presynth; // to prepare when nothing is wanted
    std::optional<Key> m_running;
    QString m_lastPresynthText;
    std::deque<Ready> m_ready; // newest first
    std::shared_ptr<audio::Chunk> m_playing;
    int32_t m_status = kIdle;
    bool m_quit = false;
    std::atomic<bool> m_cancel{false}; // stops the synthesis under way
    std::thread m_worker;
};

} // namespace q58
