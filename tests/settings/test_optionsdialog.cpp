// The options dialog: its controls as laid out, the load step, page
// selection, the enabling rules and the ways out it must not offer.
#include "platform/Colour.h"
#include "platform/Fonts.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsDialogCaptionLayout.h"
#include "settings/OptionsStore.h"
#include "settings/WebChoiceRow.h"
#include "settings/WebChoiceStore.h"

#include "FakeModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace q58;

namespace {

// Searches the whole tree below the dialog, not just direct children. It gives null for an unknown
// name, and enabledOf dereferences the result unchecked, so names passed there must exist.
QWidget* control(const OptionsDialog& d, const QString& name)
{
    return d.findChild<QWidget*>(name);
}

// The first cast that fits decides. A list gives the text of its current item, which is empty
// while nothing is selected, and a widget of another kind gives an empty string.
QString captionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

// -1: the control has no colour of its own.
int colourOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const ColourButton*>(w)) return b->colour();
    // A label has a window colour in its palette even when it does not paint it, so it counts as
    // coloured only if it fills its own background. Without that test plain labels would report a
    // colour instead of -1.
    if (qobject_cast<const QLabel*>(w) && w->autoFillBackground())
        return toBgr(w->palette().color(QPalette::Window));
    return -1;
}

// -1: not a check box or option button.
int checkedOf(const QWidget* w)
{
    // Push buttons are abstract buttons too, but they are not checkable, so they give -1 like a
    // label does. A checkable button gives 0 or 1.
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable() ? int(b->isChecked()) : -1;
}

// Names of the controls enabled by the information-digit boxes.
const QStringList kDigitDependents = {"Combo4(0)", "Combo4(1)", "Combo4(2)",
                                      "Combo4(3)", "Combo4(4)", "Check3(4)"};

// The result keeps the order of names, so a caller must list its expected names in that same
// order. isEnabled also counts disabled ancestors, so a control inside a disabled frame is left
// out.
QStringList enabledOf(const OptionsDialog& d, const QStringList& names)
{
    QStringList on;
    for (const QString& n : names)
        if (control(d, n)->isEnabled()) on << n;
    return on;
}

// Only the three caption-drawing classes know their pieces; other widgets give an empty list.
// captionsFitTheirControls filters by the same three classes, so a further class has to be added
// in both places.
std::vector<caption::Piece> piecesOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const CaptionLabel*>(w)) return l->captionPieces();
    if (auto* c = qobject_cast<const WrapCheckBox*>(w)) return c->captionPieces();
    if (auto* o = qobject_cast<const WrapOptionButton*>(w)) return o->captionPieces();
    return {};
}

// Drops ordinary and full-width spaces, since captions use runs of blanks as gaps and the laid-out
// pieces need not carry them. The string is taken by value because remove() edits it in place.
QString withoutBlanks(QString s)
{
    return s.remove(u' ').remove(QChar(0x3000));
}

// The ink of a piece, in its widget's coordinates.
QRect inkOf(const caption::Piece& piece, const QFont& font)
{
    // tightBoundingRect measures from the baseline, so its top is usually negative, while a piece
    // is placed by its top left corner. Adding the ascent joins the two: a piece at y 2 with
    // ascent 10 and a bounding top of -9 has its ink start at 2 + 10 - 9 = 3.
    const QFontMetrics fm(font);
    return fm.tightBoundingRect(piece.text).translated(piece.topLeft.toPoint() + QPoint(0, fm.ascent()));
}

} // namespace

// Checks the dialog from outside, by object name or through its members, against a store holding
// first-start options. Most tests act on the shown dialog that init() builds; those about the
// state as constructed make a dialog of their own, on the same store or a new one. Data rows often
// carry a control's object name as their tag, which the test then uses to find the control.
class TestOptionsDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<OptionsStore> store;
    // Lives for the whole run, unlike the store and the dialog, and is handed to each dialog built
    // here.
    CustomColours customColours{};
    std::unique_ptr<OptionsDialog> dlg;

