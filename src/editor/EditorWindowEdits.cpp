// The route editor's edits of whole stops and selections: fill, add,
// insert, delete, move.
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/SheetView.h"
#include "editor/core/FillRules.h"
#include "platform/Modal.h"

#include <algorithm>

namespace q58::editor {

// Works on the two cell tables only: the stops list has another model, for which the cast gives
// null, and the user is told to select cells instead.
void EditorWindow::fillSelection()
{
    SheetView* v = activeView();
    auto* cells = qobject_cast<CellsModel*>(v->model());
    if (!cells || v->selectedCells().isEmpty()) {
        tell(QStringLiteral("運賃表かデータ列で塗りつぶすセルを選んでください"));
        return;
    }
    FillDialog dialog(this);
    if (modal().exec(dialog) != QDialog::Accepted) return;
    const std::vector<CellRef> refs = cells->refs(v->selectedCells());
    if (!dialog.byStops()) {
        // The cast loses nothing, as the dialog's box stops at -32768 and 32767.
        m_store.edit(fillWithValue(refs, int16_t(dialog.value())), QStringLiteral("塗りつぶし"));
        return;
    }
    // The result is either a message that explains why the fill cannot be done or the finished set
    // of cells, which goes in as one edit.
    const auto filled = fillByStops(m_store.rows(), refs, dialog.base(), dialog.step());
    if (const auto* e = std::get_if<QString>(&filled)) {
        tell(*e);
        return;
    }
    m_store.edit(std::get<SetCells>(filled), QStringLiteral("塗りつぶし"));
}

void EditorWindow::addStop()
{
    const int at = int(m_store.rows().size());
    if (const auto refused =
            m_store.edit(InsertRows{at, {newStop(m_store.rows(), at)}}, QStringLiteral("停留所の追加")))
        return tell(*refused);
    selectRow(at);
    m_stopsView->setFocus();
}

void EditorWindow::insertStop()
{
    // With no current row the -1 becomes 0, so inserting works in an empty route too.
    const int at = std::max(currentRow(), 0);
    if (const auto refused =
            m_store.edit(InsertRows{at, {newStop(m_store.rows(), at)}}, QStringLiteral("停留所の挿入")))
        return tell(*refused);
    selectRow(at);
    m_stopsView->setFocus();
}

void EditorWindow::deleteStops()
{
    // The rows of the selection in the stops list, else the current row.
    std::vector<int> rows;
    for (const QModelIndex& i : m_stopsView->selectedCells())
        rows.push_back(i.row());
    if (rows.empty() && currentRow() >= 0) rows.push_back(currentRow());
    // Each selected cell added its row, so a row can occur several times: 4, 2, 2 becomes 2, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Leaves before the macro is opened, so no empty step lands on the undo stack.
    if (rows.empty()) return;
    QUndoStack& undo = m_store.undoStack();
    undo.beginMacro(QStringLiteral("停留所の削除"));
    // Goes from the bottom up, so the rows still to be removed keep their numbers. Removing row 2
    // before row 4 would make the old row 4 row 3.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)
        m_store.edit(RemoveRows{*r, 1}, QString());
    undo.endMacro();
    selectRow(rows.front());
}

void EditorWindow::moveStop(int by)
{
    const int from = currentRow();
    const int to = from + by;
    // from needs its own test: with no current row it is -1, and a move down would give a valid
    // target of 0.
    if (from < 0 || to < 0 || to >= int(m_store.rows().size())) return;
    if (const auto refused = m_store.edit(MoveRow{from, to}, QStringLiteral("停留所の移動")))
        return tell(*refused);
    selectRow(to);
    m_stopsView->setFocus();
}

void EditorWindow::renumberTickets()
{
    std::vector<int> wrong;
    for (int r = 0; r < int(m_store.rows().size()); ++r) {
        // Row r should hold ticket r + 1. For tickets 1, 3, 3 only row 1 is noted, and it gets
        // ticket 2.
        if (m_store.rows()[size_t(r)].ticketNumber != r + 1) wrong.push_back(r);
    }
    if (wrong.empty()) return; // no step that changes nothing
    QUndoStack& undo = m_store.undoStack();
    undo.beginMacro(QStringLiteral("整理券番号の振り直し"));
    for (const int r : wrong)
        m_store.edit(SetTicket{r, int16_t(r + 1)}, QString());
    undo.endMacro();
}

} // namespace q58::editor
