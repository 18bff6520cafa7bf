// Route entry and reset.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "platform/Modal.h"
#include "platform/StoredPlace.h"
#include "settings/OptionsStore.h"
#include "settings/SettingsFile.h"
#include "sound/SoundCues.h"
#include "trip/TripSession.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <functional>

namespace q58 {
namespace {

constexpr int kRouteDigits = 5;
constexpr int kSectionDigits = 3;

// Calls back on a double-click of the frame's own background: a press on one
// of its controls that reaches the frame unhandled does not count.
class BackgroundDoubleClick final : public QObject
{
public:
    BackgroundDoubleClick(QWidget* frame, std::function<void()> onDoubleClick)
        : QObject(frame), m_frame(frame), m_onDoubleClick(std::move(onDoubleClick))
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_frame && event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !m_frame->childAt(mouse->position().toPoint())) {
                m_onDoubleClick();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_frame;
    std::function<void()> m_onDoubleClick;
};

// The digit a list shows as selected; a list never touched gives nothing.
QString selectedDigit(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

void playEntrySound(const QString& file)
{
    playSoundFile(file, SoundCue::RouteEntry, 0, 0);
}

} // namespace

void ControlPanel::connectRouteHandlers()
{
    for (int i = 0; i < 2; ++i)
        connect(resetButton(i), &QPushButton::clicked, this, [this, i] { resetClicked(i); });
    for (int k = 0; k < int(keypadKeys.size()); ++k)
        connect(keypadKeys[size_t(k)], &QPushButton::clicked, this, [this, k] { keypadKeyClicked(k); });
    // A new selection, by mouse or keyboard, is the list's click. (A focused
    // list may already have a current item that is not selected, so the
    // current row alone would miss a click on it.)
    for (int i = 0; i < int(routeDigitLists.size()); ++i) {
        QListWidget* list = routeDigitLists[size_t(i)];
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, i] {
            if (!list->selectedItems().isEmpty()) routeDigitChosen(i);
        });
    }
    for (int i = 0; i < int(sectionDigitLists.size()); ++i) {
        QListWidget* list = sectionDigitLists[size_t(i)];
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, i] {
            if (!list->selectedItems().isEmpty()) sectionDigitChosen(i);
        });
    }
    for (int i = 0; i < 2; ++i)
        new BackgroundDoubleClick(entryFrame(i), [this, i] { bringEntryToFront(i); });
    connect(&m_session, &TripSession::steppableChanged, this, [this] { showResetDigits(); });
    // Inside the reset, as its own message box.
    connect(&m_session, &TripSession::refused, this, [this](const QString& message, const QString& details) {
        modal().message(this, MessageRequest{message, kAppTitle, MsgButtons::Ok, MsgIcon::None, details});
    });
}

void ControlPanel::resetClicked(int index)
{
    if (index != 0 && index != 1) return;
    QString routeDigits;
    QString sectionDigits;
    if (index == 0) {
        for (const QListWidget* list : routeDigitLists)
            routeDigits += selectedDigit(list);
        for (const QListWidget* list : sectionDigitLists)
            sectionDigits += selectedDigit(list);
    } else {
        routeDigits = m_session.operatorState().entry.route;
        sectionDigits = m_session.operatorState().entry.section;
    }
    m_session.reset(routeDigits, sectionDigits);
}

void ControlPanel::keypadKeyClicked(int index)
{
    playEntrySound(m_options.options().sounds.reset);
    RouteEntry entry = m_session.operatorState().entry;
    if (index >= 0 && index <= 9) {
        const bool toRoute = m_keypadTarget;
        QString& digits = toRoute ? entry.route : entry.section;
        const int limit = toRoute ? kRouteDigits : kSectionDigits;
        if (digits.size() < limit) digits += QString::number(index);
    } else if (index == 10) {
        m_keypadTarget = true;
        entry.route.clear();
    } else if (index == 11) {
        m_keypadTarget = false;
        entry.section.clear();
    }
    m_session.setRouteEntry(entry);
}

void ControlPanel::routeDigitChosen(int)
{
    playEntrySound(m_options.options().sounds.reset);
}

void ControlPanel::sectionDigitChosen(int)
{
    playEntrySound(m_options.options().sounds.routeSet);
}

void ControlPanel::bringEntryToFront(int index)
{
    if (index != 0 && index != 1) return;
    m_session.setEntryPanel(int16_t(index));
    arrangeEntry(int16_t(index));
}

void ControlPanel::arrangeEntry(int16_t panel)
{
    m_arrangedEntry = panel;
    // A stored panel that is neither leaves the frames as they are.
    if (panel != 0 && panel != 1) return;
    entryFrame(panel)->lower();
    entryFrame(1 - panel)->raise();
    m_frontEntry = 1 - panel;
}

int16_t ControlPanel::entryPanel() const
{
    return m_session.operatorState().entryPanel;
}

void ControlPanel::showEntry(const OperatorState& state)
{
    keypadRouteDisplay->setText(state.entry.route);
    keypadSectionDisplay->setText(state.entry.section);
    // At start the digit lists are in front whatever the panel says.
    if (state.entryPanel != m_arrangedEntry) arrangeEntry(state.entryPanel);
}

void ControlPanel::showResetDigits()
{
    // The lists select the digits of the trip in force, however it was set.
    const TripState& trip = m_session.state();
    const QString route = trip.routeDigits.right(kRouteDigits).rightJustified(kRouteDigits, u'0');
    const QString section =
        QString::number(trip.startSection).right(kSectionDigits).rightJustified(kSectionDigits, u'0');
    const auto select = [](QListWidget* list, QChar digit) {
        const QSignalBlocker quiet(list);
        const QList<QListWidgetItem*> found = list->findItems(QString(digit), Qt::MatchExactly);
        list->clearSelection();
        if (!found.isEmpty()) {
            list->setCurrentItem(found.front());
            found.front()->setSelected(true);
        }
    };
    for (int i = 0; i < kRouteDigits; ++i)
        select(routeDigitLists[size_t(i)], route[i]);
    for (int i = 0; i < kSectionDigits; ++i)
        select(sectionDigitLists[size_t(i)], section[i]);
}

StoredPlace ControlPanel::storedPlace() const
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    return storedPlaceOf(pos());
}

void ControlPanel::restorePlace(int32_t left, int32_t top)
{
    moveToStoredPlace(*this, left, top);
}

} // namespace q58
