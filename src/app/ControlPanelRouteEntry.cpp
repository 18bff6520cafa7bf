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

void playSelectSound(const Options::Sounds& sounds, int index)
{
    PlaySoundFile(soundFileOf(sounds, index), QStringLiteral("S1"), 0, 0);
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
    // Inside the reset, as its own message box.
    connect(&m_session, &TripSession::refused, this, [this](const QString& message, const QString& details) {
        modal().message(this, MessageRequest{message, kAppTitle, MsgButtons::Ok, MsgIcon::None, details});
    });
}

void ControlPanel::resetClicked(int Index)
{
    if (Index != 0 && Index != 1) return;
    QString routeDigits;
    QString sectionDigits;
    if (Index == 0) {
        for (const QListWidget* list : routeDigitLists)
            routeDigits += selectedDigit(list);
        for (const QListWidget* list : sectionDigitLists)
            sectionDigits += selectedDigit(list);
    } else {
        routeDigits = keypadRouteDisplay->text();
        sectionDigits = keypadSectionDisplay->text();
    }
    m_session.reset(routeDigits, sectionDigits);
}

void ControlPanel::keypadKeyClicked(int Index)
{
    playSelectSound(m_options.options().sounds, 1);
    if (Index >= 0 && Index <= 9) {
        const bool toRoute = m_keypadTarget;
        QLabel* display = toRoute ? keypadRouteDisplay : keypadSectionDisplay;
        const int limit = toRoute ? kRouteDigits : kSectionDigits;
        if (display->text().size() < limit) display->setText(display->text() + QString::number(Index));
    } else if (Index == 10) {
        m_keypadTarget = true;
        keypadRouteDisplay->clear();
    } else if (Index == 11) {
        m_keypadTarget = false;
        keypadSectionDisplay->clear();
    }
}

void ControlPanel::routeDigitChosen(int)
{
    playSelectSound(m_options.options().sounds, 1);
}

void ControlPanel::sectionDigitChosen(int)
{
    playSelectSound(m_options.options().sounds, 0);
}

void ControlPanel::bringEntryToFront(int Index)
{
    if (Index != 0 && Index != 1) return;
    m_entryPanel = int16_t(Index);
    entryFrame(Index)->lower();
    entryFrame(1 - Index)->raise();
    m_frontEntry = 1 - Index;
}

void ControlPanel::GetCtrlDataInfo(CtrlInfo& stored) const
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    const StoredPlace place = storedPlaceOf(pos());
    stored.Left = place.left;
    stored.Top = place.top;
    stored.HScroll1[0] = HScroll1[0]->Value();
    stored.HScroll1[1] = HScroll1[1]->Value();
    stored.EntryPanel = m_entryPanel;
    stored.Check4 = Check4->isChecked() ? 1 : 0;
    stored.Check2 = lateNightBox->isChecked() ? 1 : 0;
}

void ControlPanel::SetCtrlDataInfo(const CtrlInfo stored)
{
    moveToStoredPlace(*this, stored.Left, stored.Top);
    HScroll1[0]->setValue(stored.HScroll1[0]);
    HScroll1[1]->setValue(stored.HScroll1[1]);
    // A stored value equal to the bar's changes nothing on the bar, yet the
    // display must take it too.
    HScroll1_Change(0);
    HScroll1_Change(1);
    m_entryPanel = stored.EntryPanel;
    Check4->setChecked(stored.Check4 != 0);
    lateNightBox->setChecked(stored.Check2 != 0);
    bringEntryToFront(m_entryPanel);
}

} // namespace q58
