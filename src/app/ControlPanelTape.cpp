// The announcement tape buttons and what the tape reads from the panel.
// Options are read from the options dialog each time they are needed.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/SpeechSettingsStore.h"
#include "app/Windows.h"
#include "platform/Modal.h"
#include "settings/OptionsStore.h"
#include "sound/AnnouncementTape.h"

#include <QDialog>
#include <QPushButton>

namespace q58 {

void ControlPanel::connectTapeHandlers()
{
    connect(cmdTapeNext, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(cmdTapeBack, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
}

void ControlPanel::cmdTapeNext_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    TapeNextCommand();
}

void ControlPanel::cmdTapeBack_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    TapeBackCommand();
}

void ControlPanel::cmdTapeStop_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    StopSpeech();
}

void ControlPanel::cmdTapeSet_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    if (ShowVoiceSettings() != QDialog::Accepted) return;
    const std::optional<VoiceSettings> voice = CurrentVoiceSettings();
    if (voice && !saveSpeechSettings(*voice))
        MsgBox(QStringLiteral("音声の設定を保存できませんでした。\n%1").arg(hotkeyFilePath()), MsgButtons::Ok,
               MsgIcon::Exclamation, kAppTitle, this);
}

void ControlPanel::setTapeGroupEnabled(bool enabled)
{
    grpM_Tape->setEnabled(enabled);
}

void ControlPanel::setTapeGroupCaption(const QString& caption)
{
    grpM_Tape->setTitle(caption);
}

void ControlPanel::setTapeButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {cmdTapeNext, cmdTapeBack, cmdTapeStop, cmdTapeSet})
        b->setEnabled(enabled);
}

QString ControlPanel::soundFile(int index)
{
    return soundFileOf(win::options().options().sounds, index);
}

bool ControlPanel::alwaysPreAnnouncementSound()
{
    return win::options().options().sounds.preChoice.firstSelected();
}

bool ControlPanel::syncPreAnnouncementSound()
{
    return win::options().options().sounds.prePlay.firstSelected();
}

QString ControlPanel::announcementFolder()
{
    return win::options().options().folders.announcements;
}

// The tape steps inside its own command.
void ControlPanel::stepDataBack()
{
    stepData(0);
}

void ControlPanel::stepDataForward()
{
    stepData(1);
}

QWidget* ControlPanel::ownerWindow()
{
    return this;
}

} // namespace q58
