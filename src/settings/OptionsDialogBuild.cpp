// Creates the dialog's controls from the layout rows and binds them to the
// named members.
#include "settings/OptionsDialog.h"

#include "platform/Colour.h"
#include "settings/HotkeyPage.h"
#include "settings/HotkeyStore.h"
#include "settings/WebChoiceRow.h"
#include "settings/core/OptionsDialogLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace q58 {
namespace {

using optlayout::Kind;
using optlayout::Row;

// Centred in its page, below the page's caption.
constexpr QPoint kHotkeyPageAt{46, 22};

// An index below zero marks a control that stands alone, so its name is used as it is; otherwise
// the index follows in brackets, so "Label3" with index 2 becomes "Label3(2)". The array form of
// Registry::bind spells its keys the same way and buildControls writes some out, such as
// "Option3(7)", so the format can only change in all three places together.
QString objectNameOf(const Row& row)
{
    const QString name = QString::fromUtf8(row.name);
    return row.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(row.index);
}

// Wrapping and top-left alignment are set for every label first and then overridden for kRight, so
// the kRight block has to stay below them.
QLabel* makeLabel(const Row& row, QWidget* host)
{
    const QString text = QString::fromUtf8(row.text);
    // A one-line right-aligned label draws as it is; the others wrap.
    QLabel* l = row.flags & optlayout::kRight ? new QLabel(text, host) : new CaptionLabel(text, host);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left to itself a QLabel guesses the format and could take a caption with markup-like
    // characters for rich text.
    l->setTextFormat(Qt::PlainText);
    if (row.flags & optlayout::kFilled) {
        // Without auto-fill the parent's background would show through and the colour would have
        // no effect. The palette is changed as a copy and set back, because palette() only gives
        // read access.
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, toQColor(int32_t(row.colour)));
        l->setPalette(pal);
    }
    if (row.flags & optlayout::kBordered) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (row.flags & optlayout::kRight) {
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With right alignment the indent counts from the right edge, so the text ends 3 pixels
        // short of it.
        l->setIndent(3);
    }
    return l;
}

// Makes the bare control with its text and starting state; build() adds name, geometry and flags.
// The host becomes the Qt parent and so owns the control. A new Kind needs a case here, because
// build() uses the result at once and the nullptr at the end stands only for a kind without one.
QWidget* makeControl(const Row& row, QWidget* host)
{
    const QString text = QString::fromUtf8(row.text);
    const bool on = row.flags & optlayout::kOn;
    switch (row.kind) {
    case Kind::Frame:
        return new OptionFrame(text, host);
    case Kind::Label:
        return makeLabel(row, host);
    case Kind::TextBox:
        return new QLineEdit(text, host);
    case Kind::List: {
        auto* c = new QComboBox(host);
        // Items are separated by line breaks, so "a\nb" gives two. Empty text is left out because
        // splitting it would still yield one blank item.
        if (!text.isEmpty()) c->addItems(text.split(u'\n'));
        // Design items carry no selection.
        c->setCurrentIndex(-1);
        return c;
    }
    case Kind::CheckBox: {
        auto* b = new WrapCheckBox(text, host);
        b->setChecked(on);
        return b;
    }
    case Kind::OptionButton: {
        auto* b = new WrapOptionButton(text, host);
        b->setChecked(on);
        return b;
    }
    case Kind::PageButton: {
        auto* b = new PageButton(host);
        b->setText(text);
        b->setChecked(on);
        return b;
    }
    case Kind::ColourButton: {
        auto* b = new ColourButton(host);
        b->setColour(int32_t(row.colour));
        return b;
    }
    case Kind::PushButton: {
        auto* b = new QPushButton(text, host);
        // Enter in a text box must not press a button.
        b->setAutoDefault(false);
        return b;
    }
    case Kind::CrossButton: {
        auto* b = new CrossButton(text, host);
        b->setAutoDefault(false);
        return b;
    }
    case Kind::ListBox:
        return new QListWidget(host);
    case Kind::NotesBox: {
        auto* e = new QPlainTextEdit(host);
        e->setReadOnly(true);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return e;
    }
    case Kind::DigitPreview: {
        auto* d = new SegmentDisplay(host);
        d->setValue(text);
        return d;
    }
    }
    return nullptr;
}

// Created controls by object name; binding takes them out, so whatever is
// left over at the end was never bound to a member.
class Registry
{
public:
    explicit Registry(QWidget& window) : m_window(window) {}

