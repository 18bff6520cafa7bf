// The options dialog: window, load step, page selection and enabling rules.
#include "settings/OptionsDialog.h"

#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "settings/OptionsStore.h"
#include "settings/core/OptionsDialogLayout.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>

namespace q58 {
namespace {

constexpr int kSlotCount = 40;    // fare slots an information digit may take
constexpr int kColumnCount = 150; // cells of a fare data row

void fillNumbers(QComboBox& list, int last)
{
    for (int n = 1; n <= last; ++n)
        list.addItem(QString::number(n));
    list.setCurrentIndex(0);
}

// Brings one of a set of stacked frames to the front. The others are hidden
// as well as covered, so that the keyboard cannot reach controls nobody sees.
template <std::size_t N> void bringToFront(const std::array<QGroupBox*, N>& frames, std::size_t front)
{
    if (front >= N || !frames[front]) return;
    frames[front]->setVisible(true);
    frames[front]->raise();
    for (std::size_t i = 0; i < N; ++i)
        if (i != front && frames[i]) frames[i]->setVisible(false);
}

} // namespace

// Qt makes buttons exclusive with every button below the same parent,
// frames within frames included; each set of option buttons is its own group.
void OptionsDialog::groupOptionButtons()
{
    const auto group = [this](std::initializer_list<QAbstractButton*> buttons) {
        auto* g = new QButtonGroup(this);
        for (QAbstractButton* b : buttons)
            g->addButton(b);
    };
    auto* pageGroup = new QButtonGroup(this);
    for (QAbstractButton* b : pageButtons)
        if (b) pageGroup->addButton(b);
    group({soundPageButtons[0], soundPageButtons[1]});
    group({stepSoundChoice[0], stepSoundChoice[1]});
    group({preSoundChoice[0], preSoundChoice[1]});
    group({stepSoundPlay[0], stepSoundPlay[1]});
    group({preSoundPlay[0], preSoundPlay[1]});
    group({pictureModeButtons[0], pictureModeButtons[1]});
    group({builtInPictureButtons[0], userPictureButtons[0]});
    group({builtInPictureButtons[1], userPictureButtons[1]});
    group({builtInPictureButtons[2], userPictureButtons[2]});
    group({ticketDateButtons[0], ticketDateButtons[1], ticketDateButtons[2]});
}

OptionsDialog::OptionsDialog(OptionsStore& store, CustomColours& customColours)
    : m_store(store), m_customColours(customColours)
{
    setWindowTitle(QStringLiteral("オプション"));
    // A title only: no close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(optlayout::kWidth, optlayout::kHeight);
    QPalette pal = palette();
    const QColor back = toQColor(int32_t(optlayout::kBackColour));
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Button, back);
    // Greyed text must stay readable on the grey face, and frame edges need
    // the shadow and highlight of that face.
    const QColor grey(0x80, 0x80, 0x80);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, grey);
    pal.setColor(QPalette::Dark, grey);
    pal.setColor(QPalette::Light, Qt::white);
    setPalette(pal);
    setFont(QFont(kPGothic, 9));

    buildControls();
    groupOptionButtons();
    connectHandlers();
    prepareControls();
    // Closed, the dialog follows the store; open, it holds the edits until
    // OK. Opening loads the options in force.
    connect(&m_store, &OptionsStore::changed, this, [this](const Options& now) {
        if (!isVisible()) loadWidgets(now);
    });
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::prepareControls()
{
    digitPreview->setDigitSize(0);
    for (int i = 0; i <= 3; ++i)
        fillNumbers(*infoDigitLists[i], kSlotCount);
    fillNumbers(*stepSoundColumnList, kColumnCount);
    fillNumbers(*infoDigitLists[4], kColumnCount);
    fillNumberingSchemes();
}

void OptionsDialog::fillNumberingSchemes()
{
    // Refilled rather than appended to, should it ever run twice.
    numberingList->clear();
    bool first = true;
    for (const auto& scheme : optlayout::kNumberingSchemes) {
        QString text = QString::fromUtf8(scheme.first) + u' ' + QString::number(scheme.count);
        if (first) text += QString::fromUtf8(optlayout::kDefaultSchemeMark);
        first = false;
        numberingList->addItem(text);
    }
    numberingList->setCurrentIndex(0);
}

void OptionsDialog::connectHandlers()
{
    connectPickerHandlers();
    connectPreviewHandlers();
    // Option buttons report only their selection, as a click does.
    const auto onSelect = [this](QAbstractButton* b, auto handler) {
        connect(b, &QAbstractButton::toggled, this, [handler](bool on) {
            if (on) handler();
        });
    };
    for (int i = 0; i < int(pageButtons.size()); ++i)
        onSelect(pageButtons[i], [this, i] { showPage(i); });
    for (int i = 0; i < int(soundPageButtons.size()); ++i)
        onSelect(soundPageButtons[i], [this, i] { showSoundPage(i); });
    for (QRadioButton* b : pictureModeButtons)
        onSelect(b, [this] { pictureModeChosen(); });
    for (QRadioButton* b : builtInPictureButtons)
        onSelect(b, [this] { pictureModeChosen(); });
    for (QRadioButton* b : userPictureButtons)
        onSelect(b, [this] { pictureModeChosen(); });

    connect(ticketLabelsBox, &QCheckBox::toggled, this, [this] { ticketLabelsToggled(); });
    for (int i = 0; i < int(infoDigitBoxes.size()); ++i)
        connect(infoDigitBoxes[i], &QCheckBox::toggled, this, [this, i] { infoDigitToggled(i); });
    connect(ticketPreviewBox, &QCheckBox::toggled, this, [this] { ticketPreviewToggled(); });
}

void OptionsDialog::showPage(int index)
{
    bringToFront(pages, std::size_t(index));
}

void OptionsDialog::showSoundPage(int index)
{
    bringToFront(soundPages, std::size_t(index));
}

void OptionsDialog::ticketLabelsToggled()
{
    ticketLabelsFrame->setEnabled(ticketLabelsBox->isChecked());
}

void OptionsDialog::infoDigitToggled(int index)
{
    // Which controls each box governs; infoDigitBoxes[4] governs none.
    const bool on = infoDigitBoxes.at(std::size_t(index))->isChecked();
    switch (index) {
    case 0:
        infoDigitLists[0]->setEnabled(on);
        infoDigitBoxes[4]->setEnabled(on);
        break;
    case 1:
    case 2:
        infoDigitLists[std::size_t(index)]->setEnabled(on);
        break;
    case 3:
        infoDigitLists[3]->setEnabled(on);
        infoDigitLists[4]->setEnabled(on);
        break;
    default:
        break;
    }
}

void OptionsDialog::pictureModeChosen()
{
    const bool oneByOne = !pictureModeButtons[0]->isChecked();
    for (QGroupBox* f : pictureFrames) {
        f->setEnabled(oneByOne);
        f->setVisible(oneByOne);
    }
}

void OptionsDialog::ticketPreviewToggled()
{
    const bool on = ticketPreviewBox->isChecked();
    for (QGroupBox* f : {pluginFrame, ticketDateFrame}) {
        f->setEnabled(on);
        f->setVisible(on);
    }
}

void OptionsDialog::reject() {}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) loadWidgets(m_store.options());
    QDialog::showEvent(event);
}

} // namespace q58
