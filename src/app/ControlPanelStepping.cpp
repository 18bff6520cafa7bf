// Stepping through the stops and the display update.
#include "app/ControlPanel.h"
#include "app/DataIo.h"
#include "app/RouteState.h"
#include "app/Windows.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/Colour.h"
#include "platform/SupportLibrary.h"
#include "platform/WidgetColours.h"
#include "settings/OptionsStore.h"
#include "sound/SoundCues.h"
#include "trip/core/TripRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTime>

#include <algorithm>

namespace q58 {
namespace {

constexpr int kFareSlots = 40;

// The number chosen at list position index of a list "1".."count", or 0
// when none is.
int chosenNumber(qint16 index, int count)
{
    return index >= 0 && index < count ? index + 1 : 0;
}

QString dateText(const Options::TicketPreview& preview)
{
    if (isSelected(preview.date.eachDrawing))
        return QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
    if (isSelected(preview.date.atRouteSet)) return route::RouteSetDate();
    return preview.fixedDate;
}

} // namespace

void ControlPanel::connectSteppingHandlers()
{
    for (int i = 0; i < int(Command2.size()); ++i)
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
}

void ControlPanel::Command2_Click(int Index)
{
    if ((Index != 0 && Index != 1) || m_commands.running()) return;
    if (!steppedRow(route::CurrentRow(), route::LoadedRows(), Index == 1)) return;
    const CommandGate::Scope command(m_commands);
    stepData(Index);
}

void ControlPanel::stepData(int Index)
{
    if (Index != 0 && Index != 1) return;
    const auto arrived = steppedRow(route::CurrentRow(), route::LoadedRows(), Index == 1);
    if (!arrived) return;
    route::setCurrentRow(*arrived);

    const Options::Sounds& sounds = win::options().options().sounds;
    const QString sound = stepSoundFor(sounds, DataIo::fareRow(*arrived));
    if (!sound.isEmpty())
        PlaySoundFile(sound, QStringLiteral("S2"), sounds.stepPlay.firstSelected() ? 1 : 0, 0);
    DispData(route::CurrentRow());
}

void ControlPanel::DispData(int16_t n)
{
    if (n < 1 || n > kFareTableRows) return;
    FarePanel& panel = win::farePanel();
    const Options& options = win::options().options();
    const FareRow& row = DataIo::fareRow(n);

    const bool lateNight = Check2->isChecked();
    for (int s = std::max<int>(route::StartSection(), 1); s <= kFareSlots; ++s)
        panel.fareDigits[size_t(s)]->setValue(shownFare(row.cell(s), lateNight));

    // Information digits, later ones over earlier ones and over the fares.
    const Options::InfoDigits& digits = options.infoDigits;
    const auto info = [&](const Options::InfoDigit& digit, const QVariant& value) {
        if (digit.shown == 0) return;
        if (const int slot = chosenNumber(digit.slot, kFareSlots))
            panel.fareDigits[size_t(slot)]->setValue(value);
    };
    info(digits.stopPosition, digits.countFromZero != 0 ? n - 1 : n);
    info(digits.ticketNumber, row.TicketNumber);
    info(digits.routeNumber, route::CurrentRoute());
    if (const int column = chosenNumber(digits.column, kFareCellCount))
        info(digits.dataColumn, row.cell(column));

    QImage ticket(picSeirikenPrev->size(), QImage::Format_RGB32);
    ticket.fill(toQColor(backColor(picSeirikenPrev)));
    if (options.preview.enabled != 0) {
        QPainter dc(&ticket);
        Tolva4_DrawSeiriken(options.preview.plugin, dc, row.StopName, dateText(options.preview),
                            QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
                            routeNumberText(route::CurrentRoute()).toInt(), row.TicketNumber, n,
                            int16_t(Combo1->currentIndex()));
    }
    picSeirikenPrev->setPixmap(QPixmap::fromImage(ticket));

    // No yield before the name: a click let in here would show its row under
    // this call's older name.
    // The first row's name shows without "次は"; the chosen mode applies from
    // the next name on.
    StopNameDisplay& name = *panel.stopName;
    const int16_t mode = options.stopName.prefixMode;
    if (n < 2) {
        route::setSavedTsugiwaMode(mode);
        name.setPrefixMode(0);
        name.setStopName(row.StopName);
        name.setPrefixMode(mode);
    } else {
        name.setPrefixMode(mode);
        name.setStopName(row.StopName);
    }
}

} // namespace q58
