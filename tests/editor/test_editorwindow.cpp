// The route editor's window, offscreen: every edit undone and redone, the
// keys of a spreadsheet, the questions and pickers answered through the
// modal seam, files written whole, a timetable trip imported, the checks
// and the preview following the edits.
#include "EditorFiles.h"
#include "FakeModal.h"
#include "RouteRows.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/NameDelegate.h"
#include "editor/SheetView.h"
#include "editor/core/RouteFiles.h"
#include "gtfs/ZipFeed.h"
#include "gtfs/core/GtfsGeo.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <unistd.h>

using namespace q58;
using namespace q58::editor;
using q58::test::bytesOf;
using q58::test::contents;
using q58::test::FakeModal;
using q58::test::fourStops;
using q58::test::stop;
using q58::test::writeFile;

using Action = std::function<void(EditorWindow&, FakeModal&)>;
Q_DECLARE_METATYPE(Action)
using Keys = std::function<void(SheetView&)>;
Q_DECLARE_METATYPE(Keys)

namespace {

// Answers the next dialog as a file dialog that picked path.
std::function<int(QDialog&)> pickFile(const QString& path)
{
    // path is captured by value because the answer runs later, when the window opens its dialog.
    // The cast is to a reference, so a dialog of another kind throws instead of passing unnoticed.
    // The returned code stands for the result of running the dialog.
    return [path](QDialog& d) {
        auto& dialog = dynamic_cast<QFileDialog&>(d);
        dialog.selectFile(path);
        return int(QDialog::Accepted);
    };
}

// Types into the view as a person does: the first key opens the cell's
// editor, the rest go to it, Enter ends.
void typeInto(SheetView& view, const QString& text)
{
    // The first character goes as a Latin-1 key, so text must not be empty and must start with a
    // Latin-1 character.
    QTest::keyClick(&view, text[0].toLatin1());
    // focusWidget() is null unless a window of the application is active, so the caller shows and
    // activates the window and focuses the view first.
    QWidget* editor = QApplication::focusWidget();
    // If no editor opened, the remaining keys would go to the view itself, where they could act as
    // commands or start another edit.
    QVERIFY(editor && editor != &view);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the editor has seen the key.
    QCoreApplication::processEvents();
}

// Edits through the model, so it needs neither focus nor a shown window. A value the model refuses
// fails the test.
void setCell(SheetView& view, int row, int column, const QVariant& value)
{
    QVERIFY(view.model()->setData(view.model()->index(row, column), value, Qt::EditRole));
}

// Shown and active, so the window's shortcuts reach its views.
void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QString sampleFeed()
{
    return qEnvironmentVariable("Q58_SOURCE_DIR") + QStringLiteral("/samples/gtfs");
}

// Four stops, the last with a fare in cell 3 for Delete to clear.
Rows tabRoute()
{
    Rows rows = fourStops();
    rows[3].cells[2] = 90;
    return rows;
}

// Both corners are included. The current cell is set before the range because setCurrentIndex()
// changes the selection too; the other way round, the range would be lost.
void select(SheetView& view, int top, int left, int bottom, int right)
{
    view.setFocus();
    view.setCurrentIndex(view.model()->index(top, left));
    view.selectionModel()->select(
        QItemSelection(view.model()->index(top, left), view.model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

} // namespace

class TestEditorWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the rows afresh under the same default name each time, so what an earlier test or row
    // left in that file doesn't matter.
    QString route(const Rows& rows, const QString& name = QStringLiteral("12.hy3"))
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytesOf(rows));
        return path;
    }

private Q_SLOTS:
    // Each row pairs an edit with the rows it must leave, worked out by hand on a copy of
    // fourStops(). The edits run only in the test body, so nothing here touches a window or the
    // clipboard yet.
    void everyEditUndoesAndRedoes_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Rows>("after");

