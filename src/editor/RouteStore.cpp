/*
 * Holds the route's rows and geo rows and turns each accepted edit into a step on the undo stack.
 * edit() checks for a refusal, then pushes an EditStep; QUndoStack::push() calls redo() at once,
 * and that is where the edit is made, through applyNow(). Undo returns through undoNow(). Both end
 * in applyToRows(), which changes the rows first and signals afterwards, so views that ask again
 * read the new values.
 */
#include "editor/RouteStore.h"

#include <QUndoCommand>
#include <algorithm>

namespace q58::editor {
namespace {

class EditStep final : public QUndoCommand
{
public:
    EditStep(RouteStore& store, Edit edit, const QString& text)
        : QUndoCommand(text), m_store(store), m_edit(std::move(edit))
    {
    }
    void redo() override
    {
        m_geoBefore = m_store.geo();
        m_inverse = m_store.applyNow(m_edit);
    }
    // Undoing gives back the inverse of the inverse, kept as the edit for the next redo(). The
    // saved geo rows are moved out here; redo() takes a new copy before it changes anything.
    void undo() override { m_edit = m_store.undoNow(m_inverse, std::move(m_geoBefore)); }

private:
    RouteStore& m_store;
    Edit m_edit;
    Edit m_inverse;
    // Undoing a deletion brings back the deleted rows' lines, which the
    // inverse edit (an insertion) alone would not.
    GeoRows m_geoBefore;
};

} // namespace

RouteStore::RouteStore(QObject* parent) : QObject(parent)
{
    m_undo.setUndoLimit(kUndoSteps);
}

std::optional<QString> RouteStore::edit(const Edit& edit, const QString& text)
{
    if (auto refused = refusal(m_rows, edit)) return refused;
    // Nothing to change counts as success, but leaves no empty step on the stack.
    if (const auto* cells = std::get_if<SetCells>(&edit); cells && cells->changes.empty())
        return std::nullopt;
    m_undo.push(new EditStep(*this, edit, text));
    return std::nullopt;
}

void RouteStore::replaceAll(Rows rows, GeoRows geo)
{
    // The old steps hold row numbers of the old route, so they go before the rows do.
    m_undo.clear();
    m_rows = std::move(rows);
    m_geo = std::move(geo);
    m_undo.setClean();
    Q_EMIT rowsReset();
}

Edit RouteStore::applyNow(const Edit& edit)
{
    // Must come before applyToRows(): the geo rows are matched against the rows as they stand
    // before the edit.
    keepInStep(m_geo, m_rows, edit);
    return applyToRows(edit);
}

Edit RouteStore::undoNow(const Edit& inverse, GeoRows geoBefore)
{
    m_geo = std::move(geoBefore);
    return applyToRows(inverse);
}

Edit RouteStore::applyToRows(const Edit& edit)
{
    Edit inverse = applyEdit(m_rows, edit);
    if (const auto* e = std::get_if<SetName>(&edit))
        Q_EMIT stopsChanged(e->row, e->row);
    else if (const auto* t = std::get_if<SetTicket>(&edit))
        Q_EMIT stopsChanged(t->row, t->row);
    else if (const auto* c = std::get_if<SetCells>(&edit)) {
        // front() below needs at least one change.
        if (c->changes.empty()) return inverse;
        int first = c->changes.front().row, last = first;
        int firstCell = c->changes.front().cell, lastCell = firstCell;
        for (const CellChange& ch : c->changes) {
            first = std::min(first, ch.row);
            last = std::max(last, ch.row);
            firstCell = std::min(firstCell, ch.cell);
            lastCell = std::max(lastCell, ch.cell);
        }
        Q_EMIT cellsChanged(first, last, firstCell, lastCell);
    } else {
        Q_EMIT rowsReset();
    }
    return inverse;
}

} // namespace q58::editor
