/*
 * Gives a table view spreadsheet keys and clipboard handling on top of a SheetModel. Keys are
 * taken over only while no cell editor is open; when one closes, closeEditor() turns the
 * delegate's hint into a move. Copy, paste and clear go to the model through sheet(), which is
 * null for another kind of model, and then they do nothing. Messages from a paste or a clear leave
 * through refused().
 */
#include "editor/SheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace q58::editor {

SheetView::SheetView(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // One height for all rows, taken from the font, and Fixed so that it cannot be dragged.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void SheetView::moveTo(int row, int column)
{
    if (!model()) return;
    // Moves past an edge stop at it: Tab in the last column stays there and does not wrap to the
    // next row. With no current cell the callers start from -1, so Enter lands on row 0, column 0.
    row = std::clamp(row, 0, model()->rowCount() - 1);
    column = std::clamp(column, 0, model()->columnCount() - 1);
    const QModelIndex target = model()->index(row, column);
    if (!target.isValid()) return;
    setCurrentIndex(target);
    scrollTo(target);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open, these keys belong to it and to the base class.
    if (state() != EditingState) {
        const QModelIndex at = currentIndex();
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() & Qt::ShiftModifier)
                moveTo(at.row() - 1, at.column());
            else
                moveTo(at.row() + 1, at.column());
            return;
        case Qt::Key_Tab:
            moveTo(at.row(), at.column() + 1);
            return;
        case Qt::Key_Backtab:
            moveTo(at.row(), at.column() - 1);
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            clearCells();
            return;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) {
                moveTo(0, 0);
                return;
            }
            // Without Ctrl, Home goes on to the base class, as End does below.
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                moveTo(model()->rowCount() - 1, model()->columnCount() - 1);
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter commits and goes down, Tab and Shift+Tab go right and left; the
    // cell they land on is selected, not opened, so keys and pastes that
    // follow work on cells, as in a spreadsheet.
    int down = 0, right = 0;
    if (hint == QAbstractItemDelegate::SubmitModelCache) down = 1;
    if (hint == QAbstractItemDelegate::EditNextItem) right = 1;
    if (hint == QAbstractItemDelegate::EditPreviousItem) right = -1;
    const bool moves = down != 0 || right != 0;
    // The base class would open an editor on the next cell for EditNextItem and EditPreviousItem,
    // so it is given NoHint and the move is made afterwards. Other hints, such as the one for
    // Escape, pass through unchanged.
    QTableView::closeEditor(editor, moves ? QAbstractItemDelegate::NoHint : hint);
    if (moves) moveTo(currentIndex().row() + down, currentIndex().column() + right);
}

bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event)) return false;
    // F2 goes on typing after the text, as in a spreadsheet, rather than
    // over all of it.
    if (trigger == EditKeyPressed) {
        // An editor that is not a line edit is left as it opened.
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) line->end(false);
    }
    return true;
}

void SheetView::copySelection()
{
    if (!sheet() || selectedIndexes().isEmpty()) return;
    QApplication::clipboard()->setText(sheet()->copyText(selectedIndexes()));
}

void SheetView::cutSelection()
{
    if (!sheet() || selectedIndexes().isEmpty()) return;
    // Copy first: clearing would leave only zeros and empty names to copy.
    copySelection();
    clearCells();
}

void SheetView::pasteClipboard()
{
    if (!sheet()) return;
    // From the selection's top-left corner, or the current cell.
    int row = currentIndex().row(), column = currentIndex().column();
    const QModelIndexList selected = selectedIndexes();
    if (!selected.isEmpty()) {
        row = selected.front().row();
        column = selected.front().column();
        // selectedIndexes() comes in no set order, so the corner has to be searched for.
        for (const QModelIndex& i : selected) {
            row = std::min(row, i.row());
            column = std::min(column, i.column());
        }
    }
    // Both are -1 when there is neither a selection nor a current cell.
    if (row < 0 || column < 0) return;
    const int rows = model()->rowCount(), columns = model()->columnCount();
    // The room left from the corner bounds the parse: with 50 rows and the corner at row 48, two
    // lines are kept and the rest only counted.
    const BoundedBlock block = parseBlock(QApplication::clipboard()->text(), rows - row, columns - column);
    if (block.block.empty()) return;
    if (const auto refused = sheet()->paste(model()->index(row, column), block.block)) {
        Q_EMIT this->refused(*refused);
        return;
    }
    // The paste has been made by now; the signal only tells what did not fit, naming the last
    // column by its header.
    const QString lastColumn = model()->headerData(columns - 1, Qt::Horizontal).toString();
    if (const auto leftOut = leftOutText(block, rows, lastColumn)) Q_EMIT this->refused(*leftOut);
}

void SheetView::clearCells()
{
    if (!sheet()) return;
    if (const auto refused = sheet()->clear(selectedIndexes())) Q_EMIT this->refused(*refused);
}

} // namespace q58::editor
