#pragma once
// The text-to-speech engine behind the announcement tape: speak (returns at
// once), stop, a status value and a settings dialog. The real engine
// synthesises Japanese with one of two synthesisers and English with an
// English voice, and plays through the mixer.
#include "sound/SpeechSynth.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace q58 {

class SpeechEngine
{
public:
    // Values of status().
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kPreparing = 1; // synthesising what speak() asked for
    static constexpr int32_t kSpeaking = 2;
    static constexpr int32_t kFailed = -1; // the last speak() could not be synthesised

    virtual ~SpeechEngine() = default;
    // Starts speaking text, replacing any speech under way; does not wait.
    virtual void speak(const QString& text) = 0;
    virtual void stop() = 0;
    virtual int32_t status() const = 0;
    // The voice settings dialog ("音声の調節" as title); returns its result code.
    virtual int showSettings(QWidget* owner, const QString& title) = 0;
    // Synthesises text ahead of time, so that a later speak(text) with the
    // same settings starts at once. A newer call replaces an older one.
    virtual void presynthesise(const QString& text) = 0;
    // The voice chosen in the settings dialog, so that it can be kept between
    // runs; nothing for an engine without a choice.
    virtual std::optional<VoiceSettings> voiceSettings() const { return std::nullopt; }
    virtual void setVoiceSettings(const VoiceSettings&) {}
    // The folder of the route's announcement files, whose reading table
    // (readings.csv, if there is one) applies to what is spoken from now on.
    virtual void useAnnouncementFolder(const QString&) {}
};

enum class SynthChoice {
    Auto, // Open JTalk when it is installed with a voice, else MeCab + espeak-ng
    OpenJTalk,
    Espeak, // MeCab pronunciations spoken by espeak-ng's Japanese voice
};

// The engine, or nullptr when the chosen synthesiser (any, for Auto) cannot speak.
std::unique_ptr<SpeechEngine> createSpeechEngine(SynthChoice choice = SynthChoice::Auto);

} // namespace q58
