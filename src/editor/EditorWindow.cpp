/*
 * Ties one RouteStore to the widgets that show and edit it: three table views over models of the
 * same store, a preview of one row, and a list of checks. Moving to another cell sets the row
 * shown in the preview, and a move in either grid also marks the same row in the stops list. Store
 * signals come back here, redraw the preview at once and queue one run of the checks. Menu and
 * toolbar actions work on whichever table has the focus or was used last. The constructor makes
 * the views and panes first, connects them next, and only then loads a blank route.
 */
#include "editor/EditorWindow.h"

#include "editor/NameDelegate.h"
#include "editor/NumberDelegate.h"
#include "editor/SheetView.h"
#include "platform/Modal.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace q58::editor {
namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

SheetView* makeView(QAbstractItemModel* model)
{
    // The view has no parent yet; the splitter or tab widget it is added to takes ownership.
    // setModel does not take the model, which stays a member of the window.
    auto* view = new SheetView;
    view->setModel(model);
    return view;
}

// Which finding a row of the checks list stands for.
constexpr int kRowRole = Qt::UserRole;
// The finding's fare cell number. A number from 1 to kFrameSlots leads to the fare table, and
// other values lead to the stops list.
constexpr int kCellRole = Qt::UserRole + 1;

} // namespace

// The three models are built on m_store, and members are initialised in the order they are
// declared, so m_store must stay above them in the class. The fares model ends at kFrameSlots and
// the data model begins one cell later, so no cell shows in both tabs.
EditorWindow::EditorWindow(FramePainter painter, QWidget* parent)
    : QMainWindow(parent), m_stops(m_store), m_fares(m_store, 1, kFrameSlots, true),
      m_data(m_store, kFrameSlots + 1, kFareCellCount, false)
{
    m_stopsView = makeView(&m_stops);
    m_faresView = makeView(&m_fares);
    m_dataView = makeView(&m_data);
    auto* names = new NameDelegate(this);
    m_stopsView->setItemDelegateForColumn(StopsModel::NameColumn, names);
    m_stopsView->horizontalHeader()->setSectionResizeMode(StopsModel::NameColumn, QHeaderView::Stretch);
    m_stopsView->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A delegate of its own per view: a shared one's editors would be
    // committed and closed in every view.
    m_stopsView->setItemDelegateForColumn(StopsModel::TicketColumn, new NumberDelegate(m_stopsView));
    for (SheetView* v : {m_faresView, m_dataView}) {
        v->setItemDelegate(new NumberDelegate(v));
        v->horizontalHeader()->setDefaultSectionSize(52);
        v->horizontalHeader()->setMinimumSectionSize(36);
    }
    connect(names, &NameDelegate::hinted, this, [this](const QString& hint) {
        if (hint.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(hint);
    });

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_faresView, QStringLiteral("運賃表 (整理券 1～%1)").arg(kFrameSlots));
    m_tabs->addTab(m_dataView, QStringLiteral("データ列 %1～%2").arg(kFrameSlots + 1).arg(kFareCellCount));

    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(m_stopsView);
    top->addWidget(m_tabs);
    top->setStretchFactor(0, 1);
    top->setStretchFactor(1, 3);

    // This test has to come before the painter is moved into the preview. m_prefixMode is read
    // here because showRow passes it to frameForRow; with a painter from the caller it keeps its
    // default of 1.
    if (!painter) {
        m_panel = new EmulatorPanel(this);
        painter = m_panel->painter();
        m_prefixMode = m_panel->prefixMode();
    }
    m_preview = new PanelPreview(std::move(painter));
    if (m_panel) connect(m_panel, &EmulatorPanel::changed, m_preview, &PanelPreview::refresh);
    auto* bottom = new QSplitter(Qt::Horizontal);
    bottom->addWidget(m_preview);
    bottom->addWidget(buildChecks());
    bottom->setStretchFactor(0, 1);
    bottom->setStretchFactor(1, 1);

    auto* whole = new QSplitter(Qt::Vertical);
    whole->addWidget(top);
    whole->addWidget(bottom);
    whole->setStretchFactor(0, 3);
    whole->setStretchFactor(1, 2);
    setCentralWidget(whole);

    for (SheetView* v : {m_stopsView, m_faresView, m_dataView}) {
        connect(v, &SheetView::refused, this, &EditorWindow::tell);
        // A view gets a new selection model with each setModel call, so this connection holds only
        // while the models set in makeView stay in place.
        connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, v](const QModelIndex& now) {
                    // followInStops moves the stops list's current cell, which lands in this same
                    // handler. Without the return, the stops list would become m_lastView, and a
                    // menu command meant for the grid would act on the stops.
                    if (m_following) return;
                    m_lastView = v;
                    if (!now.isValid()) return;
                    showRow(now.row());
                    if (v != m_stopsView) followInStops(now.row());
                });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint& at) { popupCellMenu(*v, at); });
    }
    for (SheetModel* m : std::initializer_list<SheetModel*>{&m_stops, &m_fares, &m_data})
        connect(m, &SheetModel::refused, this, &EditorWindow::tell);

    const auto changed = [this] {
        // Rows may just have been removed, so the shown row goes through showRow again, which
        // pulls it back into range.
        showRow(m_shownRow);
        if (m_checksDue) return;
        // Many edits in one event (a paste, an undo of a macro) check once.
        m_checksDue = true;
        // Runs once control is back in the event loop. If a paste raises 20 signals, the first
        // sets m_checksDue and the other 19 stop at the test above, so the preview is redrawn 20
        // times but the checks run once.
        QTimer::singleShot(0, this, [this] { refreshChecks(); });
    };
    connect(&m_store, &RouteStore::cellsChanged, this, changed);
    connect(&m_store, &RouteStore::stopsChanged, this, changed);
    connect(&m_store, &RouteStore::rowsReset, this, changed);
    connect(&m_store.undoStack(), &QUndoStack::cleanChanged, this, [this] { updateTitle(); });

    buildMenus();
    // Selecting the first row reaches the preview, so this waits until all widgets and connections
    // exist.
    newRoute();
    resize(1100, 760);
}

