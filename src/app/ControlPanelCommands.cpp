// Display clear, the preview pane, settings, version, scroll bars and the
// preview's copy menu.
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "platform/StoredPlace.h"
#include "platform/SupportLibrary.h"
#include "preview/PluginCalls.h"
#include "settings/HotkeyPage.h"
#include "settings/HotkeyStore.h"
#include "settings/OptionsDialog.h"
#include "settings/WebChoiceRow.h"
#include "trip/TripSession.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace q58 {
namespace {

constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;

// Outer widths of the panel with the preview hidden and shown, as designed
// for a 3-pixel window border; the client area keeps that difference, so the
// pane opens by the same amount under any window frame.
constexpr int kOuterNarrow = 359;
constexpr int kOuterWide = 600;
constexpr int kDesignBorder = kOuterNarrow - ControlPanel::kClientWidth;

// Reports mouse presses on the preview picture, which has no signal of its own.
class PressWatcher final : public QObject
{
public:
    PressWatcher(QWidget* watched, std::function<void(Qt::MouseButton, const QPoint&)> onPress)
        : QObject(watched), m_onPress(std::move(onPress))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            m_onPress(press->button(), press->position().toPoint());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton, const QPoint&)> m_onPress;
};

// Disables a window for the lifetime of the guard, whatever way the scope ends.
class DisabledWhile
{
public:
    explicit DisabledWhile(QWidget& window) : m_window(window) { m_window.setEnabled(false); }
    ~DisabledWhile() { m_window.setEnabled(true); }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget& m_window;
};

// Tells the trip the operator is in a dialog for the lifetime of the guard.
class InDialog
{
public:
    explicit InDialog(TripSession& session) : m_session(session) { m_session.operatorDialogOpened(); }
    ~InDialog() { m_session.operatorDialogClosed(); }
    InDialog(const InDialog&) = delete;
    InDialog& operator=(const InDialog&) = delete;

private:
    TripSession& m_session;
};

} // namespace

void ControlPanel::connectCommandHandlers()
{
    // Toggled rather than clicked: setting the state from the settings file
    // acts as a click does.
    connect(displayClearButton, &QPushButton::toggled, this, [this] { displayClearToggled(); });
    connect(previewToggle, &QPushButton::toggled, this, [this] { previewToggled(); });
    connect(lateNightBox, &QCheckBox::toggled, &m_session, &TripSession::setLateNight);
    connect(companyList, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_session.setCompany(int16_t(index)); });
    connect(&m_session, &TripSession::displayClearedChanged, this,
            [this](bool cleared) { showDisplayCleared(cleared); });
    connect(optionsButton, &QPushButton::clicked, this, [this] { openOptions(); });
    connect(versionButton, &QPushButton::clicked, this, [this] { showVersion(); });
    for (int i = 0; i < int(scrollBars.size()); ++i)
        connect(scrollBars[std::size_t(i)], &HScrollBar::valueChanged, this,
                [this, i] { scrollBarMoved(i); });
    new PressWatcher(ticketPreview,
                     [this](Qt::MouseButton button, const QPoint& at) { previewMousePressed(button, at); });
    connect(previewCopyAction, &QAction::triggered, this, [this] { copyPreview(); });
}

void ControlPanel::takePlugin(const QString& path, const PluginInfo& info)
{
    m_pluginInUse = path;
    ticketPreview->resize(info.PreviewWidth, info.PreviewHeight);
    if (info.CompanyCount > 0) {
        companyList->clear();
        companyList->addItems(pluginCompanies(path));
    }
}

void ControlPanel::displayClearToggled()
{
    m_session.setDisplayCleared(displayClearButton->isChecked());
    // Dropped while another command runs: the button goes back to what the
    // panel shows.
    if (m_session.state().cleared != displayClearButton->isChecked()) {
        const QSignalBlocker quiet(displayClearButton);
        displayClearButton->setChecked(m_session.state().cleared);
    }
}

