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

// A list without a selection has index -1, which is stored as such; setList() turns it back into
// no selection.
qint16 listValue(const QComboBox& list)
{
    return qint16(list.currentIndex());
}

// Only a change is a click: setting the state a box already has runs
// nothing, because toggled() is not emitted then.
void setCheck(QCheckBox& box, qint16 stored)
{
    // Any stored number but 0 ticks the box. The number itself is not kept: after loading 5,
    // readWidgets() gets whatever checkValue() gives for a ticked box.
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
    // A button that is already clear needs no change, so exclusivity is left alone.
    if (!button.isChecked()) return;
    // A button in a group is governed by the group, one without by autoExclusive among its
    // siblings, so the rule has to be lifted where it applies. Groups used here are expected to be
    // exclusive, as the flag is set back to true and not to its former value.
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
    // A number with no matching item leaves the list without a selection. With three items, 0 to 2
    // select one, while a stored 3 gives none and is read back as -1.
    list.setCurrentIndex(stored);
}

qint16 checkOf(const QCheckBox* box)
{
    return checkValue(box->isChecked());
}

// Uses optionValue() and not checkValue(), to match setOption(), which tests with isSelected()
// where setCheck() tests for nonzero.
qint16 optionOf(const QRadioButton* button)
{
    return optionValue(button->isChecked());
}

// Reads the two buttons independently, so a pair with both cleared is kept as such. The order must
// be the one given to setPair in loadWidgets(), or the two choices would swap on a round trip.
OptionPair pairOf(const QRadioButton* first, const QRadioButton* second)
{
    return OptionPair{optionOf(first), optionOf(second)};
}

} // namespace

