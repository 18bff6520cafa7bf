#pragma once
// A table view that moves like a spreadsheet: typing starts an edit, Enter
// commits it and goes down, Tab goes right (both select the next cell
// without opening it), Delete clears the selection, and Ctrl+C / Ctrl+V
// copy and paste blocks as tab-separated text.
#include "editor/SheetModels.h"

#include <QTableView>

namespace q58::editor {

class SheetView final : public QTableView
{
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    SheetModel* sheet() const { return qobject_cast<SheetModel*>(model()); }
    QModelIndexList selectedCells() const { return selectedIndexes(); }
    bool editing() const { return state() == EditingState; }

    void copySelection();
    // Copies the selection and clears it, the clearing one step to undo.
    void cutSelection();
    void pasteClipboard();
    void clearCells();
    using QTableView::edit;

Q_SIGNALS:
    // A paste or a clear was refused, or a paste left values out.
    void refused(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void moveTo(int row, int column);
};

} // namespace q58::editor