EditorWindow::~EditorWindow()
{
    // The views go before the models they show, and the undo stack's last
    // signals find no window half taken down.
    m_store.undoStack().disconnect(this);
    m_store.disconnect(this);
    // Child widgets would otherwise be deleted by the base class destructor, which runs after the
    // member models and m_store are gone. takeCentralWidget gives up the window's ownership, so
    // the whole tree can be deleted here while they still exist.
    delete takeCentralWidget();
}

QWidget* EditorWindow::buildChecks()
{
    auto* box = new QGroupBox(QStringLiteral("チェック"));
    m_section = new QSpinBox;
    m_section->setRange(1, kHighestSection);
    m_section->setPrefix(QStringLiteral("区間 "));
    m_verdict = new QLabel;
    m_verdict->setWordWrap(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_findings = new QListWidget;
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("リセットすると:")));
    line->addWidget(m_section);
    line->addWidget(m_verdict, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(line);
    layout->addWidget(m_findings);
    // Connected only after the range is set and the label and list exist. A new spin box holds 0,
    // so setRange moves it to 1 and emits valueChanged, which would otherwise run refreshChecks on
    // widgets not yet made.
    connect(m_section, &QSpinBox::valueChanged, this, [this] { refreshChecks(); });
    connect(m_findings, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = item->data(kRowRole).toInt();
        const int cell = item->data(kCellRole).toInt();
        // The line saying nothing was found carries neither role, and an unset value reads as 0,
        // so activating it goes to the else branch with row 0.
        if (cell >= 1 && cell <= kFrameSlots) {
            m_tabs->setCurrentWidget(m_faresView);
            m_faresView->setCurrentIndex(m_fares.index(row, m_fares.columnOf(cell)));
            m_faresView->setFocus();
        } else {
            selectRow(row);
        }
    });
    return box;
}

void EditorWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("新規作成(&N)"), QKeySequence::New, this, [this] {
        if (maybeDiscard()) newRoute();
    });
    file->addAction(QStringLiteral("開く(&O)..."), QKeySequence::Open, this, &EditorWindow::openChosen);
    file->addAction(QStringLiteral("上書き保存(&S)"), QKeySequence::Save, this, &EditorWindow::save);
    file->addAction(QStringLiteral("名前を付けて保存(&A)..."), QKeySequence::SaveAs, this,
                    &EditorWindow::saveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("CSV を読み込む(&I)..."), this, [this] {
        const QString path = modal().openFile(this, {{QStringLiteral("CSV"), QStringLiteral("*.csv")}},
                                              QStringLiteral("CSV を読み込む"));
        if (!path.isEmpty()) importCsv(path);
    });
    file->addAction(QStringLiteral("GTFS-JP から読み込む(&G)..."), this, [this] {
        const QString path = modal().openFile(
            this,
            {{QStringLiteral("GTFS-JP (zip)"), QStringLiteral("*.zip")},
             {QStringLiteral("GTFS-JP (フォルダーの stops.txt)"), QStringLiteral("stops.txt")}},
            QStringLiteral("GTFS-JP から読み込む"));
        if (path.isEmpty()) return;
        // A feed in a folder is picked by its stops.txt, but importFeed wants the folder:
        // /feed/stops.txt becomes /feed, while /feed.zip is passed on unchanged.
        importFeed(path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? QFileInfo(path).absolutePath()
                                                                             : path);
    });
    file->addAction(QStringLiteral("CSV に書き出す(&E)..."), this, [this] {
        const QString path = askSavePath(QStringLiteral("CSV に書き出す"), kCsvFilter, QStringLiteral("csv"));
        if (!path.isEmpty()) exportCsv(path);
    });
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    QAction* undo = m_store.undoStack().createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_store.undoStack().createRedoAction(this, QStringLiteral("やり直し"));
    // Both keys work on every platform, whereas the standard Redo key differs between them.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction* cut = edit->addAction(QStringLiteral("切り取り(&T)"), QKeySequence::Cut, this, [this] {
        if (SheetView* v = activeView()) v->cutSelection();
    });
    QAction* copy = edit->addAction(QStringLiteral("コピー(&C)"), QKeySequence::Copy, this, [this] {
        if (SheetView* v = activeView()) v->copySelection();
    });
    QAction* paste = edit->addAction(QStringLiteral("貼り付け(&P)"), QKeySequence::Paste, this, [this] {
        if (SheetView* v = activeView()) v->pasteClipboard();
    });
    // Delete itself stays with the views, where a cell's editor takes it first.
    QAction* clear = edit->addAction(QStringLiteral("消去 (Delete)(&L)"), this, [this] {
        if (SheetView* v = activeView()) v->clearCells();
    });
    QAction* fill = edit->addAction(QStringLiteral("塗りつぶし(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_D),
                                    this, &EditorWindow::fillSelection);
    edit->addSeparator();
    edit->addAction(QStringLiteral("停留所一覧へ"), QKeySequence(Qt::CTRL | Qt::Key_1), this,
                    [this] { m_stopsView->setFocus(); });
    edit->addAction(QStringLiteral("運賃表へ"), QKeySequence(Qt::CTRL | Qt::Key_2), this,
                    [this] { goToCells(*m_faresView); });
    edit->addAction(QStringLiteral("データ列へ"), QKeySequence(Qt::CTRL | Qt::Key_3), this,
                    [this] { goToCells(*m_dataView); });

    QMenu* stops = menuBar()->addMenu(QStringLiteral("停留所(&S)"));
    stops->addAction(QStringLiteral("末尾に追加(&A)"), QKeySequence(Qt::CTRL | Qt::Key_Return), this,
                     &EditorWindow::addStop);
    QAction* insert =
        stops->addAction(QStringLiteral("前に挿入(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Insert), this,
                         &EditorWindow::insertStop);
    QAction* remove = stops->addAction(QStringLiteral("削除(&D)"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                       this, &EditorWindow::deleteStops);
    stops->addAction(QStringLiteral("上へ移動(&U)"), QKeySequence(Qt::ALT | Qt::Key_Up), this,
                     [this] { moveStop(-1); });
    stops->addAction(QStringLiteral("下へ移動(&N)"), QKeySequence(Qt::ALT | Qt::Key_Down), this,
                     [this] { moveStop(1); });
    stops->addSeparator();
    stops->addAction(QStringLiteral("整理券番号を振り直す(&R)"), this, &EditorWindow::renumberTickets);

    // The edits used most, one click away.
    QToolBar* bar = addToolBar(QStringLiteral("編集"));
    bar->setObjectName(QStringLiteral("editBar"));
    bar->setMovable(false);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    // Takes the actions the menu holds at this moment, separator included, so an action added to
    // the stops menu after this line would not reach the toolbar.
    bar->addActions(stops->actions());

    // The right button's menu: the same actions, on the cells under it.
    m_cellMenu = new QMenu(this);
    m_cellMenu->addActions({cut, copy, paste, clear, fill});
    m_cellMenu->addSeparator();
    m_cellMenu->addAction(insert);
    m_cellMenu->addAction(remove);
}

void EditorWindow::popupCellMenu(SheetView& view, const QPoint& at)
{
    // A click outside the selection selects the cell first, as a
    // spreadsheet does; inside it keeps the selection.
    const QModelIndex cell = view.indexAt(at);
    if (cell.isValid() && !view.selectionModel()->isSelected(cell))
        view.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    view.setFocus();
    // A click inside the selection changes no current cell, so the handler that normally records
    // the last view may not run. The menu's actions find their table through activeView, which
    // falls back on this.
    m_lastView = &view;
    m_cellMenu->popup(view.viewport()->mapToGlobal(at));
}

void EditorWindow::goToCells(SheetView& view)
{
    m_tabs->setCurrentWidget(&view);
    // Onto the row the stops list is on, when the table has no cell yet.
    if (!view.currentIndex().isValid() && m_shownRow >= 0)
        view.setCurrentIndex(view.model()->index(m_shownRow, 0));
    view.setFocus();
}

void EditorWindow::newRoute()
{
    // An empty path also puts the old file stamps out of use: saveTo compares them only when the
    // absolute target equals m_path. Unsaved changes are not asked about here; callers that could
    // lose some run maybeDiscard first.
    m_path.clear();
    Rows rows(1, newStop(Rows(), 0));
    m_store.replaceAll(std::move(rows));
    updateTitle();
    selectRow(0);
}

void EditorWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_path).fileName();
    // Qt shows the modified mark in place of [*]. Passing both strings in one arg call fills them
    // in a single pass, so a file named a%2.hy3 keeps its %2 instead of receiving the editor's
    // title.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kEditorTitle));
    setWindowModified(!m_store.undoStack().isClean());
}