// Starts from a fresh Options and fills it from the controls alone; okClicked() hands the result
// to the store. A field not copied here would go to the store with its initial value, whatever had
// been loaded, so a new option needs a line both here and in loadWidgets(). The order of lines is
// free, since reading runs no click handling.
Options OptionsDialog::readWidgets() const
{
    Options o;
    o.folders = {folderEdits[0]->text(), folderEdits[1]->text()};

    Options::TicketLabels& labels = o.ticketLabels;
    labels.shown = checkOf(ticketLabelsBox);
    // Counted by the buttons, so colourByBacklight needs at least as many entries.
    for (std::size_t i = 0; i < labelColourButtons.size(); ++i)
        labels.colourByBacklight[i] = labelColourButtons[i]->colour();
    labels.scheme = listValue(*numberingList);
    labels.leadingZero = checkOf(leadingZeroBox);

    Options::PanelPictures& pictures = o.panelPictures;
    pictures.mode = pairOf(pictureModeButtons[0], pictureModeButtons[1]);
    // In these pairs the built-in picture comes first and the user's own second.
    pictures.byBacklight = {pairOf(builtInPictureButtons[0], userPictureButtons[0]),
                            pairOf(builtInPictureButtons[1], userPictureButtons[1]),
                            pairOf(builtInPictureButtons[2], userPictureButtons[2])};
    for (std::size_t i = 0; i < userPictureEdits.size(); ++i)
        pictures.userFiles[i] = userPictureEdits[i]->text();

    o.digitColours = {digitColourButtons[0]->colour(), digitColourButtons[1]->colour(),
                      digitColourButtons[2]->colour()};

    Options::InfoDigits& info = o.infoDigits;
    // Boxes and lists 0 to 3 belong together by index. The two at index 4 are no such pair: list 4
    // chooses the column and box 4 is the count from zero.
    info.stopPosition = {checkOf(infoDigitBoxes[0]), listValue(*infoDigitLists[0])};
    info.ticketNumber = {checkOf(infoDigitBoxes[1]), listValue(*infoDigitLists[1])};
    info.routeNumber = {checkOf(infoDigitBoxes[2]), listValue(*infoDigitLists[2])};
    info.dataColumn = {checkOf(infoDigitBoxes[3]), listValue(*infoDigitLists[3])};
    info.column = listValue(*infoDigitLists[4]);
    info.countFromZero = checkOf(infoDigitBoxes[4]);

    Options::StopNameLook& name = o.stopName;
    name.back = stopNameColourButtons[0]->colour();
    name.dots = stopNameColourButtons[1]->colour();
    name.font = listValue(*stopNameFontList);
    name.bold = checkOf(stopNameBoldBox);
    name.prefixMode = listValue(*prefixModeList);
    // The third button of this array holds the prefix's colour, not one of the stop name's.
    name.prefixColour = stopNameColourButtons[2]->colour();
    name.prefixFont = listValue(*prefixFontList);
    name.prefixBold = checkOf(prefixBoldBox);

    Options::Sounds& sounds = o.sounds;
    sounds.routeSet = soundEdits[RouteSetSound]->text();
    sounds.reset = soundEdits[ResetSound]->text();
    sounds.stepChoice = pairOf(stepSoundChoice[0], stepSoundChoice[1]);
    sounds.stepPlay = pairOf(stepSoundPlay[0], stepSoundPlay[1]);
    sounds.step = soundEdits[StepSound]->text();
    sounds.stepColumn = listValue(*stepSoundColumnList);
    // soundEdits is one array divided by named starting indices. The column and flag sounds take
    // three places in a row each, from the start to the start plus 2, so no other sound may use an
    // index in those ranges.
    for (std::size_t i = 0; i < 3; ++i) {
        sounds.stepByColumnValue[i] = soundEdits[StepSoundByColumn + i]->text();
        sounds.preByFlag[i] = soundEdits[PreSoundByFlag + i]->text();
    }
    sounds.prePlay = pairOf(preSoundPlay[0], preSoundPlay[1]);
    sounds.preChoice = pairOf(preSoundChoice[0], preSoundChoice[1]);
    sounds.preAnnouncement = soundEdits[PreSound]->text();

    Options::TicketPreview& preview = o.preview;
    preview.enabled = checkOf(ticketPreviewBox);
    preview.plugin = pluginEdit->text();
    preview.date = {optionOf(ticketDateButtons[0]), optionOf(ticketDateButtons[1]),
                    optionOf(ticketDateButtons[2])};
    // The date is kept as the label's text and passed on without being parsed, so the label must
    // show nothing but the date.
    preview.fixedDate = fixedDateLabel->text();
    return o;
}

