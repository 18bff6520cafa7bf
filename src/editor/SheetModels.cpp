/*
 * Shows the store's rows as two kinds of table and turns what is typed, pasted or cleared in them
 * into store edits. The models keep no copy of the rows: data() reads the store, and the store's
 * signals, also after undo and redo, tell the views what to ask for again. CellsModel does keep a
 * TicketIndex derived from the rows, which has to be rebuilt when ticket numbers or rows change,
 * before the views are told. An edit's refusal comes back as text: setData() emits it through
 * refuse(), while paste() and clear() return it to the caller.
 */
#include "editor/SheetModels.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace q58::editor {
namespace {

const QColor kHint(255, 244, 200);    // a name that scrolls on the panel
const QColor kOutside(232, 232, 232); // a fare no one can pay
const QColor kMissing(255, 205, 205); // a fare that should be there

// The selection's bounding box, top-left first.
struct Box
{
    // As it starts, bottom and right lie before top and left, so loops over an empty box run zero
    // times and an empty selection copies as empty text.
    int top = 0, left = 0, bottom = -1, right = -1;
};

// Names longer than any window shows are cut for showing (kept whole for
// editing): laying out a name of 65535 bytes in every row's cell and
// header takes seconds and hides the cells beside it.
constexpr qsizetype kShownNameChars = 100;
constexpr qsizetype kHeaderNameChars = 12;

Box boxOf(const QModelIndexList& cells)
{
    Box b;
    if (cells.isEmpty()) return b;
    b.top = b.bottom = cells.front().row();
    b.left = b.right = cells.front().column();
    for (const QModelIndex& i : cells) {
        b.top = std::min(b.top, i.row());
        b.bottom = std::max(b.bottom, i.row());
        b.left = std::min(b.left, i.column());
        b.right = std::max(b.right, i.column());
    }
    return b;
}

} // namespace

SheetModel::SheetModel(RouteStore& store, QObject* parent) : QAbstractTableModel(parent), m_store(store)
{
    // rowsReplaced() runs inside the reset, so what a model derives from the rows is rebuilt by
    // the time endResetModel() makes the views ask again.
    connect(&store, &RouteStore::rowsReset, this, [this] {
        beginResetModel();
        rowsReplaced();
        endResetModel();
    });
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_store.rows().size());
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QString SheetModel::copyText(const QModelIndexList& cells) const
{
    // The whole bounding box is copied, including cells in it that are not selected: picking row
    // 0, column 0 and row 2, column 1 gives three lines of two fields. EditRole gives names uncut
    // and zeros that the triangle shows as blank.
    const Box b = boxOf(cells);
    Block block;
    for (int r = b.top; r <= b.bottom; ++r) {
        QStringList line;
        for (int c = b.left; c <= b.right; ++c)
            line.append(data(index(r, c), Qt::EditRole).toString());
        block.push_back(line);
    }
    return blockText(block);
}

// True when there was a message, so setData() returns the opposite: true to the view when the
// store took the edit.
bool SheetModel::refuse(const std::optional<QString>& message)
{
    if (!message) return false;
    Q_EMIT refused(*message);
    return true;
}

StopsModel::StopsModel(RouteStore& store, QObject* parent) : SheetModel(store, parent)
{
    connect(&store, &RouteStore::stopsChanged, this, [this](int first, int last) {
        Q_EMIT dataChanged(index(first, 0), index(last, ColumnCount - 1));
    });
}

int StopsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StopsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    const FareRecord& r = m_store.rows()[size_t(index.row())];
    if (index.column() == NameColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return shortName(r.stopName, kShownNameChars);
        case Qt::EditRole:
            return r.stopName;
        case Qt::BackgroundRole:
            return nameFit(r.stopName) == NameFit::Fits ? QVariant() : QVariant(QBrush(kHint));
        case Qt::ToolTipRole: {
            const QString hint = nameFitText(nameFit(r.stopName));
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        default:
            return QVariant();
        }
    }
    if (role == Qt::DisplayRole) return int(r.ticketNumber);
    // Edited as text, so full-width digits can be typed and a word is told.
    if (role == Qt::EditRole) return QString::number(r.ticketNumber);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant StopsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    return section == NameColumn ? QStringLiteral("停留所名") : QStringLiteral("整理券番号");
}

