#pragma once
// The route's tables as the views show them: the stops list (name, ticket
// number) and a range of data cells (the fare triangle is cells 1..40, the
// other data columns 41..150). Edits made in a view go to the store as
// undoable steps; what a model cannot take comes back as a message.
#include "editor/RouteStore.h"
#include "editor/core/BlockText.h"
#include "editor/core/FillRules.h"
#include "editor/core/RouteChecks.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <optional>

namespace q58::editor {

class SheetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SheetModel(RouteStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The selection's text as a block, its top-left cell first.
    QString copyText(const QModelIndexList& cells) const;
    // The block from `at` on, one undoable step.
    virtual std::optional<QString> paste(const QModelIndex& at, const Block& block) = 0;
    // The cells back to 0 (or an empty name), one undoable step.
    virtual std::optional<QString> clear(const QModelIndexList& cells) = 0;

Q_SIGNALS:
    void refused(const QString& message);

protected:
    // Inside the model's reset, when the store's rows were replaced.
    virtual void rowsReplaced() {}
    bool refuse(const std::optional<QString>& message);
    RouteStore& m_store;
};

class StopsModel final : public SheetModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, TicketColumn, ColumnCount };
    explicit StopsModel(RouteStore& store, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::optional<QString> paste(const QModelIndex& at, const Block& block) override;
    std::optional<QString> clear(const QModelIndexList& cells) override;
};

class CellsModel final : public SheetModel
{
    Q_OBJECT
public:
    // Cells firstCell..lastCell as columns; `triangle` shades the cells no
    // one can pay and marks missing fares.
    CellsModel(RouteStore& store, int firstCell, int lastCell, bool triangle, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::optional<QString> paste(const QModelIndex& at, const Block& block) override;
    std::optional<QString> clear(const QModelIndexList& cells) override;

    int cellOf(int column) const { return m_first + column; }
    int columnOf(int cell) const { return cell - m_first; }
    std::vector<CellRef> refs(const QModelIndexList& cells) const;

private:
    void rowsReplaced() override;
    void stopsChanged();
    int m_first;
    int m_last;
    bool m_triangle;
    TicketIndex m_tickets;
};

} // namespace q58::editor
