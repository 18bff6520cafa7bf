#pragma once
// The synthesisers behind the speech engine. Each turns a text into the bytes
// of a WAV file; the engine plays them. synthesise() runs on the engine's
// worker thread, one call at a time per synthesiser.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace q58 {

// What one announcement may cost, whatever its text: a longer text is cut to
// kMaxSpeechChars before it is synthesised, longer speech is cut at
// kMaxSpeechSeconds, and a synthesis still running after kMaxSynthesisMs is
// given up.
inline constexpr qsizetype kMaxSpeechChars = 1000;
inline constexpr int kMaxSpeechSeconds = 180;
inline constexpr int kMaxSynthesisMs = 20000;

// text cut to kMaxSpeechChars, never inside a character.
QString speakableText(const QString& text);

struct VoiceSettings
{
    QString voice;    // one of Synthesiser::voices()
    int speed = 100;  // percent of the voice's normal rate, 50..200
    int pitch = 0;    // semitones up or down, -12..12
    int volume = 100; // percent, 0..100; applied when playing

    // What a synthesis depends on (volume is applied by the mixer).
    bool sameSynthesis(const VoiceSettings& o) const
    {
        return voice == o.voice && speed == o.speed && pitch == o.pitch;
    }
};

class Synthesiser
{
public:
    virtual ~Synthesiser() = default;
    virtual QStringList voices() const = 0;
    virtual QString defaultVoice() const = 0;
    // The WAV bytes of text; empty when it could not be synthesised, took
    // longer than kMaxSynthesisMs, or cancelled() (asked now and then while
    // synthesising) turned true.
    virtual QByteArray synthesise(const QString& text, const VoiceSettings& settings,
                                  const std::function<bool()>& cancelled = {}) = 0;
};

// Open JTalk run as a child process; nullptr when the program, its
// dictionary or an HTS voice is missing.
std::unique_ptr<Synthesiser> makeOpenJTalk();
// MeCab pronunciations spoken by espeak-ng's Japanese voice; nullptr when
// either library cannot start.
std::unique_ptr<Synthesiser> makeEspeak();
// The same, started on its first synthesis, so that making it loads
// nothing; nullptr when the sound module or MeCab's dictionary is missing.
std::unique_ptr<Synthesiser> makeDeferredEspeak();
// The English voice (flite, cmu_us_slt) for the parts of an announcement in
// Latin script; nullptr when it cannot start.
std::unique_ptr<Synthesiser> makeEnglish();
// The voices of espeak-ng's Japanese synthesiser, the default first.
QStringList espeakVoices();
// The MeCab dictionary its pronunciations come from.
inline constexpr char kMecabDictionary[] = "/var/lib/mecab/dic/ipadic-utf8";

// The folders searched for HTS voices, in order of preference.
QStringList voiceFolders();

// A RIFF WAVE file of 16-bit mono samples.
QByteArray monoWave(const short* samples, qsizetype count, int rate);

} // namespace q58
