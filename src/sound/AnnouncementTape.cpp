#include "sound/AnnouncementTape.h"

#include "platform/AppPaths.h"
#include "platform/SupportLibrary.h"
#include "sound/SoundCues.h"

namespace q58 {
namespace {

// Speech is never offered on this operating system.
const QString kNoSpeechOs = QStringLiteral("Windows Vista");

struct Tape
{
    // Entry i at list[i - 1].
    QList<AnnouncementEntry> list;
    int32_t count = 0;
    int32_t index = 0;
    bool speechAvailable = false;
    std::unique_ptr<SpeechEngine> engine;
    TapeHost* host = nullptr;
    std::function<std::unique_ptr<SpeechEngine>()> factory;
};

Tape& tape()
{
    static Tape t;
    return t;
}

bool validIndex(int32_t index)
{
    return index >= 1 && index <= tape().count && index <= tape().list.size();
}

void disableGroup()
{
    if (tape().host) tape().host->setTapeGroupEnabled(false);
}

// The pre-announcement sound file for entry index: txtSelectSound(3) in
// "always" mode, else by the entry's sound flag.
QString preSound(int32_t index, bool consultAlways)
{
    TapeHost* host = tape().host;
    if (!host) return {};
    if (consultAlways && host->alwaysPreAnnouncementSound()) return host->soundFile(3);
    switch (GetSoundFlag(index)) {
    case 1:
        return host->soundFile(4);
    case 2:
        return host->soundFile(5);
    case 3:
        return host->soundFile(6);
    default:
        return {};
    }
}

void playPreSound(const QString& file, const QString& suffix)
{
    if (file.isEmpty()) return;
    const bool sync = tape().host && tape().host->syncPreAnnouncementSound();
    PlaySoundFile(file, suffix, sync ? 1 : 0, 0);
}

// The next announcement is prepared while this one is spoken, so that the
// next press of a tape button starts speaking at once.
void prepareFollowing(int32_t index)
{
    if (tape().engine && validIndex(index + 1)) tape().engine->presynthesise(tape().list[index].Text);
}

} // namespace

void setTapeHost(TapeHost* host)
{
    tape().host = host;
}

void setSpeechEngineFactory(std::function<std::unique_ptr<SpeechEngine>()> factory)
{
    tape().factory = std::move(factory);
}

void InitSpeech()
{
    Tape& t = tape();
    t.engine.reset();
    if (GetOsInfo() != kNoSpeechOs) t.engine = t.factory ? t.factory() : createSpeechEngine();
    t.speechAvailable = t.engine != nullptr;
    if (!t.host) return;
    if (t.speechAvailable) {
        t.host->setTapeGroupEnabled(true);
        t.host->setTapeGroupCaption(QStringLiteral("音合使用可"));
    } else {
        t.host->setTapeGroupCaption(QStringLiteral("音合使用不可"));
        t.host->setTapeGroupEnabled(false);
    }
}

void LoadAnnouncements(const QString& folder, const QString& route)
{
    if (GetOsInfo() == kNoSpeechOs) return;
    Tape& t = tape();
    if (t.engine) t.engine->useAnnouncementFolder(folder);
    AnnouncementFile file = readAnnouncementFile(findNoCase(folder, route + QStringLiteral("tp.csv")));
    if (file.error == AnnouncementError::NoFile) {
        disableGroup();
        return;
    }
    t.count = file.lineCount;
    // The entries move in rather than being copied: a large file is held once.
    t.list = std::move(file.entries);
    t.index = int32_t(t.list.size());
    t.list.resize(file.lineCount);
    if (!file.ok()) {
        // The list keeps what was read before the failing line.
        disableGroup();
        return;
    }
    if (t.speechAvailable && t.host) {
        t.host->setTapeGroupEnabled(true);
        t.host->setTapeButtonsEnabled(true);
    }
    t.index = 0;
    prepareFollowing(0);
}

void LoadRouteAnnouncements(const QString& route)
{
    LoadAnnouncements(tape().host ? tape().host->announcementFolder() : QString(), route);
}

void AnnouncementNext()
{
    Tape& t = tape();
    ++t.index;
    if (t.index > t.count) {
        t.index = t.count;
        return;
    }
    playPreSound(preSound(t.index, true), QStringLiteral("S3"));
    SpeakAnnouncement(t.index);
}

void AnnouncementBack()
{
    Tape& t = tape();
    --t.index;
    if (t.index < 1) {
        t.index = 1;
        return;
    }
    playPreSound(preSound(t.index, false), QStringLiteral("S2"));
    SpeakAnnouncement(t.index);
}

void SpeakAnnouncement(int32_t index)
{
    Tape& t = tape();
    if (!t.engine || !validIndex(index)) return;
    t.engine->stop();
    t.engine->speak(t.list[index - 1].Text);
    if (t.engine->status() == SpeechEngine::kFailed) t.engine->stop();
    prepareFollowing(index);
}

void StopSpeech()
{
    if (tape().engine) tape().engine->stop();
}

int ShowVoiceSettings()
{
    Tape& t = tape();
    if (!t.engine) return 0;
    return t.engine->showSettings(t.host ? t.host->ownerWindow() : nullptr, QStringLiteral("音声の調節"));
}

std::optional<VoiceSettings> CurrentVoiceSettings()
{
    return tape().engine ? tape().engine->voiceSettings() : std::nullopt;
}

void ApplyVoiceSettings(const VoiceSettings& settings)
{
    if (tape().engine) tape().engine->setVoiceSettings(settings);
}

void ReleaseSpeech()
{
    tape().engine.reset();
}

int16_t GetStepFlag(int32_t index)
{
    return validIndex(index) ? tape().list[index - 1].StepFlag : 0;
}

int16_t GetSoundFlag(int32_t index)
{
    return validIndex(index) ? tape().list[index - 1].SoundFlag : 0;
}

void TapeNextCommand()
{
    AnnouncementNext();
    if (GetStepFlag(tape().index) == 1 && tape().host) tape().host->stepDataForward();
}

void TapeBackCommand()
{
    AnnouncementBack();
    if (GetStepFlag(tape().index) == 1 && tape().host) tape().host->stepDataBack();
}

int32_t AnnouncementCount()
{
    return tape().count;
}
int32_t AnnouncementIndex()
{
    return tape().index;
}
bool SpeechAvailable()
{
    return tape().speechAvailable;
}

AnnouncementEntry AnnouncementEntryAt(int32_t index)
{
    return validIndex(index) ? tape().list[index - 1] : AnnouncementEntry{};
}

} // namespace q58
