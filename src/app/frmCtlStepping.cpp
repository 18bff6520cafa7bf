// Stepping through the stops and the display update.
#include "app/ControlColours.h"
#include "app/DataIo.h"
#include "app/RouteState.h"
#include "app/Windows.h"
#include "app/core/SteppingRules.h"
#include "app/frmCtl.h"
#include "controls/ChimeiCtl_DX.h"
#include "controls/M_Degit.h"
#include "panel/Form1.h"
#include "platform/Colour.h"
#include "platform/SupportLibrary.h"
#include "settings/frmOption.h"
#include "sound/mdlSndAPI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>

#include <algorithm>

namespace q58 {
namespace {

constexpr int kFareSlots = 40;

// The item chosen in a list of numbers "1".."count", or 0 when none is.
int chosenNumber(const QComboBox* list, int count)
{
    const int index = list->currentIndex();
    return index >= 0 && index < count ? index + 1 : 0;
}

// The sound of arriving at row: the one step sound, or the one the row's
// chosen data column asks for (none for other values).
QString stepSoundFile(const frmOption& option, const FareRow& row)
{
    if (option.Option2[0]->isChecked()) return option.txtSelectSound[7]->text();
    const int column = chosenNumber(option.Combo1, kFareCellCount);
    if (column == 0) return QString();
    const auto index = columnSoundIndex(row.cell(column));
    return index ? option.txtSelectSound[size_t(*index)]->text() : QString();
}

QString dateText(const frmOption& option)
{
    if (option.Option4[0]->isChecked()) return QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
    if (option.Option4[1]->isChecked()) return route::RouteSetDate();
    return option.Label10->text();
}

} // namespace

void frmCtl::connectSteppingHandlers()
{
    for (int i = 0; i < int(Command2.size()); ++i)
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
}

void frmCtl::Command2_Click(int Index)
{
    if ((Index != 0 && Index != 1) || m_commands.running()) return;
    if (!steppedRow(route::CurrentRow(), route::LoadedRows(), Index == 1)) return;
    const CommandGate::Scope command(m_commands);
    stepData(Index);
}

void frmCtl::stepData(int Index)
{
    if (Index != 0 && Index != 1) return;
    const auto arrived = steppedRow(route::CurrentRow(), route::LoadedRows(), Index == 1);
    if (!arrived) return;
    route::setCurrentRow(*arrived);

    const frmOption& option = win::frmOption();
    const QString sound = stepSoundFile(option, DataIo::fareRow(*arrived));
    if (!sound.isEmpty())
        PlaySoundFile(sound, QStringLiteral("S2"), option.Option6[0]->isChecked() ? 1 : 0, 0);
    DispData(route::CurrentRow());
}

void frmCtl::DispData(int16_t n)
{
    if (n < 1 || n > kFareTableRows) return;
    Form1& panel = win::Form1();
    const frmOption& option = win::frmOption();
    const FareRow& row = DataIo::fareRow(n);

    const bool lateNight = Check2->isChecked();
    for (int s = std::max<int>(route::StartSection(), 1); s <= kFareSlots; ++s)
        panel.Degit[size_t(s)]->setValue(shownFare(row.cell(s), lateNight));

    // Information digits, later ones over earlier ones and over the fares.
    const auto info = [&](int box, const QVariant& value) {
        if (!option.Check3[size_t(box)]->isChecked()) return;
        if (const int slot = chosenNumber(option.Combo4[size_t(box)], kFareSlots))
            panel.Degit[size_t(slot)]->setValue(value);
    };
    info(0, option.Check3[4]->isChecked() ? n - 1 : n);
    info(1, row.TicketNumber);
    info(2, route::CurrentRoute());
    if (const int column = chosenNumber(option.Combo4[4], kFareCellCount)) info(3, row.cell(column));

    QImage ticket(picSeirikenPrev->size(), QImage::Format_RGB32);
    ticket.fill(toQColor(backColor(picSeirikenPrev)));
    if (option.chkUseSeiriPrev->isChecked()) {
        QPainter dc(&ticket);
        Tolva4_DrawSeiriken(option.txtSeiriPlgDir->text(), dc, row.StopName, dateText(option),
                            QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
                            routeNumberText(route::CurrentRoute()).toInt(), row.TicketNumber, n,
                            int16_t(Combo1->currentIndex()));
    }
    picSeirikenPrev->setPixmap(QPixmap::fromImage(ticket));

    // No yield before the name: a click let in here would show its row under
    // this call's older name.
    // The first row's name shows without "次は"; the chosen mode applies from
    // the next name on.
    ChimeiCtl_DX& name = *panel.ChimeiCtl;
    const int16_t mode = int16_t(option.Combo6->currentIndex());
    if (n < 2) {
        route::setSavedTsugiwaMode(mode);
        name.setTsugiwaMode(0);
        name.SetChimei(row.StopName);
        name.setTsugiwaMode(mode);
    } else {
        name.setTsugiwaMode(mode);
        name.SetChimei(row.StopName);
    }
}

} // namespace q58