    // Runs once per group of rows on the same registry, so a row may sit in a control from an
    // earlier group, but a container must come before its contents.
    void build(std::span<const Row> rows)
    {
        for (const Row& row : rows) {
            const QString name = objectNameOf(row);
            // A second insert under the same name would replace the first entry, and the earlier
            // control could no longer be found or reported as unbound.
            if (m_all.contains(name)) qFatal("frmOption: control %s laid out twice", qPrintable(name));
            // The host is looked up by its full object name, so a frame from an array must be
            // named with its index. A row without a host goes straight on the dialog.
            QWidget* host = row.host ? m_all.value(QString::fromUtf8(row.host)) : &m_window;
            if (!host) qFatal("frmOption: %s placed in %s before it exists", qPrintable(name), row.host);
            QWidget* w = makeControl(row, host);
            w->setObjectName(name);
            w->setGeometry(row.x, row.y, row.w, row.h);
            if (row.flags & optlayout::kDisabled) w->setEnabled(false);
            if (row.flags & optlayout::kHidden) w->setVisible(false);
            m_all.insert(name, w);
            m_unbound.insert(name, w);
            // Leaving labels out keeps them beneath in raiseWindowed() and stops assignGaps() from
            // treating one as an obstacle.
            if (row.kind != Kind::Label) m_windowed.push_back(w);
            if (row.flags & optlayout::kGaps) m_gapped.push_back(w);
        }
    }

    // A caption with gaps leaves them for the controls of its frame that lie
    // over it.
    void assignGaps()
    {
        for (QWidget* w : m_gapped) {
            QList<QWidget*> over;
            // Geometry is relative to the parent, so only controls with the same parent can be
            // compared. A check box with gaps is in both lists and must not count as its own
            // obstacle. A caption at x 10, 200 wide, covers 10 to 209: a list on the same line at
            // x 60 makes a gap, one at x 210 does not.
            for (QWidget* other : m_windowed)
                if (other != w && other->parentWidget() == w->parentWidget() &&
                    other->geometry().intersects(w->geometry()))
                    over << other;
            if (auto* c = dynamic_cast<CaptionGaps*>(w)) c->setGapControls(over);
        }
    }

    // Labels lie beneath every other control of their frame, whatever the
    // order they were made in.
    void raiseWindowed()
    {
        // Each raise() puts the control above all its siblings, so going through in creation order
        // keeps the later ones above the earlier.
        for (QWidget* w : m_windowed)
            w->raise();
    }

    template <typename T> void bind(T*& member, const QString& name)
    {
        // Taking the entry out means a name can be bound only once; a second attempt ends in the
        // fatal error below.
        QWidget* w = m_unbound.take(name);
        if (!w) qFatal("frmOption: no control %s", qPrintable(name));
        // The cast also accepts a base class, so a CaptionLabel can be bound to a QLabel member.
        member = qobject_cast<T*>(w);
        if (!member) qFatal("frmOption: %s is of another kind", qPrintable(name));
    }
    template <typename T> void bind(T*& member, const char* name) { bind(member, QString::fromUtf8(name)); }

    // Binds every "name(i)" laid out; indices without a control stay nullptr.
    template <typename T, std::size_t N> void bind(std::array<T*, N>& members, const char* name)
    {
        bool any = false;
        // Indices of N and above are not looked for; such a control stays in m_unbound and is
        // reported by expectAllBound().
        for (std::size_t i = 0; i < N; ++i) {
            const QString key = QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i);
            if (m_unbound.contains(key)) {
                bind(members[i], key);
                any = true;
            }
        }
        if (!any) qFatal("frmOption: no control array %s", name);
    }

    void expectAllBound() const
    {
        if (!m_unbound.isEmpty())
            qFatal("frmOption: control %s has no member", qPrintable(m_unbound.firstKey()));
    }

private:
    QWidget& m_window;
    // Keeps its entries after binding, since it serves to find hosts and duplicate names.
    QHash<QString, QWidget*> m_all;
    // Sorted, so that expectAllBound() names the same leftover control on every run.
    QMap<QString, QWidget*> m_unbound;
    std::vector<QWidget*> m_windowed;
    std::vector<QWidget*> m_gapped;
};

} // namespace

