// The backlight buttons: each applies its state's panel picture and label
// colour, read from the options dialog at the moment of the press.
#include "app/ControlColours.h"
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "panel/Form1.h"
#include "panel/PanelPicture.h"
#include "panel/core/Backlight.h"
#include "settings/frmOption.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace q58 {
namespace {

backlight::Options readBacklightOptions(const frmOption& option)
{
    backlight::Options o;
    o.individual = option.Option3[backlight::kIndividualOption]->isChecked();
    for (int s = 0; s < backlight::kStateCount; ++s) {
        const auto i = size_t(s);
        o.userPanel[i] = option.Option3[size_t(backlight::kUserPanelOption[i])]->isChecked();
        o.paths[i] = option.txtSelectPanel[i]->text();
        o.labelColour[i] = option.Command5[i]->BackColor();
    }
    return o;
}

} // namespace

void frmCtl::connectBacklightHandlers()
{
    for (int i = 0; i < int(Option4.size()); ++i)
        connect(Option4[size_t(i)], &QPushButton::clicked, this, [this, i] { Option4_Click(int16_t(i)); });
}

void frmCtl::Option4_Click(int16_t Index)
{
    const backlight::Decision decision = backlight::decide(Index, readBacklightOptions(win::frmOption()));
    Form1& panel = win::Form1();
    // A missing user file or a failed load (reported inside) keeps the
    // picture the panel has.
    if (const auto picture = panelPictureFor(decision, panel.imgRes, this)) panel.setPicture(*picture);
    // The labels follow the state even when its picture could not be shown.
    for (int k = 1; k <= 40; ++k)
        setForeColor(panel.lblSeiriNum[size_t(k)], decision.labelColour);
}

} // namespace q58