void EditorWindow::tell(const QString& message)
{
    messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation, kEditorTitle, this);
}

// When the focus is outside the tables, as in the findings list or the section box, the table used
// last answers. Before any has been used it is the stops list, so the result is not null.
SheetView* EditorWindow::activeView() const
{
    for (SheetView* v : {m_stopsView, m_faresView, m_dataView}) {
        if (v->hasFocus()) return v;
    }
    return m_lastView ? m_lastView : m_stopsView;
}

// The result can be -1, when the active view has no current cell and no row is shown.
int EditorWindow::currentRow() const
{
    const SheetView* v = activeView();
    return v->currentIndex().isValid() ? v->currentIndex().row() : m_shownRow;
}

void EditorWindow::selectRow(int row)
{
    // The clamp below needs at least one row, since with none its upper bound would be -1, under
    // its lower bound of 0.
    if (m_store.rows().empty()) {
        showRow(-1);
        return;
    }
    // With 5 rows, 9 becomes 4 and -1 becomes 0.
    row = std::clamp(row, 0, int(m_store.rows().size()) - 1);
    const int column = m_stopsView->currentIndex().isValid() ? m_stopsView->currentIndex().column() : 0;
    m_stopsView->setCurrentIndex(m_stops.index(row, column));
    m_stopsView->scrollTo(m_stops.index(row, column));
    // Called outright because setting the index that is already current emits no signal, and the
    // preview would then keep the old row's frame.
    showRow(row);
}

void EditorWindow::followInStops(int row)
{
    // The stop of the grid's row, marked in the stops list without taking
    // the keyboard from the grid.
    const QScopedValueRollback following(m_following, true);
    // The list keeps the column it was in, so only its row follows the grid.
    const int column = m_stopsView->currentIndex().isValid() ? m_stopsView->currentIndex().column() : 0;
    const QModelIndex stop = m_stops.index(row, column);
    m_stopsView->selectionModel()->setCurrentIndex(stop, QItemSelectionModel::ClearAndSelect);
    m_stopsView->scrollTo(stop);
}

void EditorWindow::showRow(int row)
{
    // Only the upper end is limited. If row 7 of 8 is shown and one row goes, 7 becomes 6; with no
    // rows left the result is -1, and a -1 passed in stays -1. The casts keep the comparison
    // signed, as a size_t would turn -1 into a huge number.
    if (row >= int(m_store.rows().size())) row = int(m_store.rows().size()) - 1;
    m_shownRow = row;
    m_preview->showFrame(frameForRow(m_store.rows(), row, m_prefixMode));
}

void EditorWindow::setCheckSection(int section)
{
    m_section->setValue(section);
    // setValue emits nothing when the number stays the same, so the checks are run here in any
    // case. When it does change they run twice, to the same result.
    refreshChecks();
}

void EditorWindow::refreshChecks()
{
    // Cleared first, so a change from here on queues a new run.
    m_checksDue = false;
    m_verdict->setText(resetVerdictText(m_store.rows(), m_section->value()));
    m_findings->clear();
    std::vector<Finding> all = geoFindings(m_store.geo(), m_store.rows());
    for (Finding& f : findings(m_store.rows()))
        all.push_back(std::move(f));
    for (const Finding& f : all) {
        // Being given the list as parent adds the item to it, and the clear above deletes the
        // items of the previous run.
        auto* item = new QListWidgetItem(f.text, m_findings);
        item->setToolTip(f.text); // a long line runs past the pane
        item->setData(kRowRole, f.row);
        item->setData(kCellRole, f.cell);
    }
    if (m_findings->count() == 0) m_findings->addItem(QStringLiteral("問題は見つかりません"));
}

// This text and the findings date from the last refreshChecks, so right after an edit they lag
// until the event loop has run.
QString EditorWindow::verdictText() const
{
    return m_verdict->text();
}

// A route without findings still gives one entry, the line that says so.
QStringList EditorWindow::findingTexts() const
{
    QStringList out;
    for (int i = 0; i < m_findings->count(); ++i)
        out.append(m_findings->item(i)->text());
    return out;
}

} // namespace q58::editor