void ControlPanel::showDisplayCleared(bool cleared)
{
    {
        const QSignalBlocker quiet(displayClearButton);
        displayClearButton->setChecked(cleared);
    }
    for (QWidget* w : {static_cast<QWidget*>(listEntryFrame), static_cast<QWidget*>(keypadEntryFrame),
                       static_cast<QWidget*>(dataBackButton), static_cast<QWidget*>(dataForwardButton),
                       static_cast<QWidget*>(scrollFrame)})
        w->setEnabled(!cleared);
}

void ControlPanel::previewToggled()
{
    m_session.setPreviewShown(previewToggle->isChecked());
}

void ControlPanel::showPreviewPane(bool shown)
{
    {
        const QSignalBlocker quiet(previewToggle);
        previewToggle->setChecked(shown);
    }
    const int outer = shown ? kOuterWide : kOuterNarrow;
    // A fixed-size window keeps its top-left corner: it grows to the right,
    // and moves left where that would leave its screen.
    const QScreen* const before = screen();
    setFixedSize(outer - kDesignBorder, kClientHeight);
    keepOnScreen(*this, before);
    previewToggle->setText(shown ? QStringLiteral("<<") : QStringLiteral(">>"));
    previewToggle->setToolTip(shown ? QStringLiteral("整理券プレビューを隠します")
                                    : QStringLiteral("整理券プレビューを開きます"));
}

void ControlPanel::openOptions()
{
    {
        const DisabledWhile panelOff(m_farePanel);
        const DisabledWhile selfOff(*this);
        const InDialog inDialog(m_session);
        OptionsDialog& dialog = m_optionsDialog();
        // A dialog of the control panel: no taskbar entry of its own.
        dialog.winId();
        if (QWindow* w = dialog.windowHandle()) w->setTransientParent(windowHandle());
        modal().exec(dialog);
    }
    // Drawn again so that the options now in force show.
    m_session.refreshName();
    // Next time the hotkey page shows the keys in force, not unapplied edits.
    m_optionsDialog().hotkeyPage->setBindings(loadHotkeys());
    m_optionsDialog().webChoiceRow->reload();
}

void ControlPanel::showVersion()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        QStringLiteral("機種：") + exeBaseName() + crlf + QStringLiteral("バージョン：") +
        QString::number(kVersionMajor) + u'.' + QString::number(kVersionMinor) + u'.' +
        QString::number(kVersionRevision) + QStringLiteral("  ServiceRelease 1") + crlf + crlf +
        QStringLiteral("音声：HTS Voice \"Mei\" / \"NIT ATR503 M001\"（名古屋工業大学, CC-BY 3.0）") + crlf +
        QStringLiteral("書体：IPAフォント（IPAフォントライセンスv1.0）, DSEG（SIL OFL 1.1）") + crlf;
    const DisabledWhile panelOff(m_farePanel);
    showTextBox(this, 1, text);
}

void ControlPanel::scrollBarMoved(int)
{
    m_session.setScroll(scrollBars[0]->value(), scrollBars[1]->value());
}

void ControlPanel::showScroll(const OperatorState& state)
{
    const std::array<int32_t, 2> values{state.scrollSpeed, state.scrollPause};
    for (std::size_t i = 0; i < values.size(); ++i) {
        {
            const QSignalBlocker quiet(scrollBars[i]);
            scrollBars[i]->setValue(values[i]);
        }
        scrollValueLabels[i]->setText(QString::number(values[i]));
    }
}

void ControlPanel::previewMousePressed(Qt::MouseButton button, const QPoint& at)
{
    if (button != Qt::RightButton) return;
    previewMenu->popup(ticketPreview->mapToGlobal(at));
}

void ControlPanel::copyPreview()
{
    // The picture as shown: its white ground with the ticket drawn on it.
    const QImage shown = ticketPreview->grab().toImage();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(shown);
}

} // namespace q58