        Rows renamed = fourStops();
        renamed[2].stopName = QStringLiteral("市役所前");
        QTest::newRow("rename") << Action([](EditorWindow& w, FakeModal&) {
            setCell(w.stopsView(), 2, StopsModel::NameColumn, QStringLiteral("市役所前"));
        }) << renamed;
        // The digit is a full-width ９, as a Japanese input method types it, and must be stored as
        // the number 9.
        Rows renumbered = fourStops();
        renumbered[3].ticketNumber = 9;
        QTest::newRow("ticket number") << Action([](EditorWindow& w, FakeModal&) {
            setCell(w.stopsView(), 3, StopsModel::TicketColumn, QStringLiteral("９"));
        }) << renumbered;
        Rows fare = fourStops();
        fare[3].cells[1] = 150;
        QTest::newRow("fare cell") << Action([](EditorWindow& w, FakeModal&) {
            setCell(w.faresView(), 3, 1, 150);
        }) << fare;
        // The data view's column 0 is the cell after the frame's slots, so its index in cells is
        // kFrameSlots.
        Rows data = fourStops();
        data[0].cells[kFrameSlots] = 2; // cell 41
        QTest::newRow("data cell 41")
            << Action([](EditorWindow& w, FakeModal&) { setCell(w.dataView(), 0, 0, 2); }) << data;
        // Only one cell is selected, yet a 2 by 2 block is pasted: it spreads down and right from
        // there. The line break at the end must not count as a third row, as row 4 doesn't exist.
        Rows pasted = fourStops();
        pasted[2].cells[0] = 1;
        pasted[2].cells[1] = 2;
        pasted[3].cells[0] = 3;
        pasted[3].cells[1] = 4;
        QTest::newRow("paste a block") << Action([](EditorWindow& w, FakeModal&) {
            QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
            select(w.faresView(), 2, 0, 2, 0);
            w.faresView().pasteClipboard();
        }) << pasted;
        // The same paste with bare LF line ends and mixed columns: text goes to the name, the
        // number to the ticket, and both belong to one undo step.
        Rows names = fourStops();
        names[1].stopName = QStringLiteral("X");
        names[1].ticketNumber = 7;
        names[2].stopName = QStringLiteral("Y");
        names[2].ticketNumber = 8;
        QTest::newRow("paste names and numbers") << Action([](EditorWindow& w, FakeModal&) {
            QApplication::clipboard()->setText(QStringLiteral("X\t7\nY\t8\n"));
            select(w.stopsView(), 1, 0, 1, 0);
            w.stopsView().pasteClipboard();
        }) << names;
        // Clearing a fare stores 0.
        Rows cleared = fourStops();
        cleared[3].cells[0] = cleared[3].cells[1] = 0;
        QTest::newRow("clear with Delete") << Action([](EditorWindow& w, FakeModal&) {
            select(w.faresView(), 3, 0, 3, 1);
            QTest::keyClick(&w.faresView(), Qt::Key_Delete);
        }) << cleared;
        // The selection covers rows 0 to 3, but row 0 keeps its cell: the first stop has no fare
        // from ticket 1. Counting starts at row 1 with 180 and adds 20 a stop: 180, 200, 220.
        Rows filled = fourStops();
        filled[1].cells[0] = 180;
        filled[2].cells[0] = 200;
        filled[3].cells[0] = 220;
        QTest::newRow("fill by stops") << Action([](EditorWindow& w, FakeModal& m) {
            // Queued before fillSelection(), which runs the dialog and reads the choice inside the
            // one call.
            m.execAnswers.push_back([](QDialog& d) {
                dynamic_cast<FillDialog&>(d).setChoice(true, 0, 180, 20);
                return int(QDialog::Accepted);
            });
            select(w.faresView(), 0, 0, 3, 0);
            w.fillSelection();
        }) << filled;
        Rows added = fourStops();
        added.push_back(stop(QString(), 5));
        QTest::newRow("add a stop") << Action([](EditorWindow& w, FakeModal&) { w.addStop(); }) << added;
        // The new stop goes before the selected one and gets ticket 2. The stops after it keep
        // their own numbers.
        Rows inserted = fourStops();
        inserted.insert(inserted.begin() + 1, stop(QString(), 2));
        QTest::newRow("insert a stop") << Action([](EditorWindow& w, FakeModal&) {
            select(w.stopsView(), 1, 0, 1, 0);
            w.insertStop();
        }) << inserted;
        // The selection covers two columns of rows 1 and 2, four cells in all, yet each stop must
        // be deleted just once.
        Rows deleted = fourStops();
        deleted.erase(deleted.begin() + 1, deleted.begin() + 3);
        QTest::newRow("delete two stops") << Action([](EditorWindow& w, FakeModal&) {
            select(w.stopsView(), 1, 0, 2, 1);
            w.deleteStops();
        }) << deleted;
        // The whole stop moves, with its ticket number and fares; nothing is renumbered.
        Rows moved = fourStops();
        std::swap(moved[2], moved[3]);
        QTest::newRow("move down") << Action([](EditorWindow& w, FakeModal&) {
            select(w.stopsView(), 2, 0, 2, 0);
            w.moveStop(1);
        }) << moved;
        // The import replaces all four stops in one undo step. The file starts with a UTF-8 byte
        // order mark, which must not become part of the first column's name. In the literal the
        // escape ends at \xBF only because r is no hex digit; a header starting with a to f would
        // be swallowed by it.
        Rows imported{stop("P", 1), stop("Q", 2, {170})};
        QTest::newRow("import CSV") << Action([this](EditorWindow& w, FakeModal&) {
            const QString csv = m_dir.filePath(QStringLiteral("in.csv"));
            writeFile(csv, "\xEF\xBB\xBFrow,stop_name,ticket_number,cell1\r\n1,P,1\r\n2,Q,2,170\r\n");
            QVERIFY(w.importCsv(csv));
        }) << imported;
    }
    void everyEditUndoesAndRedoes()
    {
        QFETCH(Action, action);
        QFETCH(Rows, after);
        // Declared before the window, so it outlives it and is still there while the window is
        // destroyed.
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        // [*] is Qt's placeholder for the modified mark; windowTitle() returns it as set, whether
        // or not the mark shows.
        QCOMPARE(window.windowTitle(), QStringLiteral("12.hy3[*] - 運賃データ編集"));
        QVERIFY(!window.isWindowModified());

        action(window, modal);
        // An edit that was refused or raised a question would leave a message here.
        QCOMPARE(modal.messages.size(), 0);
        QCOMPARE(window.store().rows(), after);
        QVERIFY(window.isWindowModified());
        QCOMPARE(window.store().undoStack().count(), 1); // one step, however many cells

        // Undoing the only step leads back to the state of the opened file, so the modified mark
        // must go out as well.
        window.store().undoStack().undo();
        QCOMPARE(window.store().rows(), fourStops());
        QVERIFY(!window.isWindowModified());
        window.store().undoStack().redo();
        QCOMPARE(window.store().rows(), after);
    }

    void renumbersTicketsInOneStep()
    {
        FakeModal modal;
        EditorWindow window;
        Rows muddled = fourStops();
        // Row 2 is left alone. Two stops share ticket 5 and the last has 2, so the numbers are
        // both doubled and out of order.
        for (const auto& [row, ticket] : std::vector<std::pair<int, int16_t>>{{0, 5}, {1, 5}, {3, 2}})
            muddled[size_t(row)].ticketNumber = ticket;
        QVERIFY(window.openFile(route(muddled)));
        window.renumberTickets();
        QCOMPARE(window.store().rows(), fourStops());
        QCOMPARE(window.store().undoStack().count(), 1);
        window.store().undoStack().undo();
        QCOMPARE(window.store().rows(), muddled);
        window.store().undoStack().redo();
        window.renumberTickets(); // already in order: nothing to undo
        QCOMPARE(window.store().undoStack().count(), 1);
    }

    void keysMoveLikeASpreadsheet()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        showActive(window);
        SheetView& fares = window.faresView();
        fares.setFocus();
        fares.setCurrentIndex(fares.model()->index(1, 0));
        // Typing replaces the cell; Enter commits and goes down.
        typeInto(fares, QStringLiteral("250"));
        QCOMPARE(window.store().rows()[1].cells[0], int16_t(250));
        QCOMPARE(fares.currentIndex().row(), 2);
        // Tab goes right, Enter without an edit goes down.
        QTest::keyClick(&fares, Qt::Key_Tab);
        QCOMPARE(fares.currentIndex().column(), 1);
        QTest::keyClick(&fares, Qt::Key_Return);
        QCOMPARE(fares.currentIndex().row(), 3);
        QTest::keyClick(&fares, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(fares.currentIndex(), fares.model()->index(0, 0));
        // A word is no fare: refused, and said so.
        fares.setCurrentIndex(fares.model()->index(3, 0));
        typeInto(fares, QStringLiteral("abc"));
        QCOMPARE(window.store().rows()[3].cells[0], int16_t(120));
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, QStringLiteral("値は -32768～32767 の整数です"));
        // A name typed in the stops list.
        window.stopsView().setFocus();
        window.stopsView().setCurrentIndex(window.stopsView().model()->index(0, StopsModel::NameColumn));
        typeInto(window.stopsView(), QStringLiteral("AB"));
        QCOMPARE(window.store().rows()[0].stopName, QStringLiteral("AB"));
        QCOMPARE(window.stopsView().currentIndex().row(), 1);
        // Undo and redo from the keyboard.
        QTest::keyClick(&window.stopsView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.store().rows()[0].stopName, QStringLiteral("A"));
        QTest::keyClick(&window.stopsView(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(window.store().rows()[0].stopName, QStringLiteral("AB"));
    }

    // After a typed value and Tab (or Shift+Tab) the next cell is selected,
    // not opened: what follows works on cells.
    void tabLeavesTheNextCellSelected_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QPoint>("current"); // column, row
        QTest::addColumn<Rows>("after");

        Rows typed = tabRoute();
        typed[3].cells[1] = 250;
        const auto none = Keys([](SheetView&) {});
        QTest::newRow("Tab goes right") << int(Qt::Key_Tab) << none << QPoint(2, 3) << typed;
        QTest::newRow("Shift+Tab goes left") << int(Qt::Key_Backtab) << none << QPoint(0, 3) << typed;
        QTest::newRow("undo undoes the typed value") << int(Qt::Key_Tab) << Keys([](SheetView& v) {
            QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
        }) << QPoint(2, 3) << tabRoute();
        QTest::newRow("arrows move the cell")
            << int(Qt::Key_Tab) << Keys([](SheetView& v) { QTest::keyClick(&v, Qt::Key_Up); }) << QPoint(2, 2)
            << typed;
        Rows cleared = typed;
        cleared[3].cells[2] = 0;
        QTest::newRow("Delete clears the cell")
            << int(Qt::Key_Tab) << Keys([](SheetView& v) { QTest::keyClick(&v, Qt::Key_Delete); })
            << QPoint(2, 3) << cleared;
        Rows pasted = typed;
        pasted[2].cells[2] = 7;
        pasted[2].cells[3] = 8;
        QTest::newRow("a pasted block goes into cells") << int(Qt::Key_Tab) << Keys([](SheetView& v) {
            QTest::keyClick(&v, Qt::Key_Up);
            QApplication::clipboard()->setText(QStringLiteral("7\t8\n"));
            QTest::keyClick(&v, Qt::Key_V, Qt::ControlModifier);
        }) << QPoint(2, 2) << pasted;
    }
    void tabLeavesTheNextCellSelected()
    {
        QFETCH(int, tab);
        QFETCH(Keys, keys);
        QFETCH(QPoint, current);
        QFETCH(Rows, after);
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(tabRoute())));
        showActive(window);
        SheetView& fares = window.faresView();
        fares.setFocus();
        fares.setCurrentIndex(fares.model()->index(3, 1));
        QTest::keyClick(&fares, '2');
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &fares);
        QTest::keyClicks(editor, QStringLiteral("50"));
        QTest::keyClick(editor, Qt::Key(tab), tab == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        QVERIFY(!fares.editing());
        QCOMPARE(QApplication::focusWidget(), &fares);
        keys(fares);
        QCoreApplication::processEvents();
        QVERIFY(!fares.editing());
        QCOMPARE(fares.currentIndex(), fares.model()->index(current.y(), current.x()));
        QCOMPARE(fares.selectedCells(), QModelIndexList{fares.currentIndex()});
        QCOMPARE(modal.messages.size(), 0);
        QCOMPARE(window.store().rows(), after);
    }

    void keepsSpreadsheetHabits()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        showActive(window);
        SheetView& fares = window.faresView();
        SheetView& stops = window.stopsView();

        // The stops list follows the grid's row; the keys stay with the grid.
        fares.setFocus();
        fares.setCurrentIndex(fares.model()->index(2, 1));
        QCOMPARE(stops.currentIndex().row(), 2);
        QCOMPARE(stops.selectedCells(), QModelIndexList{stops.currentIndex()});
        QCOMPARE(QApplication::focusWidget(), &fares);
        QCOMPARE(window.shownRow(), 2);

        // Ctrl+X copies the block and clears it, one step to undo.
        select(fares, 3, 0, 3, 1);
        QTest::keyClick(&fares, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("120\t110\n"));
        QCOMPARE(window.store().rows()[3].cells[0], int16_t(0));
        QCOMPARE(window.store().rows()[3].cells[1], int16_t(0));
        QCOMPARE(window.store().undoStack().count(), 1);
        window.store().undoStack().undo();
        QCOMPARE(window.store().rows(), fourStops());

        // The right button selects the cell under it and offers the edits.
        const QModelIndex under = fares.model()->index(2, 0);
        Q_EMIT fares.customContextMenuRequested(fares.visualRect(under).center());
        QMenu& menu = window.cellMenu();
        QVERIFY(menu.isVisible());
        QCOMPARE(fares.currentIndex(), under);
        QStringList entries;
        for (const QAction* a : menu.actions())
            entries.append(a->text());
        QCOMPARE(entries, (QStringList{"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "消去 (Delete)(&L)",
                                       "塗りつぶし(&F)...", "", "前に挿入(&I)", "削除(&D)"}));
        menu.actions()[1]->trigger();
        menu.hide();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("110\n"));
        // Inside a selection it keeps the selection.
        select(fares, 1, 0, 3, 0);
        Q_EMIT fares.customContextMenuRequested(fares.visualRect(fares.model()->index(2, 0)).center());
        QCOMPARE(fares.selectedCells().size(), 3);
        menu.actions()[3]->trigger(); // clear
        menu.hide();
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(window.store().rows()[size_t(r)].cells[0], int16_t(0));
        window.store().undoStack().undo();

        // F2 puts the cursor after the text, nothing selected.
        fares.setCurrentIndex(fares.model()->index(3, 0));
        QTest::keyClick(&fares, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("120"));
        QCOMPARE(line->cursorPosition(), 3);
        QVERIFY(!line->hasSelectedText());
        QTest::keyClicks(line, QStringLiteral("5"));
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(window.store().rows()[3].cells[0], int16_t(1205));
        QCOMPARE(modal.messages.size(), 0);
    }

    // A save the folder refuses says it is the folder.
    void saysWhenTheFolderRefuses_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        // No one, not even root, makes files in the kernel's own folder.
        QTest::newRow("read-only folder")
            << QStringLiteral("/sys")
            << QStringLiteral("フォルダー /sys は読み取り専用で、ファイルを作れません");
        const QString missing = m_dir.filePath(QStringLiteral("gone/away"));
        QTest::newRow("missing folder")
            << missing << QStringLiteral("フォルダー %1 がありません").arg(missing);
        if (geteuid() != 0) {
            const QString locked = m_dir.filePath(QStringLiteral("locked"));
            QDir().mkpath(locked);
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            QTest::newRow("folder without write permission")
                << locked
                << QStringLiteral("フォルダー %1 は読み取り専用で、ファイルを作れません").arg(locked);
        }
    }
    void saysWhenTheFolderRefuses()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        setCell(window.faresView(), 3, 0, 999);
        QVERIFY(!window.saveTo(folder + QStringLiteral("/12.hy3")));
        QVERIFY(!window.exportCsv(folder + QStringLiteral("/12.csv")));
        QCOMPARE(modal.messages.size(), 2);
        for (const auto& m : modal.messages) {
            QVERIFY2(m.text.startsWith(QStringLiteral("ファイルに書き込めません")), qPrintable(m.text));
            QVERIFY2(m.text.endsWith(QLatin1Char('\n') + reason), qPrintable(m.text));
        }
        QVERIFY(window.isWindowModified());
    }

    // A paste running past the sheet pastes what fits and says what it left
    // out; what it left out is never held.
    void pastesWhatFitsAndSaysWhatNot_data()
    {
        QTest::addColumn<int>("sheet"); // 0 stops, 1 fares, 2 data
        QTest::addColumn<QPoint>("at"); // column, row
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("after");
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("シートの外にはみ出した分は貼り付けていません: ");

        Rows down = fourStops();
        down[2].cells[0] = 1;
        down[3].cells[0] = 2;
        QTest::newRow("lines below the last stop")
            << 1 << QPoint(0, 2) << QStringLiteral("1\n2\n3\n4\n") << down
            << prefix + QStringLiteral("4 行目 (最後の行) より下の 2 行");
        Rows right = fourStops();
        right[0].cells[38] = 5;
        right[0].cells[39] = 6;
        QTest::newRow("values right of ticket 40")
            << 1 << QPoint(38, 0) << QStringLiteral("5\t6\t7\t8") << right
            << prefix + QStringLiteral("列「40」(右端) より右の 2 個の値");
        Rows both = fourStops();
        both[3].cells[148] = 1;
        both[3].cells[149] = 2;
        QTest::newRow("both, in the data columns")
            << 2 << QPoint(108, 3) << QStringLiteral("1\t2\t3\n4\t5\t6\n") << both
            << prefix + QStringLiteral("4 行目 (最後の行) より下の 1 行、列「150」(右端) より右の 1 個の値");
        Rows names = fourStops();
        names[3].stopName = QStringLiteral("X");
        names[3].ticketNumber = 7;
        QTest::newRow("the stops list")
            << 0 << QPoint(0, 3) << QStringLiteral("X\t7\t9\nY\t8\n") << names
            << prefix + QStringLiteral(
                            "4 行目 (最後の行) より下の 1 行、列「整理券番号」(右端) より右の 1 個の値");
        // 20,000 lines of 150 values onto four stops of 40 tickets.
        QStringList line(150, QStringLiteral("1"));
        const QString huge = QString(line.join(QLatin1Char('\t')) + QLatin1Char('\n')).repeated(20000);
        Rows full = fourStops();
        for (FareRecord& r : full)
            std::fill(r.cells.begin(), r.cells.begin() + 40, int16_t(1));
        QTest::newRow("a huge block") << 1 << QPoint(0, 0) << huge << full
                                      << prefix + QStringLiteral("4 行目 (最後の行) より下の 19996 行、"
                                                                 "列「40」(右端) より右の 440 個の値");
    }
    void pastesWhatFitsAndSaysWhatNot()
    {
        QFETCH(int, sheet);
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(Rows, after);
        QFETCH(QString, message);
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        SheetView& view = sheet == 0   ? window.stopsView()
                          : sheet == 1 ? window.faresView()
                                       : window.dataView();
        QApplication::clipboard()->setText(text);
        select(view, at.y(), at.x(), at.y(), at.x());
        view.pasteClipboard();
        QCOMPARE(window.store().rows(), after);
        QCOMPARE(window.store().undoStack().count(), 1);
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, message);
    }

    // The character refused while typing a name is named, with its row, in
    // the status bar, and stays there while the typing goes on.
    void namesTheRefusedCharacter()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        showActive(window);
        SheetView& stops = window.stopsView();
        stops.setFocus();
        stops.setCurrentIndex(stops.model()->index(2, StopsModel::NameColumn));
        QTest::keyClick(&stops, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QApplication::clipboard()->setText(QStringLiteral("前🚌"));
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("C"));
        const QString told = QStringLiteral(
            "3 行目の停留所名の 3 文字目「🚌」(U+1F68C) は Shift-JIS で書けません。入力できません");
        QCOMPARE(window.statusBar()->currentMessage(), told);
        QTest::keyClicks(line, QStringLiteral("x"));
        QCOMPARE(line->text(), QStringLiteral("Cx"));
        QCOMPARE(window.statusBar()->currentMessage(), told);
        // A name past the file's limit, pasted whole, is refused with it.
        QApplication::clipboard()->setText(QString(100000, QLatin1Char('a')));
        line->paste();
        QCOMPARE(line->text(), QStringLiteral("Cx"));
        QCOMPARE(
            window.statusBar()->currentMessage(),
            QStringLiteral(
                "3 行目の停留所名は Shift-JIS で 100002 バイトあり、65535 バイトまでです。入力できません"));
        QCOMPARE(modal.messages.size(), 0);
    }

    // Names as long as a file holds are shown cut short, so the grid keeps
    // its cells in view, and kept whole for editing and copying.
    void hugeNamesAreShownCutShort()
    {
        FakeModal modal;
        EditorWindow window;
        Rows rows;
        for (int r = 0; r < kFareTableRows; ++r)
            rows.push_back(stop(QString(kMostNameBytes, QLatin1Char('a' + r % 26)), int16_t(r + 1)));
        QVERIFY(window.openFile(route(rows, QStringLiteral("huge.hy3"))));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        (void)window.grab(); // every part painted once
        SheetView& fares = window.faresView();
        QVERIFY2(fares.verticalHeader()->width() < 200,
                 qPrintable(QString::number(fares.verticalHeader()->width())));
        QCOMPARE(fares.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3 cccccccccccc…"));
        const QModelIndex name = window.stopsView().model()->index(2, StopsModel::NameColumn);
        QCOMPARE(name.data(Qt::DisplayRole).toString(), QString(100, QLatin1Char('c')) + QStringLiteral("…"));
        QCOMPARE(name.data(Qt::EditRole).toString().size(), kMostNameBytes);
        QCoreApplication::processEvents();
        const QStringList lines = window.findingTexts();
        for (const QString& line : lines)
            QVERIFY(line.size() < 100);
        QCOMPARE(
            window.verdictText(),
            QStringLiteral("区間 1 (全 301 停留所): %1… から始まります").arg(QString(40, QLatin1Char('a'))));
        QVERIFY(lines.contains(QStringLiteral("3 番目 %1…: パネルに収まらず、スクロールします")
                                   .arg(QString(40, QLatin1Char('c')))));
        QCOMPARE(modal.messages.size(), 0);
    }

    // Undo keeps the newest steps, not every one.
    void undoKeepsTheNewestSteps()
    {
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        for (int i = 1; i <= kUndoSteps + 50; ++i)
            setCell(window.faresView(), 3, 0, i);
        QUndoStack& undo = window.store().undoStack();
        QCOMPARE(undo.count(), kUndoSteps);
        while (undo.canUndo())
            undo.undo();
        QCOMPARE(window.store().rows()[3].cells[0], int16_t(50));
        QVERIFY(window.isWindowModified()); // the saved state has gone by
    }

    // A file far larger than a route is refused before it is read.
    void refusesHugeFilesUnread()
    {
        FakeModal modal;
        EditorWindow window;
        for (const QString& name : {QStringLiteral("huge.hy3"), QStringLiteral("huge.csv")}) {
            const QString path = m_dir.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(bytesOf(fourStops())) > 0);
            QVERIFY(file.resize(3LL << 30)); // sparse: nothing on disk
            file.close();
            QVERIFY(name.endsWith(QLatin1String(".csv")) ? !window.importCsv(path) : !window.openFile(path));
            QFile::remove(path);
        }
        QCOMPARE(modal.messages.size(), 2);
        for (const auto& m : modal.messages)
            QVERIFY2(m.text.endsWith(QStringLiteral(" (3221225472 バイト、開けるのは 67108864 バイトまで)")),
                     qPrintable(m.text));
        QCOMPARE(window.store().rows().size(), size_t(1));
    }

    void namesRefusedOrHintedWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("hint");
        QTest::newRow("fits") << QStringLiteral("本町") << int(QValidator::Acceptable) << QString();
        QTest::newRow("scrolls: only a hint")
            << QStringLiteral("中央駅バスターミナル") << int(QValidator::Acceptable)
            << QStringLiteral("パネルに収まらず、スクロールします");
        QTest::newRow("no Shift-JIS form: refused, naming it")
            << QStringLiteral("駅🚌") << int(QValidator::Invalid)
            << QStringLiteral(
                   "1 行目の停留所名の 2 文字目「🚌」(U+1F68C) は Shift-JIS で書けません。入力できません");
        QTest::newRow("longer than a file holds: refused, with the limit")
            << QString(kMostNameBytes + 1, QLatin1Char('a')) << int(QValidator::Invalid)
            << QStringLiteral(
                   "1 行目の停留所名は Shift-JIS で 65536 バイトあり、65535 バイトまでです。入力できません");
    }
    void namesRefusedOrHintedWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, hint);
        NameDelegate delegate;
        QStringList hints;
        connect(&delegate, &NameDelegate::hinted, this, [&](const QString& h) { hints.append(h); });
        QWidget parent;
        std::unique_ptr<QWidget> editor(
            delegate.createEditor(&parent, QStyleOptionViewItem(), QModelIndex()));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(line);
        QString text = typed;
        int pos = int(text.size());
        QCOMPARE(int(line->validator()->validate(text, pos)), state);
        if (state == QValidator::Acceptable) line->setText(typed);
        QCOMPARE(hints.value(hints.size() - 1), hint);
        QCOMPARE(line->toolTip(), state == QValidator::Acceptable ? hint : QString());
    }

    // goesOn is what maybeDiscard() returns, saved whether the file on disk then holds the edit.
    // Discarding goes on without writing.
    void askBeforeDiscarding_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << MsgResult::Yes << true << true;
        QTest::newRow("discard") << MsgResult::No << true << false;
        QTest::newRow("cancel") << MsgResult::Cancel << false << false;
    }
    void askBeforeDiscarding()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        FakeModal modal;
        EditorWindow window;
        const QString path = route(fourStops(), QStringLiteral("ask.hy3"));
        QVERIFY(window.openFile(path));
        QVERIFY(window.maybeDiscard()); // nothing changed: no question
        QCOMPARE(modal.messages.size(), 0);

        setCell(window.faresView(), 3, 0, 999);
        modal.messageAnswers.push_back(answer);
        QCOMPARE(window.maybeDiscard(), goesOn);
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, QStringLiteral("ask.hy3 への変更を保存しますか？"));
        QCOMPARE(modal.messages[0].buttons, MsgButtons::YesNoCancel);
        // The file still equals the original bytes exactly when nothing was saved.
        QCOMPARE(contents(path) == bytesOf(fourStops()), !saved);

        // Closing the window asks the same.
        modal.messageAnswers.push_back(MsgResult::Cancel);
        window.show();
        // After Yes the window is clean, so it closes without asking and the queued Cancel goes
        // unused. After No or Cancel the edit is still unsaved: the question comes again, and
        // Cancel keeps the window open.
        QCOMPARE(window.close(), saved);
    }

    void savesAsWholeFiles()
    {
        FakeModal modal;
        EditorWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("無題[*] - 運賃データ編集"));
        // The lambda runs at once, only to write the file and hand over its path. 髙 and ① are not
        // in JIS X 0208 but in the Windows form of Shift-JIS, and the negative fare has to survive
        // too.
        QVERIFY(window.importCsv([this] {
            const QString csv = m_dir.filePath(QStringLiteral("save.csv"));
            writeFile(csv, "row,stop_name,ticket_number,cell1\n1,髙島屋前,1\n2,①番,2,-5\n");
            return csv;
        }()));
        const QString path = m_dir.filePath(QStringLiteral("new/route"));
        // The folder has to exist before saving; a missing one makes saveTo() fail, as tested
        // further down.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("new")));
        // No name yet: save asks for one, and the suffix is added.
        modal.execAnswers.push_back(pickFile(path));
        QVERIFY(window.save());
        const QString saved = path + QStringLiteral(".hy3");
        QCOMPARE(contents(saved), bytesOf(window.store().rows()));
        QCOMPARE(window.windowTitle(), QStringLiteral("route.hy3[*] - 運賃データ編集"));
        QVERIFY(!window.isWindowModified());
        // The new file is the only one in the folder, so saving leaves no temporary file behind.
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("new"))).entryList(QDir::Files) ==
                QStringList{"route.hy3"});

        // A cancelled save-as writes nothing and keeps the name.
        setCell(window.faresView(), 1, 0, 7);
        // No answer is queued for this dialog, and one without an answer counts as cancelled.
        QVERIFY(!window.saveAs());
        QCOMPARE(window.filePath(), QFileInfo(saved).absoluteFilePath());
        QVERIFY(window.isWindowModified());

        // A folder that cannot take the file: told, the old file as it was.
        const QByteArray before = contents(saved);
        // The folders no/such don't exist. This is also the first message of the whole test:
        // neither the save nor the cancelled save-as raised one.
        QVERIFY(!window.saveTo(m_dir.filePath(QStringLiteral("no/such/folder.hy3"))));
        QCOMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages[0].text.startsWith(QStringLiteral("ファイルに書き込めません")));
        QCOMPARE(contents(saved), before);

        // CSV out reads back as the same rows.
        const QString csv = m_dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(window.exportCsv(csv));
        // The export takes the rows as they stand in the window, with the unsaved 7 in place of
        // -5. std::get throws if the CSV is not read back as rows.
        QCOMPARE(std::get<Rows>(rowsFromCsv(contents(csv))), window.store().rows());
    }

    // The lengths 4 and 2 are given because the bytes contain zeros, at which a plain string
    // literal would end. The first file says it has two stops, low byte first, and stops within
    // the first name. In the second, FF FF read as a signed 16-bit count is -1.
    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut short") << QByteArray("\x02\x00\x01\x00", 4)
                                   << QStringLiteral(
                                          "bad.hy3\n運賃データが 1 件目の停留所名の途中で終わっています");
        QTest::newRow("negative count")
            << QByteArray("\xFF\xFF", 2)
            << QStringLiteral("bad.hy3\n運賃データのデータの数が正しくありません (-1)");
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        FakeModal modal;
        EditorWindow window;
        // A good route is opened first, so the test can show that a failed open keeps both its
        // rows and its path.
        QVERIFY(window.openFile(route(fourStops())));
        const QString bad = m_dir.filePath(QStringLiteral("bad.hy3"));
        writeFile(bad, bytes);
        QVERIFY(!window.openFile(bad));
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, message);
        QCOMPARE(window.store().rows(), fourStops());
        QVERIFY(window.filePath().endsWith(QStringLiteral("12.hy3")));
    }

    void importsATimetableTrip()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops(), QStringLiteral("1315.hy3"))));
        QStringList listed;
        std::vector<int> filtered;
        int afterFilter = -2;
        modal.execAnswers.push_back([&](QDialog& d) {
            auto& dialog = dynamic_cast<TripDialog&>(d);
            for (auto* list : dialog.findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    listed.append(list->item(i)->text());
            dialog.setFilter(QStringLiteral("r20"));
            filtered = dialog.listed();
            afterFilter = dialog.chosen(); // the first one left
            dialog.setFilter(QString());
            dialog.choose(0);
            return int(QDialog::Accepted);
        });
        QVERIFY(window.importFeed(sampleFeed()));
        QCOMPARE(listed.size(), 4);
        QVERIFY(listed[0].contains(QStringLiteral("R10_0_0800")));
        QCOMPARE(filtered, (std::vector<int>{2, 3}));
        QCOMPARE(afterFilter, 2);
        // A new untitled route: saving never writes it over the file open before.
        QCOMPARE(window.filePath(), QString());
        QCOMPARE(window.windowTitle(), QStringLiteral("無題[*] - 運賃データ編集"));
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral(
                     "便 R10_0_0800 を読み込みました: 6 停留所、整理券番号 6 まで、運賃のない停留所の組 0、"
                     "よみのある停留所名 6 / 6"));
        const Rows& rows = window.store().rows();
        QCOMPARE(rows.size(), size_t(6));
        QCOMPARE(rows[0].stopName, QStringLiteral("中央駅前"));
        // The fourth stop, 緑町3丁目: 210, 210 and 180 from tickets 1 to 3.
        QCOMPARE(rows[3].stopName, QStringLiteral("緑町3丁目"));
        QCOMPARE(rows[3].cells[0], int16_t(210));
        QCOMPARE(rows[3].cells[1], int16_t(210));
        QCOMPARE(rows[3].cells[2], int16_t(180));
        QVERIFY(window.isWindowModified());
        window.store().undoStack().undo();
        QCOMPARE(window.store().rows().size(), size_t(1)); // the new route it replaced

        // A feed that is no feed is told, and nothing changes.
        const QString junk = m_dir.filePath(QStringLiteral("junk.zip"));
        writeFile(junk, "not a zip");
        QVERIFY(!window.importFeed(junk));
        QCOMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages[0].text.startsWith(QStringLiteral("junk.zip\n")));
    }

    // Unsaved changes are asked about before an import replaces them.
    void importAsksBeforeDiscarding()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        setCell(window.faresView(), 3, 0, 999);
        const Rows changed = window.store().rows();
        modal.execAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
        modal.messageAnswers.push_back(MsgResult::Cancel);
        QVERIFY(!window.importFeed(sampleFeed()));
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, QStringLiteral("12.hy3 への変更を保存しますか？"));
        QCOMPARE(window.store().rows(), changed);
        QVERIFY(window.filePath().endsWith(QStringLiteral("12.hy3")));
    }

    // With a route number the import writes the route's files as the
    // command-line import does and opens the fare data file.
    void importsAsARouteNumber_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("folder"); // under the test's folder
        QTest::addColumn<bool>("tape");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("fares and announcements")
            << QStringLiteral("00015") << QStringLiteral("out1") << true
            << QStringList{"15.hy3", "15geo.csv", "15tp.csv"} << QString();
        QTest::newRow("fares only") << QStringLiteral("7") << QStringLiteral("out2") << false
                                    << QStringList{"7.hy3", "7geo.csv"} << QString();
        QTest::newRow("route 0") << QStringLiteral("0") << QStringLiteral("out3") << true
                                 << QStringList{"0.hy3", "0geo.csv", "0tp.csv"} << QString();
        QTest::newRow("six digits") << QStringLiteral("100000") << QStringLiteral("out4") << true
                                    << QStringList{}
                                    << QStringLiteral("系統番号は 0～99999 の数字です: 100000");
        QTest::newRow("no folder") << QStringLiteral("15") << QString() << true << QStringList{}
                                   << QStringLiteral("書き出すフォルダーがありません: ");
    }
    void importsAsARouteNumber()
    {
        QFETCH(QString, digits);
        QFETCH(QString, folder);
        QFETCH(bool, tape);
        QFETCH(QStringList, written);
        QFETCH(QString, message);
        FakeModal modal;
        EditorWindow window;
        const QString out = folder.isEmpty() ? QString() : m_dir.filePath(folder);
        if (!out.isEmpty()) QVERIFY(QDir().mkpath(out));
        const auto answer = [&](QDialog& d) {
            auto& dialog = dynamic_cast<TripDialog&>(d);
            dialog.choose(1);
            dialog.setTarget(digits, out, tape);
            return int(QDialog::Accepted);
        };
        modal.execAnswers.push_back(answer);
        QCOMPARE(window.importFeed(sampleFeed()), message.isEmpty());
        QCOMPARE(modal.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(modal.messages[0].text, message);
            QCOMPARE(window.store().rows().size(), size_t(1));
            return;
        }
        QCOMPARE(QDir(out).entryList(QDir::Files), written);
        // The bytes the command-line import writes for the same trip.
        QString error;
        auto feed = gtfs::openFeed(sampleFeed(), error);
        QVERIFY(feed);
        const auto trip = std::get<ImportedTrip>(importTrip(*feed, QStringLiteral("R10_1_0800"), false));
        const auto& made = trip.route;
        const QString fares = QDir(out).filePath(written[0]);
        QCOMPARE(contents(fares), bytesOf(made.records));
        if (tape)
            QCOMPARE(contents(QDir(out).filePath(written[2])), *writeAnnouncementFile(made.announcements));
        // Where and when each stop is, for following the bus, kept in step from now on.
        QCOMPARE(contents(QDir(out).filePath(written[1])),
                 follow::writeRouteGeo(std::get<follow::RouteGeo>(gtfs::routeGeoOf(trip.trip))));
        QCOMPARE(window.store().geo().state, GeoRows::State::InStep);
        QCOMPARE(window.filePath(), QFileInfo(fares).absoluteFilePath());
        QCOMPARE(window.windowTitle(), written[0] + QStringLiteral("[*] - 運賃データ編集"));
        QVERIFY(!window.isWindowModified());
        QCOMPARE(window.store().rows(), made.records);

        // Again: the files are there; No keeps them, Yes replaces them.
        writeFile(fares, "old");
        for (const MsgResult reply : {MsgResult::No, MsgResult::Yes}) {
            modal.execAnswers.push_back(answer);
            modal.messageAnswers.push_back(reply);
            QCOMPARE(window.importFeed(sampleFeed()), reply == MsgResult::Yes);
            QCOMPARE(modal.messages.back().text,
                     QStringLiteral("%1 はすでにあります。置き換えますか？").arg(fares));
            QCOMPARE(contents(fares) == "old", reply == MsgResult::No);
        }
    }

    void checksAndPreviewFollowTheEdits()
    {
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        // Lets queued work run before the verdict is read. The same is done after each edit and
        // undo below.
        QCoreApplication::processEvents();
        QCOMPARE(window.verdictText(), QStringLiteral("区間 1 (全 4 停留所): A から始まります"));
        // Four stops have no section 4, so the verdict changes to an error while the findings stay
        // empty: the two are separate checks.
        window.setCheckSection(4);
        QCOMPARE(window.verdictText(), kSectionTooLargeMessage);
        QCOMPARE(window.findingTexts(), QStringList{QStringLiteral("問題は見つかりません")});

        SheetView& fares = window.faresView();
        fares.setFocus();
        fares.setCurrentIndex(fares.model()->index(3, 0));
        QCOMPARE(window.shownRow(), 3);
        // Kept to compare with the picture after the edit, and again after the undo.
        const QImage before = window.preview().image();
        QVERIFY(!before.isNull());
        // A 0 here is a missing fare, as stop D must have one from ticket 1. The finding, the
        // picture and the cell's tool tip must all show it.
        setCell(fares, 3, 0, 0);
        QCoreApplication::processEvents();
        QCOMPARE(window.findingTexts(),
                 QStringList{QStringLiteral("4 番目 D: 整理券 1 からの運賃がありません")});
        QVERIFY(window.preview().image() != before);
        QCOMPARE(fares.model()->data(fares.model()->index(3, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("整理券 1 からの運賃がありません"));
        // Outside the triangle a 0 is left blank.
        QVERIFY(!fares.model()->data(fares.model()->index(0, 0), Qt::DisplayRole).isValid());
        window.store().undoStack().undo();
        QCoreApplication::processEvents();
        // Pixel for pixel the same, so the edit leaves nothing behind in the preview.
        QCOMPARE(window.preview().image(), before);
    }

    void previewIsTheFarePanelsPicture()
    {
        EditorWindow window;
        QVERIFY(window.openFile(route(fourStops())));
        const QImage first = window.preview().image();
        QCOMPARE(first.size(), QSize(711, 344));
        // Moving the current cell is enough to change the stop shown; no edit is made.
        window.stopsView().setCurrentIndex(window.stopsView().model()->index(3, 0));
        const QImage last = window.preview().image();
        QCOMPARE(last.size(), first.size());
        // Slot 1 now shows 120 where the first stop showed nothing.
        const QRect slot1(48, 129, 57, 29);
        // Comparing only this rectangle shows that the fare itself changed. The whole pictures
        // would differ by the stop's name alone.
        QVERIFY(last.copy(slot1) != first.copy(slot1));
    }

    void previewDrawsWithThePainterGiven()
    {
        // Declared before the window, which holds a function that refers to it and may still draw
        // while being destroyed.
        std::vector<FareFrame> frames;
        EditorWindow window([&](const FareFrame& f) {
            frames.push_back(f);
            return QImage(4, 4, QImage::Format_RGB32);
        });
        QVERIFY(window.openFile(route(fourStops())));
        window.stopsView().setCurrentIndex(window.stopsView().model()->index(2, 0));
        QVERIFY(!frames.empty());
        // Looks at the last frame only, since opening the route may already have drawn others.
        QCOMPARE(frames.back().name.text, QStringLiteral("C"));
        QCOMPARE(frames.back().slots[2].toInt(), 100);
        // The painter's 4 by 4 picture arrives at its own size, so the preview neither scales it
        // nor draws its own.
        QCOMPARE(window.preview().image().size(), QSize(4, 4));
    }
};

// Widgets, focus and the clipboard need a full QApplication, so the lighter mains won't do here.
QTEST_MAIN(TestEditorWindow)
#include "test_editorwindow.moc"
