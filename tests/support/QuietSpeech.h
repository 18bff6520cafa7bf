#pragma once
// A speech engine that can speak and says nothing: for tests that need the
// tape's buttons open but no voice.
#include "sound/SpeechEngine.h"

namespace q58::test {

class QuietSpeech final : public SpeechEngine
{
public:
    void speak(const QString&) override {}
    void stop() override {}
    int32_t status() const override { return kIdle; }
    int showSettings(QWidget*, const QString&) override { return 0; }
    void presynthesise(const QString&) override {}
};

// Gives the tape the quiet engine for as long as it lives.
class QuietSpeechInstalled
{
public:
    QuietSpeechInstalled()
    {
        setSpeechEngineFactory([] { return std::make_unique<QuietSpeech>(); });
    }
    ~QuietSpeechInstalled()
    {
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
    }
    QuietSpeechInstalled(const QuietSpeechInstalled&) = delete;
    QuietSpeechInstalled& operator=(const QuietSpeechInstalled&) = delete;
};

} // namespace q58::test
