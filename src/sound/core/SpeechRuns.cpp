#include "sound/core/SpeechRuns.h"

namespace q58 {
namespace {

// Latin script with what goes between its words: ASCII, Latin-1 and the
// Latin extensions (macrons as in Hōnchō), general punctuation (dashes,
// curly quotes). Full-width letters belong to Japanese text.
bool latinScript(char32_t c)
{
    return c < 0x250 || (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x2010 && c <= 0x2027);
}

bool lowerLatin(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0x24F && QChar::isLower(c)) ||
           (c >= 0x1E00 && c <= 0x1EFF && QChar::isLower(c));
}

void append(std::vector<SpeechRun>& runs, SpeechLanguage language, const QString& text)
{
    if (!runs.empty() && runs.back().language == language) {
        runs.back().text += text;
        return;
    }
    runs.push_back(SpeechRun{language, text});
}

} // namespace

std::vector<SpeechRun> speechRuns(const QString& text)
{
    // Stretches of one script, each Latin one judged on its own, then
    // neighbours of one language joined.
    std::vector<SpeechRun> joined;
    const std::u32string chars = text.toStdU32String();
    size_t pos = 0;
    while (pos < chars.size()) {
        const bool latin = latinScript(chars[pos]);
        bool lower = false;
        size_t end = pos;
        for (; end < chars.size() && latinScript(chars[end]) == latin; ++end)
            lower = lower || lowerLatin(chars[end]);
        const SpeechLanguage language = latin && lower ? SpeechLanguage::English : SpeechLanguage::Japanese;
        append(joined, language, QString::fromStdU32String(chars.substr(pos, end - pos)));
        pos = end;
    }
    std::vector<SpeechRun> runs;
    for (SpeechRun& r : joined) {
        r.text = r.text.trimmed();
        if (!r.text.isEmpty()) append(runs, r.language, r.text);
    }
    return runs;
}

QString languageTag(SpeechLanguage language)
{
    return language == SpeechLanguage::English ? QStringLiteral("en") : QStringLiteral("ja");
}

} // namespace q58
