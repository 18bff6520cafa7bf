// The announcement tape buttons and what the tape reads from the panel.
// Options are read from the options dialog each time they are needed.
#include "app/FrameBox.h"
#include "app/SpeechSettingsStore.h"
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "platform/Modal.h"
#include "settings/OptionsStore.h"
#include "sound/mdlM_Tape.h"

#include <QDialog>
#include <QPushButton>

namespace q58 {

// Qt does not merge repeated lambda connections, so a second call would run each handler twice per
// click.
void frmCtl::connectTapeHandlers()
{
    connect(cmdTapeNext, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(cmdTapeBack, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
}

void frmCtl::cmdTapeNext_Click()
{
    // A click that comes in while a command is running is dropped, not queued.
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    TapeNextCommand();
}

void frmCtl::cmdTapeBack_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    TapeBackCommand();
}

void frmCtl::cmdTapeStop_Click()
{
    if (m_commands.running()) return;
    const CommandGate::Scope command(m_commands);
    StopSpeech();
}

void frmCtl::cmdTapeSet_Click()
{
    if (m_commands.running()) return;
    // The scope object lives until the handler returns, so it spans the dialog, the save and the
    // message box.
    const CommandGate::Scope command(m_commands);
    if (ShowVoiceSettings() != QDialog::Accepted) return;
    // Without current settings nothing is saved and no message appears; the message is for a
    // failed save only.
    const std::optional<VoiceSettings> voice = CurrentVoiceSettings();
    if (voice && !saveSpeechSettings(*voice))
        MsgBox(QStringLiteral("音声の設定を保存できませんでした。\n%1").arg(hotkeyFilePath()), MsgButtons::Ok,
               MsgIcon::Exclamation, kAppTitle, this);
}

void frmCtl::setTapeGroupEnabled(bool enabled)
{
    grpM_Tape->setEnabled(enabled);
}

void frmCtl::setTapeGroupCaption(const QString& caption)
{
    grpM_Tape->setTitle(caption);
}

void frmCtl::setTapeButtonsEnabled(bool enabled)
{
    // A button enabled here still stays grey while a parent widget is disabled, since Qt combines
    // the two states.
    for (QPushButton* b : {cmdTapeNext, cmdTapeBack, cmdTapeStop, cmdTapeSet})
        b->setEnabled(enabled);
}

QString frmCtl::soundFile(int index)
{
    return soundFileOf(win::options().options().sounds, index);
}

bool frmCtl::alwaysPreAnnouncementSound()
{
    return win::options().options().sounds.preChoice.firstSelected();
}

bool frmCtl::syncPreAnnouncementSound()
{
    return win::options().options().sounds.prePlay.firstSelected();
}

QString frmCtl::announcementFolder()
{
    return win::options().options().folders.announcements;
}

// The tape steps inside its own command.
void frmCtl::stepDataBack()
{
    // Does not test the gate: the tape's own command is running by then, so the test used by the
    // click handlers would drop the step. The argument is the direction, 0 for back and 1 for
    // forward.
    stepData(0);
}

void frmCtl::stepDataForward()
{
    stepData(1);
}

QWidget* frmCtl::ownerWindow()
{
    return this;
}

} // namespace q58
