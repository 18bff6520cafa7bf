#pragma once
// The options dialog: an editor of the options store. Its controls show the
// store's options when it opens (and follow the store while it is closed);
// OK writes them back and has the display take them. Seven pages lie on top
// of each other; the page buttons down the left edge choose the one in front.
//
// Members are named for what they hold; each control's object name is the
// layout's name with its index, e.g. "txtSelectSound(8)" for soundEdits[8],
// which tests and the settings file's item table refer to. Arrays are indexed
// by the control's index, and an index the dialog doesn't have (there is no
// "txtSelectSound(2)") holds nullptr.
#include "controls/SegmentDisplay.h"
#include "platform/Modal.h"
#include "preview/core/PluginInfo.h"
#include "settings/OptionsDialogWidgets.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace q58 {

struct Options;     // settings/core/Options.h
class OptionsStore; // settings/OptionsStore.h
class HotkeyPage;   // settings/HotkeyPage.h
class WebChoiceRow; // settings/WebChoiceRow.h

class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // The store it edits, and the colour pickers' custom colours, which
    // live for the run and are saved with the settings; both outlive it.
    OptionsDialog(OptionsStore& store, CustomColours& customColours);
    ~OptionsDialog() override;

    // Window level: the page buttons and pages, OK.
    std::array<QPushButton*, 7> pageButtons = {}; // page buttons, stay down while selected
    std::array<QGroupBox*, 7> pages = {};         // the pages
    QPushButton* okButton = nullptr;              // OK

    // pages[0]: data folders.
    std::array<QLabel*, 2> folderCaptions = {};
    std::array<QLineEdit*, 2> folderEdits = {};         // fare data folder, announcement folder
    std::array<QPushButton*, 2> folderPickButtons = {}; // folder pickers for folderEdits
    std::array<QPushButton*, 2> openFolderButtons = {}; // open folderEdits[i] in the file manager

    // pages[1]: panel and ticket-number labels.
    QGroupBox* ticketLabelsFrame = nullptr; // ticket-number options, enabled while ticketLabelsBox is checked
    QCheckBox* ticketLabelsBox = nullptr;   // use the automatic ticket-number display
    QLabel* ticketLabelsNote = nullptr;
    std::array<QLabel*, 6> ticketLabelCaptions = {}; // indices 1..5
    std::array<ColourButton*, 3> labelColourButtons =
        {};                              // ticket-number colour per backlight state OFF, ON1, ON2
    QComboBox* numberingList = nullptr;  // numbering scheme, positions 0..11
    QCheckBox* leadingZeroBox = nullptr; // leading 0 for one-digit numbers
    QGroupBox* picturesFrame = nullptr;  // panel pictures
    // The pictures: (0) built-in automatically, (1) one by one ("Option3(0)", "Option3(1)").
    std::array<QRadioButton*, 2> pictureModeButtons = {};
    // One by one, built-in or user picture for OFF, ON1, ON2 ("Option3(7)"/"Option3(6)",
    // "Option3(3)"/"Option3(2)", "Option3(4)"/"Option3(5)").
    std::array<QRadioButton*, 3> builtInPictureButtons = {};
    std::array<QRadioButton*, 3> userPictureButtons = {};
    std::array<QGroupBox*, 3> pictureFrames = {};            // picture frames OFF, ON1, ON2
    std::array<QLineEdit*, 3> userPictureEdits = {};         // user picture files OFF, ON1, ON2
    std::array<QPushButton*, 3> userPicturePickButtons = {}; // picture pickers
    QLabel* pictureNoteStrip = nullptr;                      // yellow strip behind pictureNotes[1]
    std::array<QLabel*, 2> pictureNotes = {};                // index 1

    // pages[2]: digit colours and information digits.
    std::array<QGroupBox*, 2> digitFrames = {};
    std::array<QLabel*, 4> digitColourCaptions = {};
    std::array<ColourButton*, 3> digitColourButtons = {}; // digit background, unlit, lit
    SegmentDisplay* digitPreview = nullptr;               // preview digit showing "123" in the three colours
    // (0) stop position, (1) ticket number, (2) route number, (3) data column,
    // (4) count the position from 0.
    std::array<QCheckBox*, 5> infoDigitBoxes = {};
    // (0)..(3) the slot "1".."40" for infoDigitBoxes[0]..[3]; (4) the column "1".."150".
    std::array<QComboBox*, 5> infoDigitLists = {};
    QLabel* infoDigitNote = nullptr;

    // pages[3]: stop name.
    QGroupBox* stopNameFrame = nullptr;
    std::array<QLabel*, 3> nameColourCaptions = {};
    std::array<ColourButton*, 3> stopNameColourButtons = {}; // stop-name background, dots, "次は" colour
    QLabel* stopNameFontCaption = nullptr;
    QComboBox* stopNameFontList = nullptr; // stop-name font option 0..4, none at first
    QCheckBox* stopNameBoldBox = nullptr;  // stop name bold
    QGroupBox* prefixFrame = nullptr;
    QLabel* prefixModeCaption = nullptr;
    QComboBox* prefixModeList = nullptr; // "次は" mode 0..2, none at first
    QLabel* prefixFontCaption = nullptr;
    QComboBox* prefixFontList = nullptr; // "次は" font option 0..3, none at first
    QCheckBox* prefixBoldBox = nullptr;  // "次は" bold

    // pages[4]: sounds. The sound files' places in soundEdits and
    // soundPickButtons (the controls' indices; there is no place 2).
    enum SoundSlot : std::size_t {
        RouteSetSound = 0,
        ResetSound = 1,
        PreSound = 3,          // the one pre-announcement sound
        PreSoundByFlag = 4,    // 4..6: by the announcement's flag 1..3
        StepSound = 7,         // the one step sound
        StepSoundByColumn = 8, // 8..10: by the fare data column's value 1..3
    };
    std::array<QLabel*, 12> soundCaptions = {}; // 0..5, 7, 9..11
    std::array<QLineEdit*, 11> soundEdits = {};
    std::array<QPushButton*, 11> soundPickButtons = {};
    std::array<QPushButton*, 2> soundPageButtons =
        {};                                    // sub-page buttons: (1) step sounds, (0) pre-announcement
    std::array<QGroupBox*, 2> soundPages = {}; // sub-pages: (1) step sounds, (0) pre-announcement
    QGroupBox* stepSoundFrame = nullptr;
    std::array<QRadioButton*, 2> stepSoundPlay = {}; // step sound: (0) play to the end first, (1) play along
    // Step sound: (0) always the one step sound, (1) by fare data column
    // ("Option2(0)", "Option2(1)").
    std::array<QRadioButton*, 2> stepSoundChoice = {};
    // Pre-announcement: (0) always the one pre-announcement sound, (1) by the
    // announcement's flag ("Option2(2)", "Option2(3)").
    std::array<QRadioButton*, 2> preSoundChoice = {};
    QComboBox* stepSoundColumnList = nullptr; // column "1".."150" choosing the step sound
    QGroupBox* preSoundFrame = nullptr;
    std::array<QRadioButton*, 2> preSoundPlay =
        {}; // pre-announcement: (0) play to the end first, (1) play along

    // pages[5]: ticket preview.
    QCheckBox* ticketPreviewBox = nullptr; // use the ticket preview; shows pluginFrame and ticketDateFrame
    QGroupBox* pluginFrame = nullptr;      // plug-in
    QLabel* pluginCaption = nullptr;
    QLineEdit* pluginEdit = nullptr;          // plug-in file
    QPushButton* pluginPickButton = nullptr;  // choose the plug-in
    QPushButton* pluginClearButton = nullptr; // clear the plug-in (caption "r", drawn as a cross)
    QLabel* pluginPropertiesCaption = nullptr;
    QListWidget* pluginProperties = nullptr; // the plug-in's properties
    QLabel* pluginNotesCaption = nullptr;
    QPlainTextEdit* pluginNotes = nullptr; // the plug-in's notes, read-only
    QGroupBox* ticketDateFrame = nullptr;  // ticket date
    std::array<QRadioButton*, 3> ticketDateButtons =
        {}; // (0) today at each drawing, (1) kept from route setting, (2) fixed
    QLabel* keptDateNote = nullptr;
    QLabel* fixedDateLabel = nullptr;           // the fixed date, yyyy/mm/dd
    QPushButton* fixedDatePickButton = nullptr; // choose the fixed date

    // pages[6]: the operator's hotkeys. Kept in a file of their own, never
    // in the settings file; OK applies them.
    HotkeyPage* hotkeyPage = nullptr;
    // Beside the keys, the web server's line, kept in the same file.
    WebChoiceRow* webChoiceRow = nullptr;

    // Fills numberingList with the twelve numbering schemes and selects the first.
    void fillNumberingSchemes();

    // Click handling. Setting a check box to a new state, or selecting an
    // option button, runs its handler as a click does; the handlers set the
    // dependent controls from the current states, so running one again is
    // harmless.
    void showPage(int index);      // brings pages[index] to the front
    void showSoundPage(int index); // brings sound sub-page soundPages[index] to the front
    void ticketLabelsToggled();    // ticketLabelsFrame enabled exactly while ticketLabelsBox is checked
    void
    infoDigitToggled(int index); // the lists (and infoDigitBoxes[4]) of box index enabled while it is checked
    void pictureModeChosen();    // picture frames shown and enabled unless pictureModeButtons[0] is selected
    void ticketPreviewToggled(); // plug-in and date frames shown and enabled while checked

    // Pickers, colour buttons and OK (OptionsDialogPickers.cpp).
    void pickFolder(int index);      // choose the folder of folderEdits[index]
    void showFolder(int index);      // open the folder of folderEdits[index] in the file manager
    void pickUserPicture(int index); // choose the picture of userPictureEdits[index]
    void pickSound(int index);       // choose the sound of soundEdits[index]
    void pickLabelColour(int index);
    void pickDigitColour(int index);
    void pickStopNameColour(int index);
    void okClicked(); // OK: applies the options and hides the dialog
    void pickColour(ColourButton* button);

    // Between the controls and the options (OptionsDialogLoad.cpp). readWidgets
    // changes no control. loadWidgets sets them in a fixed order, running a
    // control's click handling only where its state changes.
    Options readWidgets() const;
    void loadWidgets(const Options& options);

    // The ticket preview page (OptionsDialogPreviewPage.cpp).
    int32_t loadPlugin(const QString& path);
    // Describes a readable plug-in on the page (notes and properties),
    // telling no one; false, changing nothing, for any other path.
    bool showPlugin(const QString& path);
    void pickPlugin();    // choose the plug-in
    void clearPlugin();   // clear the plug-in
    void pickFixedDate(); // choose the fixed date

    // The only way out is OK: Esc and close requests do nothing.
    void reject() override;

Q_SIGNALS:
    // A plug-in was read: the ticket preview takes its size, and its company
    // names when it has any (info.CompanyCount > 0).
    void pluginLoaded(const QString& path, const PluginInfo& info);
    // Another plug-in is being chosen: the old one's company names no longer
    // apply.
    void companyListCleared();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls(); // creates every control from the layout rows
    void groupOptionButtons();
    void connectHandlers();
    void connectPickerHandlers();
    void connectPreviewHandlers();
    void prepareControls();
    // Reads a plug-in into info and describes it on the page.
    bool describePlugin(const QString& path, PluginInfo& info);

    OptionsStore& m_store;
    CustomColours& m_customColours;
};

} // namespace q58