bool StopsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (index.column() == NameColumn)
        return !refuse(
            m_store.edit(SetName{index.row(), value.toString()}, QStringLiteral("停留所名の変更")));
    // Empty text counts as 0, so emptying a ticket cell sets it to 0 and is not refused.
    const auto n = cellValue(value.toString());
    if (!n) return !refuse(QStringLiteral("整理券番号は -32768～32767 の整数です"));
    return !refuse(m_store.edit(SetTicket{index.row(), *n}, QStringLiteral("整理券番号の変更")));
}

// Works in three passes: read the block into edits, check each against the rows, then make them
// all in one macro. A bad number or a refusal found in the first two passes returns before the
// macro opens, leaving the route and the undo stack as they were.
std::optional<QString> StopsModel::paste(const QModelIndex& at, const Block& block)
{
    if (!at.isValid()) return std::nullopt;
    QUndoStack& undo = m_store.undoStack();
    std::vector<Edit> edits;
    for (size_t line = 0; line < block.size(); ++line) {
        const int row = at.row() + int(line);
        // What falls below the last row or right of the ticket column is dropped without being
        // read, so a bad number there refuses nothing.
        if (row >= rowCount()) break;
        for (qsizetype f = 0; f < block[line].size() && at.column() + f < ColumnCount; ++f) {
            const QString& text = block[line][f];
            if (at.column() + f == NameColumn) {
                edits.push_back(SetName{row, text});
            } else {
                const auto n = cellValue(text);
                if (!n)
                    return QStringLiteral("貼り付ける %1 行目の整理券番号「%2」は整数ではありません")
                        .arg(line + 1)
                        .arg(text);
                edits.push_back(SetTicket{row, *n});
            }
        }
    }
    for (const Edit& e : edits) {
        if (auto refused = refusal(m_store.rows(), e)) return refused;
    }
    // The macro joins the edits into one step to undo. Its text is the one shown, so the edits
    // inside carry none.
    undo.beginMacro(QStringLiteral("貼り付け"));
    for (const Edit& e : edits)
        m_store.edit(e, QString());
    undo.endMacro();
    return std::nullopt;
}

std::optional<QString> StopsModel::clear(const QModelIndexList& cells)
{
    // Returning before beginMacro() keeps an empty step off the undo stack.
    if (cells.isEmpty()) return std::nullopt;
    QUndoStack& undo = m_store.undoStack();
    undo.beginMacro(QStringLiteral("消去"));
    for (const QModelIndex& i : cells) {
        if (i.column() == NameColumn)
            m_store.edit(SetName{i.row(), QString()}, QString());
        else
            m_store.edit(SetTicket{i.row(), 0}, QString());
    }
    undo.endMacro();
    return std::nullopt;
}

CellsModel::CellsModel(RouteStore& store, int firstCell, int lastCell, bool triangle, QObject* parent)
    : SheetModel(store, parent), m_first(firstCell), m_last(lastCell), m_triangle(triangle),
      m_tickets(store.rows())
{
    connect(&store, &RouteStore::stopsChanged, this, &CellsModel::stopsChanged);
    connect(&store, &RouteStore::cellsChanged, this,
            [this](int first, int last, int firstCell, int lastCell) {
                // Only the part of the change that this model shows is passed on. A change of
                // cells 38 to 45 becomes columns 37 to 39 in a model of cells 1 to 40, and columns
                // 0 to 4 in one of cells 41 to 150. A change wholly outside gives from > to and is
                // ignored.
                const int from = std::max(firstCell, m_first);
                const int to = std::min(lastCell, m_last);
                if (from > to) return;
                Q_EMIT dataChanged(index(first, columnOf(from)), index(last, columnOf(to)));
            });
}

