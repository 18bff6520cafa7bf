// The options dialog's pickers, colour buttons and OK. Pickers only ever
// replace a text with a choice; a cancelled one changes nothing, nor does
// one the settings file could not keep.
#include "platform/SupportLibrary.h"
#include "settings/FolderOpener.h"
#include "settings/HotkeyPage.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "settings/PathCheck.h"
#include "settings/SettingsFile.h"
#include "settings/WebChoiceRow.h"

#include <QLineEdit>
#include <initializer_list>

namespace q58 {
namespace {

// Description/pattern pairs, each part ended by NUL, and a closing NUL.
QByteArray filterList(std::initializer_list<const char*> parts)
{
    QByteArray list;
    for (const char* part : parts) {
        list.append(part);
        list.append('\0');
    }
    list.append('\0');
    return list;
}

const QByteArray& soundFilter()
{
    static const QByteArray f = filterList({"Waveサウンド(*.wav)", "*.wav", "MIDIサウンド(*.mid)", "*.mid"});
    return f;
}

const QByteArray& pictureFilter()
{
    static const QByteArray f =
        filterList({"ビットマップ(*.bmp)", "*.bmp", "GIF画像(*.gif)", "*.gif", "JPEG画像(*.jpg)", "*.jpg"});
    return f;
}

const QString kSoundTitle = QStringLiteral("サウンドの選択");
const QString kPictureTitle = QStringLiteral("パネル画像の選択");
const QString kFolderPrompt = QStringLiteral("フォルダーを選択してください");

// A choice the settings file could not keep is refused with a warning.
void replaceIfChosen(OptionsDialog& dialog, QLineEdit* box, const QString& chosen)
{
    if (box && !chosen.isEmpty() && keepablePathOrWarn(dialog, box, chosen)) box->setText(chosen);
}

} // namespace

void OptionsDialog::connectPickerHandlers()
{
    const auto each = [this](auto& buttons, auto handler) {
        for (int i = 0; i < int(buttons.size()); ++i)
            if (buttons[size_t(i)])
                connect(buttons[size_t(i)], &QPushButton::clicked, this,
                        [this, handler, i] { (this->*handler)(i); });
    };
    each(folderPickButtons, &OptionsDialog::pickFolder);
    each(openFolderButtons, &OptionsDialog::showFolder);
    each(userPicturePickButtons, &OptionsDialog::pickUserPicture);
    each(soundPickButtons, &OptionsDialog::pickSound);
    each(labelColourButtons, &OptionsDialog::pickLabelColour);
    each(digitColourButtons, &OptionsDialog::pickDigitColour);
    each(stopNameColourButtons, &OptionsDialog::pickStopNameColour);
    connect(okButton, &QPushButton::clicked, this, [this] { okClicked(); });
}

void OptionsDialog::pickFolder(int index)
{
    // The folder picker; an empty answer is a cancel.
    replaceIfChosen(*this, folderEdits.at(size_t(index)), askForFolder(this, kFolderPrompt));
}

void OptionsDialog::showFolder(int index)
{
    openFolder(folderEdits.at(size_t(index))->text());
}

void OptionsDialog::pickUserPicture(int index)
{
    replaceIfChosen(*this, userPictureEdits.at(size_t(index)),
                    askForFile(this, 0, pictureFilter(), QString(), kPictureTitle));
}

void OptionsDialog::pickSound(int index)
{
    replaceIfChosen(*this, soundEdits.at(size_t(index)),
                    askForFile(this, 0, soundFilter(), QString(), kSoundTitle));
}

void OptionsDialog::pickLabelColour(int index)
{
    pickColour(labelColourButtons.at(size_t(index)));
}

void OptionsDialog::pickDigitColour(int index)
{
    pickColour(digitColourButtons.at(size_t(index)));
    // The preview follows at once; the fare panel only on OK.
    digitPreview->setBackColour(digitColourButtons[0]->colour());
    digitPreview->setUnlitColour(digitColourButtons[1]->colour());
    digitPreview->setLitColour(digitColourButtons[2]->colour());
}

void OptionsDialog::pickStopNameColour(int index)
{
    pickColour(stopNameColourButtons.at(size_t(index)));
}

void OptionsDialog::okClicked()
{
    // A typed path the settings file could not keep: nothing is applied and
    // the dialog stays, so that the path is mended before it is saved.
    if (!allPathsKeepableOrWarn(*this)) return;
    m_store.set(readWidgets());
    m_store.apply();
    hotkeyPage->apply();
    webChoiceRow->apply();
    // Hiding ends the modal show.
    hide();
}

void OptionsDialog::pickColour(ColourButton* button)
{
    if (!button) return;
    int32_t colour = button->colour();
    // The custom colours live for the run and are saved with the settings.
    if (askForColour(this, colour, m_customColours) != 0) button->setColour(colour);
}

} // namespace q58
