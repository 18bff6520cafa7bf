// Copies between the options dialog's controls and the settings records.
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "settings/core/IniLayout.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace q58 {
namespace {

// currentIndex() is -1 when nothing is selected, so an empty choice is stored as -1.
qint16 listValue(const QComboBox& list)
{
    return qint16(list.currentIndex());
}

// Only a change is a click: setting the state a box already has runs
// nothing, because toggled() is not emitted then.
void setCheck(QCheckBox& box, qint16 stored)
{
    // Any nonzero value ticks the box, not only 1.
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
    // A button that is already clear is left alone, so the exclusivity of its neighbours is not
    // touched without need.
    if (!button.isChecked()) return;
    // Exclusivity comes from the button's group if it has one, otherwise from autoExclusive among
    // its siblings, so each case lifts a different switch.
    if (QButtonGroup* g = button.group()) {
        g->setExclusive(false);
        button.setChecked(false);
        g->setExclusive(true);
        return;
    }
    // The previous setting is remembered and put back, so a button that was not exclusive does not
    // become so.
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
}

// A position past the list's items is refused like one outside the range.
bool setList(QComboBox& list, qint16 stored)
{
    // With three items the positions up to 2 pass and 3 is refused; an empty list refuses 0 as
    // well. A stored -1 passes this test and leaves the list with no selection.
    if (stored >= list.count()) return false;
    list.setCurrentIndex(stored);
    return true;
}

// One control set from one item: the item's value is checked first, and a
// refusal stops the whole sequence before the control changes. Steps that
// set no stored control have item 0.
struct Step
{
    int item;
    std::function<bool()> apply; // false: the control refused the value
};

} // namespace

// Copies the state of the controls into the shared settings record, field by field and in place.
// Nothing is checked on this way; the checks belong to SetOptionInfo, which goes the other way.
void frmOption::GetOptionInfo()
{
    AppSettings& s = AppSettingsRecord();

    for (std::size_t i = 0; i < Text2.size(); ++i)
        s.Folder.Text2[i] = Text2[i]->text();

    s.Panel.Check1 = checkValue(Check1->isChecked());
    for (std::size_t i = 0; i < Command5.size(); ++i)
        s.Panel.Command5[i] = Command5[i]->BackColor();
    s.Panel.Combo2 = listValue(*Combo2);
    s.Panel.Check2 = checkValue(Check2->isChecked());
    // Each button is stored by itself rather than as the number of the selected one, so a pair
    // with both buttons clear is kept as such.
    for (std::size_t i = 0; i < Option3.size(); ++i)
        s.Panel.Option3[i] = optionValue(Option3[i]->isChecked());
    for (std::size_t i = 0; i < txtSelectPanel.size(); ++i)
        s.Panel.txtSelectPanel[i] = txtSelectPanel[i]->text();

    for (std::size_t i = 0; i < Command8.size(); ++i)
        s.Degit.Command8[i] = Command8[i]->BackColor();
    for (std::size_t i = 0; i < Check3.size(); ++i)
        s.Degit.Check3[i] = checkValue(Check3[i]->isChecked());
    for (std::size_t i = 0; i < Combo4.size(); ++i)
        s.Degit.Combo4[i] = listValue(*Combo4[i]);

    for (std::size_t i = 0; i < Command9.size(); ++i)
        s.Chimei.Command9[i] = Command9[i]->BackColor();
    s.Chimei.Combo3 = listValue(*Combo3);
    s.Chimei.Check4 = checkValue(Check4->isChecked());
    s.Chimei.Combo6 = listValue(*Combo6);
    s.Chimei.Combo5 = listValue(*Combo5);
    s.Chimei.Check5 = checkValue(Check5->isChecked());

    // A slot without a control is null and leaves the record's text as it was. SetOptionInfo has
    // no step for slot 2, and it uses the other slots from 0 to 10 without a null test.
    for (std::size_t i = 0; i < txtSelectSound.size(); ++i)
        if (txtSelectSound[i]) s.Sound.txtSelectSound[i] = txtSelectSound[i]->text();
    for (std::size_t i = 0; i < Option2.size(); ++i)
        s.Sound.Option2[i] = optionValue(Option2[i]->isChecked());
    for (std::size_t i = 0; i < Option6.size(); ++i)
        s.Sound.Option6[i] = optionValue(Option6[i]->isChecked());
    for (std::size_t i = 0; i < Option7.size(); ++i)
        s.Sound.Option7[i] = optionValue(Option7[i]->isChecked());
    s.Sound.Combo1 = listValue(*Combo1);

    s.Preview.chkUseSeiriPrev = checkValue(chkUseSeiriPrev->isChecked());
    s.Preview.txtSeiriPlgDir = txtSeiriPlgDir->text();
    for (std::size_t i = 0; i < Option4.size(); ++i)
        s.Preview.Option4[i] = optionValue(Option4[i]->isChecked());
    s.Preview.Label10 = Label10->text();
}

