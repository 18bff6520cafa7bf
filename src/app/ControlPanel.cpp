/*
 * Builds the operator's control window and keeps its widgets in step with the trip session. The
 * constructor lays out the widgets, wires their handlers and then mirrors the session's operator
 * state, once directly and afterwards on each operatorChanged. setUp() follows as a separate step
 * that shapes the keys and starts speech on the session's tape. Closing the window goes through a
 * question, and a Yes runs the quit callback handed in at construction.
 */
#include "app/ControlPanel.h"

#include "app/SpeechSettingsStore.h"
#include "panel/FarePanel.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "platform/WindowShape.h"
#include "trip/TripSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace q58 {

ControlPanel::ControlPanel(TripSession& session, OptionsStore& options, FarePanel& farePanel,
                           std::function<OptionsDialog&()> optionsDialog, std::function<void()> quit)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_options(options), m_farePanel(farePanel),
      m_optionsDialog(std::move(optionsDialog)), m_quit(std::move(quit))
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    QFont form(kPGothic);
    form.setPointSizeF(9);
    setFont(form);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(0x000000));
    setPalette(pal);
    setAutoFillBackground(true);
    buildLayout();
    setFixedSize(kClientWidth, kClientHeight);
    connectRouteHandlers();
    connectSteppingHandlers();
    connectBacklightHandlers();
    connectCommandHandlers();
    connectTapeHandlers();
    connect(&m_session, &TripSession::operatorChanged, this,
            [this](const OperatorState& state) { showOperator(state); });
    // The signal reports only later changes, so the present state is shown by hand, after
    // buildLayout() because it writes to the widgets.
    showOperator(m_session.operatorState());
}

void ControlPanel::showOperator(const OperatorState& state)
{
    showEntry(state);
    showScroll(state);
    showPreviewPane(state.previewShown);
    {
        // Without the blocker, setChecked() would emit toggled as if the operator had clicked the
        // box.
        const QSignalBlocker quiet(lateNightBox);
        lateNightBox->setChecked(state.lateNight);
    }
    // An index outside the buttons, such as -1, leaves the checked button as it is.
    if (state.backlight >= 0 && state.backlight < int(backlightButtons.size()))
        backlightButtons[std::size_t(state.backlight)]->setChecked(true);
    const QSignalBlocker quiet(companyList);
    companyList->setCurrentIndex(state.company);
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::setUp()
{
    // Keys clipped inside their 3-D border show as flat rounded keys.
    for (std::size_t k = 0; k < keypadKeys.size(); ++k) {
        keypadKeyShapes[k] = roundRectRegion(2, 2, 28, 25, 2, 2);
        keypadKeys[k]->setMask(keypadKeyShapes[k]);
    }
    AnnouncementTape& tape = m_session.tape();
    tape.startSpeech();
    // The tape's current settings are passed to the load and its result set back; with none,
    // nothing is loaded.
    if (const std::optional<VoiceSettings> voice = tape.voiceSettings())
        tape.setVoiceSettings(loadSpeechSettings(*voice));
    showTape();
}

// True means the window stays open: any answer but Yes gives it. On Yes the quit callback has
// already run by the time false is returned.
bool ControlPanel::confirmQuit()
{
    const MsgResult answer = messageBox(QStringLiteral("カルノアを終了しますか？"), MsgButtons::YesNo,
                                        MsgIcon::Question, QStringLiteral("カルノアの終了確認"), this);
    if (answer != MsgResult::Yes) return true;
    m_quit();
    return false;
}

void ControlPanel::closeEvent(QCloseEvent* event)
{
    if (confirmQuit())
        event->ignore();
    else
        event->accept();
}

} // namespace q58
