// Copies between the options dialog's controls and the options.
#include "settings/OptionsDialog.h"
#include "settings/core/Options.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace q58 {
namespace {

qint16 listValue(const QComboBox& list)
{
    return qint16(list.currentIndex());
}

// Only a change is a click: setting the state a box already has runs
// nothing, because toggled() is not emitted then.
void setCheck(QCheckBox& box, qint16 stored)
{
    box.setChecked(stored != 0);
}

// Selecting runs the button's click handling when it was not selected
// before. Clearing runs nothing; an exclusive button refuses to be cleared
// on its own, so exclusivity is lifted for that moment, which lets a file
// with both buttons of a pair cleared come back as it was stored.
void setOption(QRadioButton& button, qint16 stored)
{
    if (isSelected(stored)) {
        button.setChecked(true);
        return;
    }
    if (!button.isChecked()) return;
    if (QButtonGroup* g = button.group()) {
        g->setExclusive(false);
        button.setChecked(false);
        g->setExclusive(true);
        return;
    }
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
}

void setList(QComboBox& list, qint16 stored)
{
    list.setCurrentIndex(stored);
}

qint16 checkOf(const QCheckBox* box)
{
    return checkValue(box->isChecked());
}

qint16 optionOf(const QRadioButton* button)
{
    return optionValue(button->isChecked());
}

OptionPair pairOf(const QRadioButton* first, const QRadioButton* second)
{
    return OptionPair{optionOf(first), optionOf(second)};
}

} // namespace

Options OptionsDialog::readWidgets() const
{
    Options o;
    o.folders = {Text2[0]->text(), Text2[1]->text()};

    Options::TicketLabels& labels = o.ticketLabels;
    labels.shown = checkOf(Check1);
    for (std::size_t i = 0; i < Command5.size(); ++i)
        labels.colourByBacklight[i] = Command5[i]->BackColor();
    labels.scheme = listValue(*Combo2);
    labels.leadingZero = checkOf(Check2);

    Options::PanelPictures& pictures = o.panelPictures;
    pictures.mode = pairOf(Option3[0], Option3[1]);
    pictures.byBacklight = {pairOf(Option3[7], Option3[6]), pairOf(Option3[3], Option3[2]),
                            pairOf(Option3[4], Option3[5])};
    for (std::size_t i = 0; i < txtSelectPanel.size(); ++i)
        pictures.userFiles[i] = txtSelectPanel[i]->text();

    o.digitColours = {Command8[0]->BackColor(), Command8[1]->BackColor(), Command8[2]->BackColor()};

    Options::InfoDigits& info = o.infoDigits;
    info.stopPosition = {checkOf(Check3[0]), listValue(*Combo4[0])};
    info.ticketNumber = {checkOf(Check3[1]), listValue(*Combo4[1])};
    info.routeNumber = {checkOf(Check3[2]), listValue(*Combo4[2])};
    info.dataColumn = {checkOf(Check3[3]), listValue(*Combo4[3])};
    info.column = listValue(*Combo4[4]);
    info.countFromZero = checkOf(Check3[4]);

    Options::StopNameLook& name = o.stopName;
    name.back = Command9[0]->BackColor();
    name.dots = Command9[1]->BackColor();
    name.font = listValue(*Combo3);
    name.bold = checkOf(Check4);
    name.prefixMode = listValue(*Combo6);
    name.prefixColour = Command9[2]->BackColor();
    name.prefixFont = listValue(*Combo5);
    name.prefixBold = checkOf(Check5);

    Options::Sounds& sounds = o.sounds;
    sounds.routeSet = txtSelectSound[0]->text();
    sounds.reset = txtSelectSound[1]->text();
    sounds.stepChoice = pairOf(Option2[0], Option2[1]);
    sounds.stepPlay = pairOf(Option6[0], Option6[1]);
    sounds.step = txtSelectSound[7]->text();
    sounds.stepColumn = listValue(*Combo1);
    for (std::size_t i = 0; i < 3; ++i) {
        sounds.stepByColumnValue[i] = txtSelectSound[8 + i]->text();
        sounds.preByFlag[i] = txtSelectSound[4 + i]->text();
    }
    sounds.prePlay = pairOf(Option7[0], Option7[1]);
    sounds.preChoice = pairOf(Option2[2], Option2[3]);
    sounds.preAnnouncement = txtSelectSound[3]->text();

    Options::TicketPreview& preview = o.preview;
    preview.enabled = checkOf(chkUseSeiriPrev);
    preview.plugin = txtSeiriPlgDir->text();
    preview.date = {optionOf(Option4[0]), optionOf(Option4[1]), optionOf(Option4[2])};
    preview.fixedDate = Label10->text();
    return o;
}

