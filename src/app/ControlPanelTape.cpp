// The announcement tape buttons, and the group showing the tape's state.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/SpeechSettingsStore.h"
#include "platform/Modal.h"
#include "sound/AnnouncementTape.h"
#include "trip/TripSession.h"

#include <QDialog>
#include <QPushButton>

namespace q58 {

void ControlPanel::connectTapeHandlers()
{
    connect(tapeNextButton, &QPushButton::clicked, this, [this] { tapeNextClicked(); });
    connect(tapeBackButton, &QPushButton::clicked, this, [this] { tapeBackClicked(); });
    connect(tapeStopButton, &QPushButton::clicked, this, [this] { tapeStopClicked(); });
    connect(tapeVoiceButton, &QPushButton::clicked, this, [this] { tapeVoiceClicked(); });
    connect(&m_session.tape(), &AnnouncementTape::stateChanged, this, [this] { showTape(); });
    connect(&m_session, &TripSession::displayClearedChanged, this, [this] { showTape(); });
}

void ControlPanel::tapeNextClicked()
{
    m_session.tapeNext();
}

void ControlPanel::tapeBackClicked()
{
    m_session.tapeBack();
}

void ControlPanel::tapeStopClicked()
{
    m_session.tapeStop();
}

void ControlPanel::tapeVoiceClicked()
{
    // The voice dialog runs as one of the trip's commands: none runs inside it.
    m_session.runExclusive([this] {
        AnnouncementTape& tape = m_session.tape();
        if (tape.showVoiceSettings(this) != QDialog::Accepted) return;
        const std::optional<VoiceSettings> voice = tape.voiceSettings();
        if (voice && !saveSpeechSettings(*voice))
            messageBox(QStringLiteral("音声の設定を保存できませんでした。\n%1").arg(preferencesFilePath()),
                       MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
    });
}

void ControlPanel::showTape()
{
    const TapeState& tape = m_session.tape().state();
    tapeGroup->setTitle(tape.speechAvailable ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));
    // A file that could not be read shuts the group; display clear too.
    tapeGroup->setEnabled(tape.speechAvailable && !tape.loadFailed && !m_session.state().cleared);
    for (QPushButton* b : {tapeNextButton, tapeBackButton, tapeStopButton, tapeVoiceButton})
        b->setEnabled(tape.speechAvailable && tape.loaded);
}

} // namespace q58
