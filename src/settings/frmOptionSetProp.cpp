// Pushes the display options to the fare panel in one pass. Each step reads
// its controls when it runs; nothing is written back into the dialog.
#include "app/ControlColours.h"
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "app/mdlQ58_000.h"
#include "controls/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "settings/frmOption.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace q58 {
namespace {

constexpr int kSlots = 40;

void paintDigit(M_Degit& digit, int32_t back, int32_t unlit, int32_t lit)
{
    digit.setBackColor(back);
    digit.setBaseForeColor(unlit);
    digit.setDegitForeColor(lit);
}

} // namespace

void frmOption::SetProp()
{
    Form1& panel = win::Form1();

    // Labels shown or hidden; hidden ones still get texts and colours below.
    const bool labelsShown = Check1->isChecked();
    for (int i = 1; i <= kSlots; ++i)
        panel.lblSeiriNum[size_t(i)]->setVisible(labelsShown);

    SeirikenNumSet(int16_t(Combo2->currentIndex()), int16_t(Check2->isChecked() ? 1 : 0));

    // Black unless a backlight button is down; each test stands on its own.
    const frmCtl& ctl = win::frmCtl();
    int32_t labelColour = 0x000000;
    for (int s = 0; s < 3; ++s)
        if (ctl.Option4[size_t(s)]->isChecked()) labelColour = Command5[size_t(s)]->BackColor();
    for (int i = 1; i <= kSlots; ++i)
        setForeColor(panel.lblSeiriNum[size_t(i)], labelColour);

    // Fare slots 1..40 and the clock; the spare Degit(0) keeps its own.
    for (int i = 1; i <= kSlots; ++i)
        paintDigit(*panel.Degit[size_t(i)], Command8[0]->BackColor(), Command8[1]->BackColor(),
                   Command8[2]->BackColor());
    for (M_Degit* clock : panel.TimeDegit)
        paintDigit(*clock, Command8[0]->BackColor(), Command8[1]->BackColor(), Command8[2]->BackColor());

    // List positions go as they are, -1 for no selection; the display
    // control copes with values outside its ranges.
    ChimeiCtl_DX& name = *panel.ChimeiCtl;
    name.setBackColor(Command9[0]->BackColor());
    name.setForeColor(Command9[1]->BackColor());
    name.setFontMode(int16_t(Combo3->currentIndex()));
    name.setFontBold(Check4->isChecked());
    name.setTsugiwaMode(int16_t(Combo6->currentIndex()));
    name.setTsugiwaColor(Command9[2]->BackColor());
    name.setTsugiwaFontMode(int16_t(Combo5->currentIndex()));
    name.setTsugiwaBold(Check5->isChecked());

    const int16_t state = ctl.Option4[0]->isChecked() ? 0 : ctl.Option4[1]->isChecked() ? 1 : 2;
    win::frmCtl().Option4_Click(state);
}

} // namespace q58
