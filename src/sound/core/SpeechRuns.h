#pragma once
// An announcement split into the parts each voice speaks: Japanese, and
// English in Latin script ("次は、本町です。 Next, Hon-cho."). A stretch of
// Latin script counts as English only when it holds a lower-case letter, so
// acronyms and numbers inside Japanese ("JR駅前", "NHK前", "3番") stay with
// the Japanese voice.
#include <QString>
#include <vector>

namespace q58 {

enum class SpeechLanguage { Japanese, English };

struct SpeechRun
{
    SpeechLanguage language = SpeechLanguage::Japanese;
    QString text; // trimmed, never empty

    bool operator==(const SpeechRun&) const = default;
};

// The runs of text in order; adjacent runs always differ in language.
std::vector<SpeechRun> speechRuns(const QString& text);

// "ja" or "en".
QString languageTag(SpeechLanguage language);

} // namespace q58