// In the order the settings file's load always set them, so that the click
// handling runs in the same order too.
void OptionsDialog::loadWidgets(const Options& o)
{
    Text2[0]->setText(o.folders.fares);
    Text2[1]->setText(o.folders.announcements);

    const Options::TicketLabels& labels = o.ticketLabels;
    setCheck(*Check1, labels.shown);
    for (std::size_t i = 0; i < Command5.size(); ++i)
        Command5[i]->setBackColor(labels.colourByBacklight[i]);
    setList(*Combo2, labels.scheme);
    setCheck(*Check2, labels.leadingZero);

    const Options::PanelPictures& pictures = o.panelPictures;
    const auto setPair = [](QRadioButton* first, QRadioButton* second, const OptionPair& pair) {
        setOption(*first, pair.first);
        setOption(*second, pair.second);
    };
    setPair(Option3[0], Option3[1], pictures.mode);
    setPair(Option3[7], Option3[6], pictures.byBacklight[0]);
    setPair(Option3[3], Option3[2], pictures.byBacklight[1]);
    setPair(Option3[4], Option3[5], pictures.byBacklight[2]);
    for (std::size_t i = 0; i < txtSelectPanel.size(); ++i)
        txtSelectPanel[i]->setText(pictures.userFiles[i]);

    const Options::DigitColours& digits = o.digitColours;
    Command8[0]->setBackColor(digits.back);
    Command8[1]->setBackColor(digits.unlit);
    Command8[2]->setBackColor(digits.lit);
    const Options::InfoDigits& info = o.infoDigits;
    setCheck(*Check3[0], info.stopPosition.shown);
    setList(*Combo4[0], info.stopPosition.slot);
    setCheck(*Check3[4], info.countFromZero);
    setCheck(*Check3[1], info.ticketNumber.shown);
    setList(*Combo4[1], info.ticketNumber.slot);
    setCheck(*Check3[2], info.routeNumber.shown);
    setList(*Combo4[2], info.routeNumber.slot);
    setCheck(*Check3[3], info.dataColumn.shown);
    setList(*Combo4[4], info.column);
    setList(*Combo4[3], info.dataColumn.slot);
    M_Degit1->setBackColor(digits.back);
    M_Degit1->setUnlitColour(digits.unlit);
    M_Degit1->setLitColour(digits.lit);

    const Options::StopNameLook& name = o.stopName;
    Command9[0]->setBackColor(name.back);
    Command9[1]->setBackColor(name.dots);
    setList(*Combo3, name.font);
    setCheck(*Check4, name.bold);
    setList(*Combo6, name.prefixMode);
    Command9[2]->setBackColor(name.prefixColour);
    setList(*Combo5, name.prefixFont);
    setCheck(*Check5, name.prefixBold);

    const Options::Sounds& sounds = o.sounds;
    txtSelectSound[0]->setText(sounds.routeSet);
    txtSelectSound[1]->setText(sounds.reset);
    setPair(Option6[0], Option6[1], sounds.stepPlay);
    setPair(Option2[0], Option2[1], sounds.stepChoice);
    txtSelectSound[7]->setText(sounds.step);
    setList(*Combo1, sounds.stepColumn);
    for (std::size_t i = 0; i < 3; ++i)
        txtSelectSound[8 + i]->setText(sounds.stepByColumnValue[i]);
    setPair(Option7[0], Option7[1], sounds.prePlay);
    setPair(Option2[2], Option2[3], sounds.preChoice);
    txtSelectSound[3]->setText(sounds.preAnnouncement);
    for (std::size_t i = 0; i < 3; ++i)
        txtSelectSound[4 + i]->setText(sounds.preByFlag[i]);

    const Options::TicketPreview& preview = o.preview;
    setCheck(*chkUseSeiriPrev, preview.enabled);
    txtSeiriPlgDir->setText(preview.plugin);
    setOption(*Option4[0], preview.date.eachDrawing);
    setOption(*Option4[1], preview.date.atRouteSet);
    setOption(*Option4[2], preview.date.fixed);
    Label10->setText(preview.fixedDate);
}

} // namespace q58