private Q_SLOTS:
    // Runs once, before any dialog exists, because the caption tests depend on the font metrics in
    // use.
    void initTestCase() { installFontSubstitutes(); }
    // Qt Test calls this before each test function and each data row, so clicks made in one row do
    // not carry over to the next.
    void init()
    {
        store = std::make_unique<OptionsStore>(Options::firstStart(QDate::currentDate()));
        dlg = std::make_unique<OptionsDialog>(*store, customColours);
        dlg->show();
        // Later tests click, set focus and ask isVisible(), which need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void cleanup()
    {
        // The dialog was built on *store, so it has to go first; the other order would leave it
        // alive with its store destroyed.
        dlg.reset();
        store.reset();
    }

    // Each pair of option buttons is its own group, even where a frame of
    // another pair lies inside its frame.
    void optionPairsAreExclusive()
    {
        OptionsDialog& d = *dlg;
        using Pair = std::pair<QRadioButton*, QRadioButton*>;
        // The first five pairs take both buttons from one array. The last three take one button
        // from each of two arrays, so index i names a picture there and not a side of the pair.
        const QList<Pair> pairs = {{d.stepSoundChoice[0], d.stepSoundChoice[1]},
                                   {d.preSoundChoice[0], d.preSoundChoice[1]},
                                   {d.stepSoundPlay[0], d.stepSoundPlay[1]},
                                   {d.preSoundPlay[0], d.preSoundPlay[1]},
                                   {d.pictureModeButtons[0], d.pictureModeButtons[1]},
                                   {d.builtInPictureButtons[0], d.userPictureButtons[0]},
                                   {d.builtInPictureButtons[1], d.userPictureButtons[1]},
                                   {d.builtInPictureButtons[2], d.userPictureButtons[2]}};
        for (const Pair& p : pairs) {
            // Checking the first button before the second makes the second step a real change,
            // whichever button was set when the dialog opened.
            p.first->setChecked(true);
            QVERIFY(p.first->isChecked());
            QVERIFY(!p.second->isChecked());
            p.second->setChecked(true);
            QVERIFY2(!p.first->isChecked(), qPrintable(p.first->objectName()));
            QVERIFY(p.second->isChecked());
        }
        // Choosing in one pair leaves the others alone.
        d.preSoundPlay[0]->setChecked(true);
        d.preSoundChoice[1]->setChecked(true);
        QVERIFY(d.preSoundPlay[0]->isChecked());
        QVERIFY(!d.preSoundChoice[0]->isChecked());
    }

    void window()
    {
        // This dialog is not shown, so the checks see what the constructor alone has set,
        // including that it does not show itself.
        OptionsDialog fresh(*store, customColours);
        QVERIFY(!fresh.isVisible());
        QCOMPARE(fresh.windowTitle(), QStringLiteral("オプション"));
        QCOMPARE(fresh.size(), QSize(638, 374));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(fresh.minimumSize(), fresh.maximumSize());
        const Qt::WindowFlags f = fresh.windowFlags();
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        // Without this hint the title bar offers no close button, in line with noWayOutButOk(),
        // where close() is refused.
        QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(fresh.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    }

    // Each row's tag is the object name layout() looks up, so a misspelt tag fails as a missing
    // control. Places are relative to the host, not to the window. Colours have blue in the high
    // byte: 0x72D2F8 is blue 0x72, green 0xD2, red 0xF8.
    void layout_data()
    {
        QTest::addColumn<QString>("host"); // object name of the parent; "" for the window
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("colour");  // 0xBBGGRR, -1 none
        QTest::addColumn<int>("checked"); // -1 not checkable
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hidden");

        // Takes plain literals and decodes them as UTF-8, which the Japanese captions need. A host
        // of "" becomes the empty string that layout() produces for a direct child of the window.
        const auto row = [](const char* name, const char* host, QRect place, const char* caption, int colour,
                            int checked, bool enabled, bool hidden) {
            QTest::newRow(name) << QString::fromUtf8(host) << place << QString::fromUtf8(caption) << colour
                                << checked << enabled << hidden;
        };
        // Window level.
        row("Option1(0)", "", {6, 3, 83, 56}, "運賃データと　放送用データ", -1, 1, true, false);
        row("Option1(5)", "", {6, 284, 83, 56}, "　　整理券　　　プレビュー", -1, 0, true, false);
        row("Option1(6)", "", {6, 340, 83, 28}, "キー操作", -1, 0, true, false);
        row("Frame1(0)", "", {97, 5, 533, 333}, "運賃データと放送用データ", -1, -1, true, false);
        // The page frames listed here share one rectangle, so the hidden flag, not the place,
        // decides which of them is seen.
        row("Frame1(3)", "", {97, 5, 533, 333}, "停名の設定", -1, -1, true, true);
        row("Frame1(6)", "", {97, 5, 533, 333}, "キー操作", -1, -1, true, true);
        row("Command4", "", {533, 343, 92, 25}, "OK", -1, -1, true, false);
        // Folders.
        row("Label3(1)", "Frame1(0)", {19, 125, 251, 20}, "放送用データ(*****Tp.csv)のあるフォルダー：", -1,
            -1, true, false);
        row("Text2(0)", "Frame1(0)", {31, 53, 443, 21}, "", -1, -1, true, false);
        row("Command10(1)", "Frame1(0)", {35, 169, 295, 26}, "上記放送用データの場所をエクスプローラで開く",
            -1, -1, true, false);
        // Panel and ticket numbers.
        row("Check1", "Frame1(1)", {19, 21, 189, 14}, "整理券番号自動表示機能を使用", -1, 1, true, false);
        row("Label4(3)", "Frame3", {83, 85, 32, 17}, "ON1：", -1, -1, true, false);
        row("Command5(0)", "Frame3", {11, 97, 64, 18}, "", 0x008000, -1, true, false);
        row("Command5(2)", "Frame3", {150, 97, 64, 18}, "", 0xC0FFC0, -1, true, false);
        row("Check2", "Frame3", {11, 178, 214, 14}, "数字が1桁の番号は頭に0を付け足す", -1, 0, true, false);
        row("Option3(0)", "Frame4", {14, 15, 228, 13}, "内蔵しているパネルを自動で割り当てる", -1, 1, true,
            false);
        row("Frame6(1)", "Frame4", {10, 121, 261, 63}, "ON1の画像：", -1, -1, false, true);
        // Disabled but not hidden, although its frame is both: isEnabled follows the ancestors,
        // while isHidden tells only whether the control itself was hidden.
        row("Option3(5)", "Frame6(2)", {110, 15, 125, 13}, "ユーザーパネル", -1, 0, false, false);
        row("Option3(7)", "Frame6(0)", {15, 15, 68, 13}, "内蔵", -1, 1, false, false);
        row("Label12", "Frame1(1)", {28, 287, 336, 13}, "", 0x00FFFF, -1, true, false);
        // Digits.
        row("Command8(2)", "Frame5(0)", {380, 27, 65, 19}, "", 0x72D2F8, -1, true, false);
        row("M_Degit1", "Frame5(0)", {453, 26, 52, 20}, "", -1, -1, true, false);
        row("Check3(0)", "Frame5(1)", {19, 29, 340, 19},
            "停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。", -1, 0, true, false);
        // Disabled at the start because Check3(0) above is unchecked; check3GovernsItsLists()
        // covers the switch.
        row("Check3(4)", "Frame5(1)", {373, 30, 83, 19}, "0から数える", -1, 0, false, false);
        row("Combo4(4)", "Frame5(1)", {94, 125, 55, 20}, "1", -1, -1, false, false);
        // Stop name.
        row("Command9(1)", "Frame11", {219, 17, 85, 20}, "", 0x00FFFF, -1, true, false);
        row("Combo6", "Frame12", {144, 20, 273, 20}, "", -1, -1, true, false);
        row("Check5", "Frame12", {145, 107, 240, 14}, "太字（表示の不具合はサポート対象外）", -1, 0, true,
            false);
        // Sounds.
        row("Option5(1)", "Frame1(4)", {14, 72, 177, 25}, "送り・戻し時のサウンド...", -1, 1, true, false);
        row("Frame2(0)", "Frame1(4)", {12, 102, 515, 195},
            "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。", -1, -1,
            true, true);
        row("Option6(1)", "Frame8", {271, 14, 208, 26}, "非同期再生(サウンドを再生しながら運賃切り替え)", -1,
            1, true, false);
        row("Option7(0)", "Frame9", {13, 15, 240, 27}, "同期再生(サウンドが完全に再生された後で放送開始)", -1,
            1, true, false);
        row("txtSelectSound(8)", "Frame2(1)", {167, 118, 309, 19}, "", -1, -1, true, false);
        row("cmdSelectSound(4)", "Frame2(0)", {479, 120, 29, 22}, "...", -1, -1, true, false);
        row("Label1(11)", "Frame2(0)", {7, 171, 60, 18}, "「3」の場合", -1, -1, true, false);
        row("Combo1", "Frame2(1)", {16, 141, 56, 20}, "1", -1, -1, true, false);
        // Ticket preview.
        row("chkUseSeiriPrev", "Frame1(5)", {22, 15, 214, 19}, "整理券プレビュー機能を使用する", -1, 0, true,
            false);
        // Hidden and disabled because chkUseSeiriPrev above starts unchecked;
        // previewBoxShowsThePluginFrames() covers the switch.
        row("Frame10", "Frame1(5)", {10, 40, 513, 172}, "整理券プラグイン設定", -1, -1, false, true);
        row("Option4(0)", "Frame7", {12, 18, 420, 16},
            "システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）", -1, 1, false, false);
        row("Command11", "Frame10", {469, 35, 22, 22}, "r", -1, -1, false, false);
    }
    void layout()
    {
        QFETCH(QString, host);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(int, colour);
        QFETCH(int, checked);
        QFETCH(bool, enabled);
        QFETCH(bool, hidden);
        OptionsDialog fresh(*store, customColours);
        const QWidget* w = control(fresh, QString::fromUtf8(QTest::currentDataTag()));
        // Stops here for an unknown name, since the lines below dereference w.
        QVERIFY(w);
        // The window is recognised by its address and mapped to the empty string, so the rows do
        // not depend on the object name of the dialog itself.
        QCOMPARE(w->parentWidget() == &fresh ? QString() : w->parentWidget()->objectName(), host);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(captionOf(w), caption);
        QCOMPARE(colourOf(w), colour);
        QCOMPARE(checkedOf(w), checked);
        QCOMPARE(w->isEnabled(), enabled);
        // isHidden works on a dialog that has not been shown; isVisible would be false for every
        // control in it.
        QCOMPARE(w->isHidden(), hidden);
    }

    void controlArraysFollowTheDesignedIndices()
    {
        // There is no sound 2; its places stay empty in both arrays.
        QVERIFY(!dlg->soundEdits[2] && !dlg->soundPickButtons[2]);
        QVERIFY(!control(*dlg, "txtSelectSound(2)"));
        // Index 2 is left out because both arrays hold null there and the loop dereferences each
        // entry.
        for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
            QCOMPARE(dlg->soundEdits[i]->objectName(), QStringLiteral("txtSelectSound(%1)").arg(i));
            QCOMPARE(dlg->soundPickButtons[i]->objectName(), QStringLiteral("cmdSelectSound(%1)").arg(i));
        }
        // The caption arrays have gaps as well, so code that walks them must test for null first.
        QVERIFY(!dlg->soundCaptions[6] && !dlg->soundCaptions[8] && dlg->soundCaptions[11]);
        QVERIFY(!dlg->ticketLabelCaptions[0] && dlg->ticketLabelCaptions[5]);
        // Every control has a name of its own.
        QSet<QString> names;
        for (const QWidget* w : dlg->findChildren<QWidget*>()) {
            // Unnamed helpers and the widgets Qt makes for itself, with names starting "qt_", may
            // repeat and are skipped. For the rest a repeated name would matter, because control()
            // returns a single match and the other control could not be reached.
            if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_")) continue;
            QVERIFY2(!names.contains(w->objectName()), qPrintable(w->objectName()));
            names.insert(w->objectName());
        }
    }

    // Each row pairs a caption, by its object name, with the lists that sit in its gaps.
    void gappedCaptionsKeepClearOfTheirLists_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("Check3(0)") << QStringList{"Combo4(0)"};
        QTest::newRow("Check3(1)") << QStringList{"Combo4(1)"};
        QTest::newRow("Check3(2)") << QStringList{"Combo4(2)"};
        QTest::newRow("Check3(3)") << QStringList{"Combo4(4)", "Combo4(3)"};
        QTest::newRow("Label1(2)") << QStringList{"Combo1"};
    }
    void gappedCaptionsKeepClearOfTheirLists()
    {
        QFETCH(QStringList, lists);
        const QWidget* w = control(*dlg, QString::fromUtf8(QTest::currentDataTag()));
        const auto pieces = piecesOf(w);
        QVERIFY(!pieces.empty());
        QString shown;
        // Starting at -1 lets the first piece begin at the very left edge, x 0.
        int lastRight = -1;
        for (const caption::Piece& piece : pieces) {
            shown += piece.text;
            const QRect ink = inkOf(piece, w->font());
            QVERIFY2(w->rect().contains(ink), qPrintable(piece.text));
            for (const QString& name : lists) {
                // The list's geometry is in its parent's coordinates and the ink is in the
                // caption's own, so the caption's position is subtracted. This holds because both
                // have the same parent. A list at (200, 29) and a caption at (19, 29) give (181,
                // 0).
                const QRect list = control(*dlg, name)->geometry().translated(-w->pos());
                QVERIFY2(!ink.intersects(list), qPrintable(piece.text + " under " + name));
            }
            // A one-line caption reads left to right.
            if (qobject_cast<const QCheckBox*>(w)) {
                // Wrapped labels are left out of this check, as their later lines start again at
                // the left.
                QVERIFY(ink.left() > lastRight);
                lastRight = ink.right();
            }
        }
        // The joined pieces must give back the caption apart from blanks, so text cannot be
        // dropped to make room for a list.
        QCOMPARE(withoutBlanks(shown), withoutBlanks(captionOf(w)));
    }

    // Every caption as laid out shows all its text inside its control.
    void captionsFitTheirControls()
    {
        // Counts the captions really examined, so that the loop cannot pass by finding none.
        int checked = 0;
        for (const QWidget* w : dlg->findChildren<QWidget*>()) {
            if (!qobject_cast<const CaptionLabel*>(w) && !qobject_cast<const WrapCheckBox*>(w) &&
                !qobject_cast<const WrapOptionButton*>(w))
                continue;
            const auto pieces = piecesOf(w);
            QString shown;
            for (const caption::Piece& piece : pieces) {
                shown += piece.text;
                QVERIFY2(w->rect().contains(inkOf(piece, w->font())),
                         qPrintable(w->objectName() + ": " + piece.text));
            }
            // Catches text that was cut: ink lying inside the control proves nothing about
            // characters that were left out of the pieces.
            QCOMPARE(withoutBlanks(shown), withoutBlanks(captionOf(w)));
            ++checked;
        }
        QVERIFY(checked > 60);
    }

    void loadStep()
    {
        // The first four lists count from 1, so item i reads i + 1: index 0 is "1" and index 39 is
        // "40". The fifth list is longer and is checked with the step-sound column below.
        for (int i = 0; i <= 3; ++i) {
            const QComboBox& slot = *dlg->infoDigitLists[i];
            QCOMPARE(slot.count(), 40);
            QCOMPARE(slot.itemText(0), QStringLiteral("1"));
            QCOMPARE(slot.itemText(39), QStringLiteral("40"));
            QCOMPARE(slot.currentIndex(), 0);
        }
        // These two lists offer 150 entries, again one above the index: item 149 reads "150".
        for (const QComboBox* column : {dlg->stepSoundColumnList, dlg->infoDigitLists[4]}) {
            QCOMPARE(column->count(), 150);
            QCOMPARE(column->itemText(149), QStringLiteral("150"));
            QCOMPARE(column->currentIndex(), 0);
        }
        const QStringList schemes = {
            "1,2,3... 40 （既定の表示）", "0,1,2... 39",           "「なし」、1,2... 39",
            "「なし」、2,3... 40",        "「無券」、1,2... 39",   "「無券」、2,3... 40",
            "「券なし」、1,2... 39",      "「券なし」、2,3... 40", "「券無し」、1,2... 39",
            "「券無し」、2,3... 40",      "(無地)、1,2... 39",     "(無地)、2,3... 40",
        };
        // The count is compared first, so a list with extra entries fails even though the loop
        // would match its first twelve.
        QCOMPARE(dlg->numberingList->count(), schemes.size());
        for (int i = 0; i < schemes.size(); ++i)
            QCOMPARE(dlg->numberingList->itemText(i), schemes[i]);
        QCOMPARE(dlg->numberingList->currentIndex(), 0);
        // The stop-name lists keep their design items without a selection.
        QCOMPARE(dlg->stopNameFontList->count(), 5);
        QCOMPARE(dlg->prefixFontList->count(), 4);
        QCOMPARE(dlg->prefixModeList->count(), 3);
        QCOMPARE(dlg->stopNameFontList->itemText(4), QStringLiteral("英数字はゴシック、それ以外は明朝"));
        QCOMPARE(dlg->prefixModeList->itemText(1), QStringLiteral("「次は」を表示（「は」が小さい）"));
        // Index -1 is how a combo box says that nothing is selected, although the list has items.
        for (const QComboBox* none : {dlg->stopNameFontList, dlg->prefixFontList, dlg->prefixModeList})
            QCOMPARE(none->currentIndex(), -1);
        // QCOMPARE wants both sides to have the same type, hence the cast of the literal.
        QCOMPARE(dlg->digitPreview->digitSize(), int16_t(0));
        QCOMPARE(dlg->digitPreview->value().toString(), QStringLiteral("123"));
        QCOMPARE(dlg->digitPreview->size(), QSize(52, 20));
    }

    void fixedDateIsTheDayOfCreation()
    {
        // The day is read before and after the store is made, so the test still holds if midnight
        // falls in between: either day is then accepted.
        const QDate before = QDate::currentDate();
        // A store of its own is used because the one from init() was made before the first reading
        // of the date.
        OptionsStore created(Options::firstStart(QDate::currentDate()));
        const QDate after = QDate::currentDate();
        OptionsDialog fresh(created, customColours);
        fresh.show();
        const QString shown = fresh.fixedDateLabel->text();
        QVERIFY2(shown == before.toString("yyyy/MM/dd") || shown == after.toString("yyyy/MM/dd"),
                 qPrintable(shown));
        // Ten characters are four for the year, two each for month and day, and two slashes, so
        // single-digit months and days must be padded with a zero.
        QCOMPARE(shown.size(), 10);
    }

    void pageButtonsBringTheirPageToTheFront_data()
    {
        QTest::addColumn<int>("page");
        for (int i : {1, 2, 3, 4, 5, 6, 0})
            QTest::addRow("Option1(%d)", i) << i;
    }
    void pageButtonsBringTheirPageToTheFront()
    {
        QFETCH(int, page);
        // Start away from the page under test so each click changes something.
        QTest::mouseClick(dlg->pageButtons[(page + 3) % 7], Qt::LeftButton);
        // The page left behind is never the page under test, since adding 3 modulo 7 cannot give
        // the same number: page 5 is reached from page 1, and page 0 from page 3.
        QTest::mouseClick(dlg->pageButtons[page], Qt::LeftButton);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(dlg->pageButtons[i]->isChecked(), i == page);
            QCOMPARE(dlg->pages[i]->isHidden(), i != page);
        }
        // What a user sees at the middle of the page area belongs to that page.
        const QWidget* seen = dlg->childAt(dlg->pages[page]->geometry().center());
        // childAt gives the innermost control at the point, which may be a frame or label within
        // the page, so a descendant is accepted as well as the page itself.
        QVERIFY(seen && (seen == dlg->pages[page] || dlg->pages[page]->isAncestorOf(seen)));
    }

    void soundSubPages()
    {
        QTest::mouseClick(dlg->pageButtons[4], Qt::LeftButton);
        // The sounds page opens on sub-page 1, which is why the first click below goes to sub-page
        // 0.
        QVERIFY(!dlg->soundPages[1]->isHidden() && dlg->soundPages[0]->isHidden());
        QTest::mouseClick(dlg->soundPageButtons[0], Qt::LeftButton);
        QVERIFY(dlg->soundPageButtons[0]->isChecked() && !dlg->soundPageButtons[1]->isChecked());
        QVERIFY(!dlg->soundPages[0]->isHidden() && dlg->soundPages[1]->isHidden());
        // isVisible is asked here because it takes the enclosing sub-page into account; an edit is
        // not hidden itself when its frame is.
        QVERIFY(dlg->soundEdits[4]->isVisible() && !dlg->soundEdits[8]->isVisible());
        // The sub-page stays as left when the user goes to another page and back.
        QTest::mouseClick(dlg->pageButtons[0], Qt::LeftButton);
        QTest::mouseClick(dlg->pageButtons[4], Qt::LeftButton);
        QVERIFY(!dlg->soundPages[0]->isHidden() && dlg->soundPages[1]->isHidden());
        QTest::mouseClick(dlg->soundPageButtons[1], Qt::LeftButton);
        QVERIFY(!dlg->soundPages[1]->isHidden() && dlg->soundPages[0]->isHidden());
    }

    // Both by the user's click and by setting the state, as the settings load does.
    void check1GovernsTheTicketNumberFrame_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("setChecked") << false;
    }
    void check1GovernsTheTicketNumberFrame()
    {
        QFETCH(bool, byClick);
        // The box lies on page 1, which has to be in front before a mouse click can reach it.
        QTest::mouseClick(dlg->pageButtons[1], Qt::LeftButton);
        // A click toggles and cannot be told which state to reach, so in click mode the calls must
        // alternate, starting from the checked state the dialog opens with. The comparison at the
        // end shows if they got out of step.
        const auto set = [&](bool on) {
            if (byClick)
                QTest::mouseClick(dlg->ticketLabelsBox, Qt::LeftButton);
            else
                dlg->ticketLabelsBox->setChecked(on);
            QCOMPARE(dlg->ticketLabelsBox->isChecked(), on);
        };
        set(false);
        QVERIFY(!dlg->ticketLabelsFrame->isEnabled());
        QVERIFY(!dlg->numberingList->isEnabled() && !dlg->leadingZeroBox->isEnabled() &&
                !dlg->labelColourButtons[1]->isEnabled());
        // The box is outside the frame it governs; inside, it would be disabled too and could not
        // be switched back on.
        QVERIFY(dlg->ticketLabelsBox->isEnabled());
        set(true);
        QVERIFY(dlg->ticketLabelsFrame->isEnabled() && dlg->numberingList->isEnabled() &&
                dlg->labelColourButtons[1]->isEnabled());
        // Setting the same state again changes nothing.
        dlg->ticketLabelsBox->setChecked(true);
        QVERIFY(dlg->ticketLabelsFrame->isEnabled());
    }

    void check3GovernsItsLists_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("governed");
        QTest::addColumn<bool>("byClick");
        QTest::newRow("stop position") << 0 << QStringList{"Combo4(0)", "Check3(4)"} << true;
        QTest::newRow("ticket number") << 1 << QStringList{"Combo4(1)"} << true;
        QTest::newRow("route number") << 2 << QStringList{"Combo4(2)"} << false;
        // The names follow the order of kDigitDependents, as enabledOf returns them in that order.
        QTest::newRow("data column") << 3 << QStringList{"Combo4(3)", "Combo4(4)"} << true;
        // This box governs nothing. It is set by state because it is itself disabled while the
        // stop position box is off, and a disabled box ignores clicks.
        QTest::newRow("count from 0") << 4 << QStringList{} << false;
    }
    void check3GovernsItsLists()
    {
        QFETCH(int, box);
        QFETCH(QStringList, governed);
        QFETCH(bool, byClick);
        QTest::mouseClick(dlg->pageButtons[2], Qt::LeftButton);
        QCheckBox* b = dlg->infoDigitBoxes[box];
        const auto toggle = [&](bool on) {
            // The click is placed 8 pixels from the left edge at half height; without a position
            // QTest would click the centre.
            if (byClick)
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
            else
                b->setChecked(on);
            QCOMPARE(b->isChecked(), on);
        };
        toggle(true);
        // Asking about all six dependents shows both that the box enables its own and that it
        // leaves those of the other boxes disabled.
        QCOMPARE(enabledOf(*dlg, kDigitDependents), governed);
        toggle(false);
        QCOMPARE(enabledOf(*dlg, kDigitDependents), QStringList());
    }

    void option3ShowsThePictureFrames()
    {
        QTest::mouseClick(dlg->pageButtons[1], Qt::LeftButton);
        QTest::mouseClick(dlg->pictureModeButtons[1], Qt::LeftButton);
        // Visible and enabled are checked together because the mode switches both, and a frame
        // left disabled would be shown but unusable.
        for (const QGroupBox* f : dlg->pictureFrames)
            QVERIFY(f->isVisible() && f->isEnabled());
        QTest::mouseClick(dlg->userPictureButtons[0], Qt::LeftButton);
        dlg->userPictureEdits[0]->setText(QStringLiteral("/pictures/off.bmp"));
        QVERIFY(dlg->userPictureButtons[0]->isChecked() && !dlg->builtInPictureButtons[0]->isChecked());
        // A choice inside the frames keeps them shown.
        QVERIFY(dlg->pictureFrames[0]->isVisible() && dlg->pictureModeButtons[1]->isChecked());

        // Going back to the built-in mode must hide the frames without resetting what was entered
        // in them.
        QTest::mouseClick(dlg->pictureModeButtons[0], Qt::LeftButton);
        for (const QGroupBox* f : dlg->pictureFrames)
            QVERIFY(f->isHidden() && !f->isEnabled());
        // Hidden, not forgotten.
        QVERIFY(dlg->userPictureButtons[0]->isChecked());
        QCOMPARE(dlg->userPictureEdits[0]->text(), QStringLiteral("/pictures/off.bmp"));

        // Selecting by state, as the settings load does.
        dlg->pictureModeButtons[1]->setChecked(true);
        // setChecked emits toggled but not clicked, so the frames must follow the button's state
        // and not the click alone.
        QVERIFY(!dlg->pictureFrames[2]->isHidden() && dlg->pictureFrames[2]->isEnabled());
    }

    void previewBoxShowsThePluginFrames()
    {
        QTest::mouseClick(dlg->pageButtons[5], Qt::LeftButton);
        QTest::mouseClick(dlg->ticketPreviewBox, Qt::LeftButton, {}, QPoint(8, 9));
        for (const QGroupBox* f : {dlg->pluginFrame, dlg->ticketDateFrame})
            QVERIFY(f->isVisible() && f->isEnabled());
        QVERIFY(dlg->pluginEdit->isEnabled() && dlg->fixedDatePickButton->isVisible());
        // Switched off by state this time, so both ways of changing the box are covered in one
        // test.
        dlg->ticketPreviewBox->setChecked(false);
        for (const QGroupBox* f : {dlg->pluginFrame, dlg->ticketDateFrame})
            QVERIFY(f->isHidden() && !f->isEnabled());
    }

    void colourButtonsShowTheirColour()
    {
        QTest::mouseClick(dlg->pageButtons[1], Qt::LeftButton);
        // Reads the pixel actually painted, not the stored value. The middle is taken from the
        // image's size and not the button's, so it stays the middle when the screen scales pixels.
        const auto centre = [](ColourButton* b) {
            const QImage img = b->grab().toImage();
            return toBgr(QColor(img.pixel(img.width() / 2, img.height() / 2)));
        };
        // Opened on the options in force.
        QCOMPARE(centre(dlg->labelColourButtons[0]), store->options().ticketLabels.colourByBacklight[0]);
        dlg->labelColourButtons[0]->setColour(0x123456);
        // The three bytes differ, so an exchange of red and blue would show up as 0x563412.
        QCOMPARE(centre(dlg->labelColourButtons[0]), 0x123456);
        // Still the setting while its frame is disabled.
        dlg->ticketLabelsBox->setChecked(false);
        QCOMPARE(centre(dlg->labelColourButtons[0]), 0x123456);
    }

    void noWayOutButOk()
    {
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QVERIFY(dlg->isVisible());
        // close() returns false when the dialog ignores the close event.
        QVERIFY(!dlg->close());
        QVERIFY(dlg->isVisible());
        // Enter in a text box presses no button.
        QList<std::shared_ptr<QSignalSpy>> spies;
        // Spies are attached to all buttons in the dialog before the key press, so a default
        // button set off by Enter would be counted. They are held by shared pointers because a
        // QSignalSpy cannot be copied into the list.
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
            spies << std::make_shared<QSignalSpy>(b, &QAbstractButton::clicked);
        dlg->folderEdits[0]->setFocus();
        QTest::keyClick(dlg->folderEdits[0], Qt::Key_Return);
        for (const auto& s : spies)
            QCOMPARE(s->count(), 0);
        QVERIFY(dlg->isVisible());
    }

    // The web server's line is kept in Q58.ini for the next start; an
    // address it cannot read is refused with a message and not kept.
    void webChoiceIsKeptBesideTheKeys()
    {
        // Must be in place before apply() is called with an unreadable address, since its list of
        // messages is what shows that the user was told.
        test::FakeModal modal;
        // The choice is kept on disk, outside what init() rebuilds, so it is remembered here and
        // written back at the end.
        const WebChoice before = loadWebChoice();
        dlg->showPage(6);
        QVERIFY(dlg->webChoiceRow->isVisible());
        dlg->webChoiceRow->enabledBox->setChecked(true);
        dlg->webChoiceRow->listenEdit->setText(QStringLiteral("0.0.0.0:9058"));
        QVERIFY(dlg->webChoiceRow->apply());
        // Loads again from storage instead of asking the row, which would only give back what was
        // just typed.
        QCOMPARE(loadWebChoice().enabled, true);
        QCOMPARE(loadWebChoice().listen, QStringLiteral("0.0.0.0:9058"));

        dlg->webChoiceRow->listenEdit->setText(QStringLiteral("example.org:80"));
        QVERIFY(!dlg->webChoiceRow->apply());
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(loadWebChoice().listen, QStringLiteral("0.0.0.0:9058"));
        // The refused text is still in the edit at this point; reload() replaces it with the
        // address last stored.
        dlg->webChoiceRow->reload();
        QCOMPARE(dlg->webChoiceRow->listenEdit->text(), QStringLiteral("0.0.0.0:9058"));
        QVERIFY(saveWebChoice(before));
        // Saves a picture of the dialog to the path in this environment variable, and does nothing
        // when it is unset or empty.
        if (!qEnvironmentVariableIsEmpty("Q58_SHOT")) dlg->grab().save(qEnvironmentVariable("Q58_SHOT"));
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestOptionsDialog)
#include "test_optionsdialog.moc"
