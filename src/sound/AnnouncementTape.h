#pragma once
// The announcement tape of a trip: the route's announcements, stepped
// forward and back, each optionally preceded by a sound, spoken by the
// speech engine. It knows nothing of the fare data: whoever steps it reads
// the entry reached and decides. Its state is announced whole on each
// change, so windows and the remote follow it rather than ask.
#include "settings/core/Options.h"
#include "sound/SpeechEngine.h"
#include "sound/core/AnnouncementFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace q58 {

struct TapeState
{
    // An engine was made and can speak.
    bool speechAvailable = false;
    // The last load read its file whole: there is something to step through.
    bool loaded = false;
    // The last load found no file or a broken one.
    bool loadFailed = false;
    // The entry last reached (1-based; 0 before the first) and how many the
    // file has.
    int32_t index = 0;
    int32_t count = 0;
    friend bool operator==(const TapeState&, const TapeState&) = default;
};

class AnnouncementTape final : public QObject
{
    Q_OBJECT
public:
    explicit AnnouncementTape(QObject* parent = nullptr);
    ~AnnouncementTape() override;

    const TapeState& state() const { return m_state; }

    // Makes the speech engine (makeSpeechEngine), replacing any, and drops it.
    void startSpeech();
    void releaseSpeech();

    // Reads folder + route + "tp.csv" (letter case aside). A failure leaves
    // the tape unloaded, silently: announcements are optional.
    void load(const QString& folder, const QString& route);
    // One entry on or back, playing its pre-announcement sound as the
    // options say and speaking it. Returns the entry the tape is at after:
    // at either end it stays where it is, unspoken.
    int32_t next(const Options::Sounds& sounds);
    int32_t back(const Options::Sounds& sounds);
    // On to the next entry that steps the fare data, speaking the entries
    // on the way with it as one announcement ("このバスは…行きです。" then
    // "次は…"), after the first sound one of them asks for. Returns the entry
    // reached; at the end it stays where it is, unspoken.
    int32_t nextStepping(const Options::Sounds& sounds);
    void speak(int32_t index);
    void stop();

    // The voice dialog's result code; 0 without an engine.
    int showVoiceSettings(QWidget* owner);
    // The engine's chosen voice (nothing without an engine or a choice), and
    // setting it, as kept between runs.
    std::optional<VoiceSettings> voiceSettings() const;
    void setVoiceSettings(const VoiceSettings& settings);

    // 1-based; an empty entry outside the list.
    AnnouncementEntry entryAt(int32_t index) const;

Q_SIGNALS:
    void stateChanged(const q58::TapeState& state);

private:
    bool validIndex(int32_t index) const;
    void prepareFollowing(int32_t index);
    void setState(const TapeState& state);

    // Entry i at m_entries[i - 1].
    QList<AnnouncementEntry> m_entries;
    TapeState m_state;
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace q58
