// The announcement tape buttons and what the tape reads from the panel.
// Options are read from the options dialog each time they are needed.
#include "app/FrameBox.h"
#include "app/SpeechSettingsStore.h"
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "platform/Modal.h"
#include "settings/frmOption.h"
#include "sound/mdlM_Tape.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace q58 {

void frmCtl::connectTapeHandlers()
{
    connect(cmdTapeNext, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(cmdTapeBack, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
}

void frmCtl::cmdTapeNext_Click()
{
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
    const CommandGate::Scope command(m_commands);
    if (ShowVoiceSettings() != QDialog::Accepted) return;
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
    for (QPushButton* b : {cmdTapeNext, cmdTapeBack, cmdTapeStop, cmdTapeSet})
        b->setEnabled(enabled);
}

QString frmCtl::soundFile(int index)
{
    const auto& boxes = win::frmOption().txtSelectSound;
    if (index < 0 || index >= int(boxes.size())) return {};
    const QLineEdit* box = boxes[std::size_t(index)];
    return box ? box->text() : QString();
}

bool frmCtl::alwaysPreAnnouncementSound()
{
    return win::frmOption().Option2[2]->isChecked();
}

bool frmCtl::syncPreAnnouncementSound()
{
    return win::frmOption().Option7[0]->isChecked();
}

QString frmCtl::announcementFolder()
{
    return win::frmOption().Text2[1]->text();
}

// The tape steps inside its own command.
void frmCtl::stepDataBack()
{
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
