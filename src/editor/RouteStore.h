#pragma once
// The route being edited, its geo file's rows, its undo stack and its file.
// Every change goes through edit(), so each is one step to undo (the geo
// rows with it); the views learn what changed from the signals.
#include "editor/core/GeoRows.h"
#include "editor/core/RouteEdit.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>

namespace q58::editor {

// Steps kept to undo, the oldest going first: as many as a spreadsheet
// keeps. The largest step of a 301-stop route (a fill of every data cell)
// holds about 0.8 MB, so undo stays under 100 MB however long the session.
inline constexpr int kUndoSteps = 100;

class RouteStore : public QObject
{
    Q_OBJECT
public:
    explicit RouteStore(QObject* parent = nullptr);

    const Rows& rows() const { return m_rows; }
    const GeoRows& geo() const { return m_geo; }
    QUndoStack& undoStack() { return m_undo; }

    // Makes the edit one undoable step named text; the refusal, and no
    // step, when it cannot be made.
    std::optional<QString> edit(const Edit& edit, const QString& text);

    // A new route in place of the old, with nothing to undo and nothing
    // changed.
    void replaceAll(Rows rows, GeoRows geo = {});
    // The geo file saved under another name, or moved aside: no step.
    void setGeo(GeoRows geo) { m_geo = std::move(geo); }

    // Called by the undo stack's steps: makes the edit (to the geo rows
    // too), tells the views, returns the inverse.
    Edit applyNow(const Edit& edit);
    // Undoes a step: the geo rows as they were before it, the rows by the
    // step's inverse.
    Edit undoNow(const Edit& inverse, GeoRows geoBefore);

Q_SIGNALS:
    // Fares and data cells of rows first..last, cells firstCell..lastCell.
    void cellsChanged(int first, int last, int firstCell, int lastCell);
    // Names or ticket numbers of rows first..last.
    void stopsChanged(int first, int last);
    // Rows were added, removed, moved or replaced.
    void rowsReset();

private:
    Edit applyToRows(const Edit& edit);

    Rows m_rows;
    GeoRows m_geo;
    QUndoStack m_undo;
};

} // namespace q58::editor
