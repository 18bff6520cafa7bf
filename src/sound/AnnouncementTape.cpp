/*
 * Holds one route's announcements and a position among them, and plays and speaks the entry it is
 * moved to. load fills the list and rewinds; next, nextStepping and back work out the new index,
 * publish it through setState, then play the lead-in sound and then speak. m_state changes only in
 * setState, so listeners hear of a move before its sound starts. Without an engine the tape still
 * steps and plays sounds. startSpeech belongs before load, since load passes the folder only to an
 * engine that already exists.
 */
#include "sound/AnnouncementTape.h"

#include "platform/AppPaths.h"
#include "sound/SoundCues.h"

namespace q58 {
namespace {

// The pre-announcement sound file for an entry's sound flag, or the one for
// all when the options say so and the step asks for it.
QString preSound(const Options::Sounds& sounds, int16_t soundFlag, bool consultAlways)
{
    // back passes false for consultAlways, so the sound for all is heard only when moving forward.
    // Otherwise the flag picks: 2 gives preByFlag[1], while 0 or 4 gives an empty name, which
    // playPreSound skips.
    if (consultAlways && sounds.preChoice.firstSelected()) return sounds.preAnnouncement;
    if (soundFlag >= 1 && soundFlag <= 3) return sounds.preByFlag[std::size_t(soundFlag - 1)];
    return {};
}

void playPreSound(const Options::Sounds& sounds, const QString& file, SoundCue cue)
{
    if (file.isEmpty()) return;
    playSoundFile(file, cue, sounds.prePlay.firstSelected() ? 1 : 0, 0);
}

} // namespace

AnnouncementTape::AnnouncementTape(QObject* parent) : QObject(parent) {}

AnnouncementTape::~AnnouncementTape() = default;

void AnnouncementTape::setState(const TapeState& state)
{
    // An unchanged state is not announced, so a second load that fails the same way emits nothing.
    if (state == m_state) return;
    m_state = state;
    Q_EMIT stateChanged(m_state);
}

bool AnnouncementTape::validIndex(int32_t index) const
{
    return index >= 1 && index <= m_state.count && index <= m_entries.size();
}

// The next announcement is prepared while this one is spoken, so that the
// next press of a tape button starts speaking at once.
void AnnouncementTape::prepareFollowing(int32_t index)
{
    // The index is 1-based, so m_entries[index] is already the following entry; 0 prepares the
    // first.
    if (m_engine && validIndex(index + 1)) m_engine->presynthesise(m_entries[index].text);
}

void AnnouncementTape::startSpeech()
{
    m_engine = makeSpeechEngine();
    TapeState next = m_state;
    next.speechAvailable = m_engine != nullptr;
    setState(next);
}

void AnnouncementTape::releaseSpeech()
{
    // The engine goes before the state is published, so a listener reacting to the signal finds
    // none.
    m_engine.reset();
    TapeState next = m_state;
    next.speechAvailable = false;
    setState(next);
}

void AnnouncementTape::load(const QString& folder, const QString& route)
{
    if (m_engine) m_engine->useAnnouncementFolder(folder);
    AnnouncementFile file = readAnnouncementFile(findNoCase(folder, route + QStringLiteral("tp.csv")));
    TapeState next = m_state;
    next.loaded = false;
    next.loadFailed = true;
    // With no file, the entries, index and count of the earlier load stay; only the two flags
    // change.
    if (file.error == AnnouncementError::NoFile) return setState(next);
    next.count = file.lineCount;
    // The entries move in rather than being copied: a large file is held once.
    m_entries = std::move(file.entries);
    // Taken before the resize pads the list with empty entries: 4 entries read from a 10-line file
    // that then broke give index 4 and count 10. A whole file sets it back to 0 below.
    next.index = int32_t(m_entries.size());
    m_entries.resize(file.lineCount);
    // A broken file keeps what was read before the failing line.
    if (!file.ok()) return setState(next);
    next.loaded = true;
    next.loadFailed = false;
    next.index = 0;
    setState(next);
    // Must follow setState, because validIndex checks against the published count.
    prepareFollowing(0);
}

int32_t AnnouncementTape::next(const Options::Sounds& sounds)
{
    if (m_state.index + 1 > m_state.count) return m_state.index;
    TapeState moved = m_state;
    ++moved.index;
    setState(moved);
    playPreSound(sounds, preSound(sounds, entryAt(moved.index).soundFlag, true), SoundCue::PreAnnouncement);
    speak(moved.index);
    return moved.index;
}

int32_t AnnouncementTape::nextStepping(const Options::Sounds& sounds)
{
    if (m_state.index + 1 > m_state.count) return m_state.index;
    const int32_t from = m_state.index + 1;
    // From index 2, with step flags 0, 0, 1 on entries 3 to 5, this stops at 5 and speaks all
    // three. If no entry carries the flag, it ends on the last one.
    int32_t to = from;
    while (to < m_state.count && entryAt(to).stepFlag != 1)
        ++to;
    TapeState moved = m_state;
    moved.index = to;
    setState(moved);
    int16_t soundFlag = 0;
    QStringList texts;
    for (int32_t i = from; i <= to; ++i) {
        // The first non-zero flag wins: 0, 2, 1 gives 2.
        if (soundFlag == 0) soundFlag = entryAt(i).soundFlag;
        texts << entryAt(i).text;
    }
    playPreSound(sounds, preSound(sounds, soundFlag, true), SoundCue::PreAnnouncement);
    if (m_engine) {
        // speak() takes a single entry, so the joined text goes to the engine here, with the same
        // stop, failure check and preparation.
        m_engine->stop();
        m_engine->speak(texts.join(QLatin1Char(' ')));
        if (m_engine->status() == SpeechEngine::kFailed) m_engine->stop();
        prepareFollowing(to);
    }
    return to;
}

int32_t AnnouncementTape::back(const Options::Sounds& sounds)
{
    // From 2 it moves to 1 and speaks; from 1 or 0 it only settles on 1.
    if (m_state.index - 1 < 1) {
        // Before the first entry it stands on the first, unspoken.
        TapeState first = m_state;
        first.index = 1;
        setState(first);
        return 1;
    }
    TapeState moved = m_state;
    --moved.index;
    setState(moved);
    playPreSound(sounds, preSound(sounds, entryAt(moved.index).soundFlag, false), SoundCue::Step);
    speak(moved.index);
    return moved.index;
}

void AnnouncementTape::speak(int32_t index)
{
    // An index outside the list leaves any running speech alone. Speaking does not move the tape.
    if (!m_engine || !validIndex(index)) return;
    m_engine->stop();
    m_engine->speak(m_entries[index - 1].text);
    if (m_engine->status() == SpeechEngine::kFailed) m_engine->stop();
    prepareFollowing(index);
}

void AnnouncementTape::stop()
{
    if (m_engine) m_engine->stop();
}

int AnnouncementTape::showVoiceSettings(QWidget* owner)
{
    if (!m_engine) return 0;
    return m_engine->showSettings(owner, QStringLiteral("音声の調節"));
}

std::optional<VoiceSettings> AnnouncementTape::voiceSettings() const
{
    return m_engine ? m_engine->voiceSettings() : std::nullopt;
}

void AnnouncementTape::setVoiceSettings(const VoiceSettings& settings)
{
    if (m_engine) m_engine->setVoiceSettings(settings);
}

AnnouncementEntry AnnouncementTape::entryAt(int32_t index) const
{
    return validIndex(index) ? m_entries[index - 1] : AnnouncementEntry{};
}

} // namespace q58