// Puts the settings record into the controls by building a list of steps and running them in
// order. The first refusal is returned at once; controls set by earlier steps keep their new
// values, and later steps, including those without an item, do not run.
std::optional<IniError> frmOption::SetOptionInfo()
{
    // The steps refer to the record's fields instead of copying them, so each value is read when
    // its step runs. A handler that changes the record during an earlier step is therefore seen by
    // the later ones.
    const AppSettings& s = AppSettingsRecord();
    // Capturing the reference parameter by reference binds to the field it refers to, so the
    // closure stays valid after this helper returns. Pass only fields of the record, since a
    // temporary would be gone by the time the step runs. The box pointer is a plain parameter and
    // has to be captured by value.
    const auto text = [](QLineEdit* box, const QString& value) {
        return [box, &value] {
            box->setText(value);
            return true;
        };
    };
    const auto check = [](QCheckBox* box, const qint16& value) {
        return [box, &value] {
            setCheck(*box, value);
            return true;
        };
    };
    const auto option = [](QRadioButton* button, const qint16& value) {
        return [button, &value] {
            setOption(*button, value);
            return true;
        };
    };
    // The one helper whose steps can fail: setList's false is passed on and ends the sequence. The
    // other helpers report success whatever happens.
    const auto list = [](QComboBox* box, const qint16& value) {
        return [box, &value] { return setList(*box, value); };
    };
    const auto colour = [](ColourButton* button, const qint32& value) {
        return [button, &value] {
            button->setBackColor(value);
            return true;
        };
    };
    // Wraps an action that has no result as a step that succeeds. A value returned by a function
    // called inside the action, such as SetPlgin's, is dropped.
    const auto run = [](std::function<void()> f) {
        return [f = std::move(f)] {
            f();
            return true;
        };
    };

    // The order is the one loadOptions uses, with 45 and 46 before 43 and 44, and 54 and 55 before
    // 52 and 53. It matters because changing a control can run its handler, which sees the
    // controls as they are at that moment. The item number selects what is checked and the field
    // what is applied, so both must name the same setting; they do not follow the array index, as
    // item 11 is Option3[7] and item 12 is Option3[6].
    const Step steps[] = {
        {1, text(Text2[0], s.Folder.Text2[0])},
        {2, text(Text2[1], s.Folder.Text2[1])},

        {3, check(Check1, s.Panel.Check1)},
        {4, colour(Command5[0], s.Panel.Command5[0])},
        {5, colour(Command5[1], s.Panel.Command5[1])},
        {6, colour(Command5[2], s.Panel.Command5[2])},
        {7, list(Combo2, s.Panel.Combo2)},
        {8, check(Check2, s.Panel.Check2)},
        {9, option(Option3[0], s.Panel.Option3[0])},
        {10, option(Option3[1], s.Panel.Option3[1])},
        {11, option(Option3[7], s.Panel.Option3[7])},
        {12, option(Option3[6], s.Panel.Option3[6])},
        {13, option(Option3[3], s.Panel.Option3[3])},
        {14, option(Option3[2], s.Panel.Option3[2])},
        {15, option(Option3[4], s.Panel.Option3[4])},
        {16, option(Option3[5], s.Panel.Option3[5])},
        {17, text(txtSelectPanel[0], s.Panel.txtSelectPanel[0])},
        {18, text(txtSelectPanel[1], s.Panel.txtSelectPanel[1])},
        {19, text(txtSelectPanel[2], s.Panel.txtSelectPanel[2])},

        // The panel picture choice just restored takes effect through the
        // control panel's backlight button that is down.
        {0, run([] {
             // Runs after items 3 to 19 so that the click sees the restored panel settings; a
             // refusal among them skips it.
             frmCtl& ctl = win::frmCtl();
             // Index 2 is the fallback: it is used when the third button is down and also when
             // none is.
             const int16_t index = ctl.Option4[0]->isChecked() ? 0 : ctl.Option4[1]->isChecked() ? 1 : 2;
             ctl.Option4_Click(index);
         })},

        {20, colour(Command8[0], s.Degit.Command8[0])},
        {21, colour(Command8[1], s.Degit.Command8[1])},
        {22, colour(Command8[2], s.Degit.Command8[2])},
        {23, check(Check3[0], s.Degit.Check3[0])},
        {24, list(Combo4[0], s.Degit.Combo4[0])},
        {25, check(Check3[4], s.Degit.Check3[4])},
        {26, check(Check3[1], s.Degit.Check3[1])},
        {27, list(Combo4[1], s.Degit.Combo4[1])},
        {28, check(Check3[2], s.Degit.Check3[2])},
        {29, list(Combo4[2], s.Degit.Combo4[2])},
        {30, check(Check3[3], s.Degit.Check3[3])},
        {31, list(Combo4[4], s.Degit.Combo4[4])},
        {32, list(Combo4[3], s.Degit.Combo4[3])},

        {0, run([this] {
             // The sample digit takes its colours from the buttons, not from the record, so this
             // must stay behind items 20 to 22, which set them.
             M_Degit1->setBackColor(Command8[0]->BackColor());
             M_Degit1->setBaseForeColor(Command8[1]->BackColor());
             M_Degit1->setDegitForeColor(Command8[2]->BackColor());
         })},

        {33, colour(Command9[0], s.Chimei.Command9[0])},
        {34, colour(Command9[1], s.Chimei.Command9[1])},
        {35, list(Combo3, s.Chimei.Combo3)},
        {36, check(Check4, s.Chimei.Check4)},
        {37, list(Combo6, s.Chimei.Combo6)},
        {38, colour(Command9[2], s.Chimei.Command9[2])},
        {39, list(Combo5, s.Chimei.Combo5)},
        {40, check(Check5, s.Chimei.Check5)},

        {41, text(txtSelectSound[0], s.Sound.txtSelectSound[0])},
        {42, text(txtSelectSound[1], s.Sound.txtSelectSound[1])},
        {45, option(Option6[0], s.Sound.Option6[0])},
        {46, option(Option6[1], s.Sound.Option6[1])},
        {43, option(Option2[0], s.Sound.Option2[0])},
        {44, option(Option2[1], s.Sound.Option2[1])},
        {47, text(txtSelectSound[7], s.Sound.txtSelectSound[7])},
        {48, list(Combo1, s.Sound.Combo1)},
        {49, text(txtSelectSound[8], s.Sound.txtSelectSound[8])},
        {50, text(txtSelectSound[9], s.Sound.txtSelectSound[9])},
        {51, text(txtSelectSound[10], s.Sound.txtSelectSound[10])},
        {54, option(Option7[0], s.Sound.Option7[0])},
        {55, option(Option7[1], s.Sound.Option7[1])},
        {52, option(Option2[2], s.Sound.Option2[2])},
        {53, option(Option2[3], s.Sound.Option2[3])},
        {56, text(txtSelectSound[3], s.Sound.txtSelectSound[3])},
        {57, text(txtSelectSound[4], s.Sound.txtSelectSound[4])},
        {58, text(txtSelectSound[5], s.Sound.txtSelectSound[5])},
        {59, text(txtSelectSound[6], s.Sound.txtSelectSound[6])},

        {60, check(chkUseSeiriPrev, s.Preview.chkUseSeiriPrev)},
        {61, text(txtSeiriPlgDir, s.Preview.txtSeiriPlgDir)},
        {62, option(Option4[0], s.Preview.Option4[0])},
        {63, option(Option4[1], s.Preview.Option4[1])},
        {64, option(Option4[2], s.Preview.Option4[2])},
        {65, run([this, &s] { Label10->setText(s.Preview.Label10); })},

        {0, run([this] { SetPlgin(txtSeiriPlgDir->text()); })},
    };

    // Each step is checked immediately before it is applied, not all of them up front, so a bad
    // value at item 24 still leaves items 1 to 23 applied.
    for (const Step& step : steps) {
        // Steps with item 0 have no stored value to check.
        if (step.item != 0)
            if (std::optional<IniError> refused = checkItem(s, step.item)) return refused;
        // Reached when a value passed checkItem but the list has too few items for it, for example
        // position 5 in a list of three.
        if (!step.apply()) return makeIniError(iniErr::InvalidPropertyValue);
    }
    // No value means that every step ran.
    return std::nullopt;
}

} // namespace q58