// In the order the settings file's load always set them, so that the click
// handling runs in the same order too.
void OptionsDialog::loadWidgets(const Options& o)
{
    folderEdits[0]->setText(o.folders.fares);
    folderEdits[1]->setText(o.folders.announcements);

    const Options::TicketLabels& labels = o.ticketLabels;
    setCheck(*ticketLabelsBox, labels.shown);
    for (std::size_t i = 0; i < labelColourButtons.size(); ++i)
        labelColourButtons[i]->setColour(labels.colourByBacklight[i]);
    setList(*numberingList, labels.scheme);
    setCheck(*leadingZeroBox, labels.leadingZero);

    const Options::PanelPictures& pictures = o.panelPictures;
    // Sets the first button, then the second. If a file has both of an exclusive pair selected,
    // the second wins, because selecting it clears the first; if both are cleared, both end up
    // clear.
    const auto setPair = [](QRadioButton* first, QRadioButton* second, const OptionPair& pair) {
        setOption(*first, pair.first);
        setOption(*second, pair.second);
    };
    setPair(pictureModeButtons[0], pictureModeButtons[1], pictures.mode);
    setPair(builtInPictureButtons[0], userPictureButtons[0], pictures.byBacklight[0]);
    setPair(builtInPictureButtons[1], userPictureButtons[1], pictures.byBacklight[1]);
    setPair(builtInPictureButtons[2], userPictureButtons[2], pictures.byBacklight[2]);
    for (std::size_t i = 0; i < userPictureEdits.size(); ++i)
        userPictureEdits[i]->setText(pictures.userFiles[i]);

    const Options::DigitColours& digits = o.digitColours;
    digitColourButtons[0]->setColour(digits.back);
    digitColourButtons[1]->setColour(digits.unlit);
    digitColourButtons[2]->setColour(digits.lit);
    const Options::InfoDigits& info = o.infoDigits;
    setCheck(*infoDigitBoxes[0], info.stopPosition.shown);
    setList(*infoDigitLists[0], info.stopPosition.slot);
    // Box 4 is set before box 1, and list 4 further down before list 3. The sequence does not
    // follow the indices and should not be sorted, as it decides the order of the click handling.
    setCheck(*infoDigitBoxes[4], info.countFromZero);
    setCheck(*infoDigitBoxes[1], info.ticketNumber.shown);
    setList(*infoDigitLists[1], info.ticketNumber.slot);
    setCheck(*infoDigitBoxes[2], info.routeNumber.shown);
    setList(*infoDigitLists[2], info.routeNumber.slot);
    setCheck(*infoDigitBoxes[3], info.dataColumn.shown);
    setList(*infoDigitLists[4], info.column);
    setList(*infoDigitLists[3], info.dataColumn.slot);
    // The preview holds colours of its own. They are set here as pickDigitColour() does after a
    // pick, so the stored colours show before any button is used.
    digitPreview->setBackColour(digits.back);
    digitPreview->setUnlitColour(digits.unlit);
    digitPreview->setLitColour(digits.lit);

    const Options::StopNameLook& name = o.stopName;
    stopNameColourButtons[0]->setColour(name.back);
    stopNameColourButtons[1]->setColour(name.dots);
    setList(*stopNameFontList, name.font);
    setCheck(*stopNameBoldBox, name.bold);
    setList(*prefixModeList, name.prefixMode);
    stopNameColourButtons[2]->setColour(name.prefixColour);
    setList(*prefixFontList, name.prefixFont);
    setCheck(*prefixBoldBox, name.prefixBold);

    const Options::Sounds& sounds = o.sounds;
    soundEdits[RouteSetSound]->setText(sounds.routeSet);
    soundEdits[ResetSound]->setText(sounds.reset);
    // The play pair goes before the choice pair here, the reverse of readWidgets(), where the
    // order has no effect.
    setPair(stepSoundPlay[0], stepSoundPlay[1], sounds.stepPlay);
    setPair(stepSoundChoice[0], stepSoundChoice[1], sounds.stepChoice);
    soundEdits[StepSound]->setText(sounds.step);
    setList(*stepSoundColumnList, sounds.stepColumn);
    for (std::size_t i = 0; i < 3; ++i)
        soundEdits[StepSoundByColumn + i]->setText(sounds.stepByColumnValue[i]);
    setPair(preSoundPlay[0], preSoundPlay[1], sounds.prePlay);
    setPair(preSoundChoice[0], preSoundChoice[1], sounds.preChoice);
    soundEdits[PreSound]->setText(sounds.preAnnouncement);
    for (std::size_t i = 0; i < 3; ++i)
        soundEdits[PreSoundByFlag + i]->setText(sounds.preByFlag[i]);

    const Options::TicketPreview& preview = o.preview;
    setCheck(*ticketPreviewBox, preview.enabled);
    pluginEdit->setText(preview.plugin);
    // The buttons are set in turn: with all three cleared in the file none stays selected, and if
    // they are exclusive and several are stored as selected, the last of those remains.
    setOption(*ticketDateButtons[0], preview.date.eachDrawing);
    setOption(*ticketDateButtons[1], preview.date.atRouteSet);
    setOption(*ticketDateButtons[2], preview.date.fixed);
    fixedDateLabel->setText(preview.fixedDate);
}

} // namespace q58