// Works in stages that depend on each other: all rows are built, then stacking and gaps are
// settled, then the controls are handed to the members. Stacking and gaps wait for the last row
// because a later control may lie over an earlier caption.
void OptionsDialog::buildControls()
{
    Registry r(*this);
    for (const auto rows : {optlayout::windowRows(), optlayout::folderPageRows(), optlayout::panelPageRows(),
                            optlayout::digitPageRows(), optlayout::namePageRows(), optlayout::soundPageRows(),
                            optlayout::previewPageRows()})
        r.build(rows);
    r.raiseWindowed();
    r.assignGaps();

    r.bind(pageButtons, "Option1");
    r.bind(pages, "Frame1");
    r.bind(okButton, "Command4");

    r.bind(folderCaptions, "Label3");
    r.bind(folderEdits, "Text2");
    r.bind(folderPickButtons, "Command3");
    r.bind(openFolderButtons, "Command10");

    r.bind(ticketLabelsFrame, "Frame3");
    r.bind(ticketLabelsBox, "Check1");
    r.bind(ticketLabelsNote, "Label15");
    r.bind(ticketLabelCaptions, "Label4");
    r.bind(labelColourButtons, "Command5");
    r.bind(numberingList, "Combo2");
    r.bind(leadingZeroBox, "Check2");
    r.bind(picturesFrame, "Frame4");
    // Option3 is bound one by one because its indices do not follow the members: 0 and 1 are the
    // mode, while the built-in and user buttons of the three pictures are 7 and 6, 3 and 2, 4 and
    // 5.
    r.bind(pictureModeButtons[0], "Option3(0)");
    r.bind(pictureModeButtons[1], "Option3(1)");
    r.bind(builtInPictureButtons[0], "Option3(7)");
    r.bind(userPictureButtons[0], "Option3(6)");
    r.bind(builtInPictureButtons[1], "Option3(3)");
    r.bind(userPictureButtons[1], "Option3(2)");
    r.bind(builtInPictureButtons[2], "Option3(4)");
    r.bind(userPictureButtons[2], "Option3(5)");
    r.bind(pictureFrames, "Frame6");
    r.bind(userPictureEdits, "txtSelectPanel");
    r.bind(userPicturePickButtons, "Command6");
    r.bind(pictureNoteStrip, "Label12");
    r.bind(pictureNotes, "Label5");

    r.bind(digitFrames, "Frame5");
    r.bind(digitColourCaptions, "Label6");
    r.bind(digitColourButtons, "Command8");
    r.bind(digitPreview, "M_Degit1");
    r.bind(infoDigitBoxes, "Check3");
    r.bind(infoDigitLists, "Combo4");
    r.bind(infoDigitNote, "Label7");

    r.bind(stopNameFrame, "Frame11");
    r.bind(nameColourCaptions, "Label8");
    r.bind(stopNameColourButtons, "Command9");
    r.bind(stopNameFontCaption, "Label9");
    r.bind(stopNameFontList, "Combo3");
    r.bind(stopNameBoldBox, "Check4");
    r.bind(prefixFrame, "Frame12");
    r.bind(prefixModeCaption, "Label17");
    r.bind(prefixModeList, "Combo6");
    r.bind(prefixFontCaption, "Label16");
    r.bind(prefixFontList, "Combo5");
    r.bind(prefixBoldBox, "Check5");

    r.bind(soundCaptions, "Label1");
    r.bind(soundEdits, "txtSelectSound");
    r.bind(soundPickButtons, "cmdSelectSound");
    r.bind(soundPageButtons, "Option5");
    r.bind(soundPages, "Frame2");
    r.bind(stepSoundFrame, "Frame8");
    r.bind(stepSoundPlay, "Option6");
    // Option2 holds two pairs under one name: 0 and 1 go to the step sound, 2 and 3 to the
    // pre-sound.
    r.bind(stepSoundChoice[0], "Option2(0)");
    r.bind(stepSoundChoice[1], "Option2(1)");
    r.bind(preSoundChoice[0], "Option2(2)");
    r.bind(preSoundChoice[1], "Option2(3)");
    r.bind(stepSoundColumnList, "Combo1");
    r.bind(preSoundFrame, "Frame9");
    r.bind(preSoundPlay, "Option7");

    r.bind(ticketPreviewBox, "chkUseSeiriPrev");
    r.bind(pluginFrame, "Frame10");
    r.bind(pluginCaption, "Label2");
    r.bind(pluginEdit, "txtSeiriPlgDir");
    r.bind(pluginPickButton, "Command1");
    r.bind(pluginClearButton, "Command11");
    r.bind(pluginPropertiesCaption, "Label11");
    r.bind(pluginProperties, "List1");
    r.bind(pluginNotesCaption, "Label13");
    r.bind(pluginNotes, "txtPlginComment");
    r.bind(ticketDateFrame, "Frame7");
    r.bind(ticketDateButtons, "Option4");
    r.bind(keptDateNote, "Label14");
    r.bind(fixedDateLabel, "Label10");
    r.bind(fixedDatePickButton, "Command7");

    r.expectAllBound();

    // The hotkey page is a widget of its own, hosted by the last page.
    hotkeyPage = new HotkeyPage(loadHotkeys(), pages[6]);
    hotkeyPage->move(kHotkeyPageAt);
    // In the keys' free bottom-left corner, beside their defaults button.
    webChoiceRow = new WebChoiceRow(pages[6]);
    // Measured from the hotkey page's corner, so both move together: 46 + 8 = 54 and 22 + 268 =
    // 290 within pages[6]. Being made later, the row lies above the hotkey page where they
    // overlap.
    webChoiceRow->setGeometry(kHotkeyPageAt.x() + 8, kHotkeyPageAt.y() + 268, 330, 24);
}

} // namespace q58