// Called by SheetModel within its reset, so no dataChanged() is needed here.
void CellsModel::rowsReplaced()
{
    m_tickets = TicketIndex(m_store.rows());
}

void CellsModel::stopsChanged()
{
    // A new ticket number moves the triangle's edge anywhere below it.
    m_tickets = TicketIndex(m_store.rows());
    // With no rows the last row would be -1, which is no range to signal.
    if (rowCount() == 0) return;
    // The row headers show stop names, so a renamed stop has to refresh them too.
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int CellsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_last - m_first + 1;
}

QVariant CellsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    const int cell = cellOf(index.column());
    // Cells are numbered from 1 but stored from 0: column 0 of a model starting at cell 41 is cell
    // 41, stored at 40.
    const int16_t v = m_store.rows()[size_t(index.row())].cells[size_t(cell - 1)];
    switch (role) {
    case Qt::DisplayRole:
        // Outside the triangle a 0 is no fare: left blank, as drawn on paper.
        if (m_triangle && v == 0 && !m_tickets.inTriangle(index.row(), cell)) return QVariant();
        // A value other than 0 outside the triangle is still shown, on the grey ground given
        // below, so a stray fare can be seen and cleared.
        return int(v);
    case Qt::EditRole:
        return QString::number(v);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Grey goes by place alone, whatever the value; inside the triangle only a 0 is marked, as
        // a missing fare. Models of the other data columns have no shading.
        if (!m_triangle) return QVariant();
        if (!m_tickets.inTriangle(index.row(), cell)) return QBrush(kOutside);
        return v == 0 ? QVariant(QBrush(kMissing)) : QVariant();
    case Qt::ToolTipRole:
        if (m_triangle && v == 0 && m_tickets.inTriangle(index.row(), cell))
            return QStringLiteral("整理券 %1 からの運賃がありません").arg(cell);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CellsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
    if (orientation == Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(cellOf(section)) : QVariant();
    // Checked before the section is used to index the rows.
    if (section < 0 || section >= rowCount()) return QVariant();
    // A row's header names its stop, cut short so the cells stay in view;
    // the tooltip shows more of it.
    const FareRecord& r = m_store.rows()[size_t(section)];
    const qsizetype most = role == Qt::DisplayRole ? kHeaderNameChars : kShownNameChars;
    return QStringLiteral("%1 %2").arg(section + 1).arg(shortName(r.stopName, most));
}

bool CellsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    const auto n = cellValue(value.toString());
    if (!n) return !refuse(QStringLiteral("値は -32768～32767 の整数です"));
    SetCells edit;
    // The edit names the cell by its number in the route, not by its column here, since the store
    // knows nothing of the models' ranges.
    edit.changes.push_back(CellChange{index.row(), cellOf(index.column()), *n});
    return !refuse(m_store.edit(edit, QStringLiteral("運賃の変更")));
}

std::optional<QString> CellsModel::paste(const QModelIndex& at, const Block& block)
{
    if (!at.isValid()) return std::nullopt;
    // m_last bounds the paste, so a wide block stops at this model's last column and does not run
    // on into cells another model shows. Values past the edge are left out of the edit; if that
    // leaves no changes at all, the store makes no step.
    const auto pasted = pasteCells(m_store.rows(), at.row(), cellOf(at.column()), m_last, block);
    if (const auto* e = std::get_if<QString>(&pasted)) return *e;
    return m_store.edit(std::get<Paste>(pasted).edit, QStringLiteral("貼り付け"));
}

// Turns view positions into route cells, in the order given.
std::vector<CellRef> CellsModel::refs(const QModelIndexList& cells) const
{
    std::vector<CellRef> out;
    out.reserve(size_t(cells.size()));
    for (const QModelIndex& i : cells)
        out.push_back(CellRef{i.row(), cellOf(i.column())});
    return out;
}

std::optional<QString> CellsModel::clear(const QModelIndexList& cells)
{
    // All the cells go into a single edit, so this is one undo step without the macro StopsModel
    // needs.
    return m_store.edit(fillWithValue(refs(cells), 0), QStringLiteral("消去"));
}

} // namespace q58::editor
