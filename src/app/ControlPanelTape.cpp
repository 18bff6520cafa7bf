// The announcement tape buttons and what the tape reads from the panel.
// Options are read from the trip's options each time they are needed.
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
    connect(tapeNextButton, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(tapeBackButton, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(tapeStopButton, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(tapeVoiceButton, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
}

void ControlPanel::cmdTapeNext_Click()
{
    m_session.tapeNext();
}

void ControlPanel::cmdTapeBack_Click()
{
    m_session.tapeBack();
}

void ControlPanel::cmdTapeStop_Click()
{
    m_session.tapeStop();
}

void ControlPanel::cmdTapeSet_Click()
{
    // The voice dialog runs as one of the trip's commands: none runs inside it.
    m_session.runExclusive([this] {
        if (ShowVoiceSettings() != QDialog::Accepted) return;
        const std::optional<VoiceSettings> voice = CurrentVoiceSettings();
        if (voice && !saveSpeechSettings(*voice))
            MsgBox(QStringLiteral("音声の設定を保存できませんでした。\n%1").arg(hotkeyFilePath()),
                   MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
    });
}

void ControlPanel::setTapeGroupEnabled(bool enabled)
{
    tapeGroup->setEnabled(enabled);
}

void ControlPanel::setTapeGroupCaption(const QString& caption)
{
    tapeGroup->setTitle(caption);
}

void ControlPanel::setTapeButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {tapeNextButton, tapeBackButton, tapeStopButton, tapeVoiceButton})
        b->setEnabled(enabled);
}

QString ControlPanel::soundFile(int index)
{
    return soundFileOf(m_session.options().sounds, index);
}

bool ControlPanel::alwaysPreAnnouncementSound()
{
    return m_session.options().sounds.preChoice.firstSelected();
}

bool ControlPanel::syncPreAnnouncementSound()
{
    return m_session.options().sounds.prePlay.firstSelected();
}

QString ControlPanel::announcementFolder()
{
    return m_session.options().folders.announcements;
}

// The tape steps inside its own command.
void ControlPanel::stepDataBack()
{
    m_session.stepInsideCommand(false);
}

void ControlPanel::stepDataForward()
{
    m_session.stepInsideCommand(true);
}

QWidget* ControlPanel::ownerWindow()
{
    return this;
}

} // namespace q58
