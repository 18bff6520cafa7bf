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
    void redo() override { m_inverse = m_store.applyNow(m_edit); }
    void undo() override { m_edit = m_store.applyNow(m_inverse); }

private:
    RouteStore& m_store;
    Edit m_edit;
    Edit m_inverse;
};

} // namespace

RouteStore::RouteStore(QObject* parent) : QObject(parent)
{
    m_undo.setUndoLimit(kUndoSteps);
}

std::optional<QString> RouteStore::edit(const Edit& edit, const QString& text)
{
    if (auto refused = refusal(m_rows, edit)) return refused;
    if (const auto* cells = std::get_if<SetCells>(&edit); cells && cells->changes.empty())
        return std::nullopt;
    m_undo.push(new EditStep(*this, edit, text));
    return std::nullopt;
}

void RouteStore::replaceAll(Rows rows)
{
    m_undo.clear();
    m_rows = std::move(rows);
    m_undo.setClean();
    Q_EMIT rowsReset();
}

Edit RouteStore::applyNow(const Edit& edit)
{
    Edit inverse = applyEdit(m_rows, edit);
    if (const auto* e = std::get_if<SetName>(&edit))
        Q_EMIT stopsChanged(e->row, e->row);
    else if (const auto* t = std::get_if<SetTicket>(&edit))
        Q_EMIT stopsChanged(t->row, t->row);
    else if (const auto* c = std::get_if<SetCells>(&edit)) {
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
