#pragma once
// The route editor's window: the stops list beside the fare triangle and
// the other data columns, the preview of the selected row on the panel and
// the checks below them, the file and edit menus. Questions and pickers go
// through the modal seam.
#include "editor/PanelPreview.h"
#include "editor/RouteStore.h"
#include "editor/SheetModels.h"
#include "editor/core/RouteFiles.h"
#include "gtfs/core/GtfsRoute.h"
#include "platform/core/FileStamp.h"
#include "platform/core/SafeWrite.h"

#include <QMainWindow>
#include <QString>

class QLabel;
class QListWidget;
class QMenu;
class QSpinBox;
class QTabWidget;

namespace q58::editor {

class SheetView;

inline const QString kEditorTitle = QStringLiteral("運賃データ編集");

class EditorWindow final : public QMainWindow
{
    Q_OBJECT
public:
    // Without a painter the preview is the emulator's own fare panel.
    explicit EditorWindow(FramePainter painter = FramePainter(), QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Each returns true when done; failures are told in a message box.
    bool openFile(const QString& path);
    bool saveTo(const QString& path);
    bool importCsv(const QString& path);
    bool exportCsv(const QString& path);
    // The feed is a zip or a folder; the trip is chosen in a dialog. It
    // becomes a new untitled route, or is written at once as the route
    // number chosen there (with its announcement file when asked) and
    // opened as that file. Unsaved changes are asked about first.
    bool importFeed(const QString& path);

    // True when there is nothing unsaved, or the user chose to save it or
    // let it go.
    bool maybeDiscard();

    RouteStore& store() { return m_store; }
    const QString& filePath() const { return m_path; }
    SheetView& stopsView() { return *m_stopsView; }
    SheetView& faresView() { return *m_faresView; }
    SheetView& dataView() { return *m_dataView; }
    PanelPreview& preview() { return *m_preview; }
    QMenu& cellMenu() { return *m_cellMenu; }
    QString verdictText() const;
    QStringList findingTexts() const;
    void setCheckSection(int section);
    // The row the preview shows.
    int shownRow() const { return m_shownRow; }

    // Actions of the menus, for the tests to trigger.
    bool save();
    bool saveAs();
    void newRoute();
    void openChosen();
    void fillSelection();
    void addStop();
    void insertStop();
    void deleteStops();
    void moveStop(int by);
    // Ticket numbers 1, 2, 3... in route order, one step to undo.
    void renumberTickets();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void goToCells(SheetView& view);
    QWidget* buildChecks();
    void updateTitle();
    void refreshChecks();
    void showRow(int row);
    void tell(const QString& message);
    SheetView* activeView() const;
    int currentRow() const;
    void selectRow(int row);
    void followInStops(int row);
    void popupCellMenu(SheetView& view, const QPoint& at);
    // The imported route's files written as the route number into folder,
    // then open as that file.
    bool writeImported(const ImportedTrip& imported, const QString& digits, const QString& folder, bool tape);
    QString askSavePath(const QString& title, const QString& filter, const QString& suffix);
    // The route file's bytes to path, with what geoSave says of the geo file
    // at geoPath; told when it fails.
    // atLink: for the route file, then for the geo file.
    bool saveWithGeo(const QString& path, const QByteArray& bytes, std::pair<AtLink, AtLink> atLink,
                     const QString& geoPath, GeoSave geoSave);
    static GeoRows readGeoBeside(const QString& routePath, const Rows& rows);
    // Asks before a save replaces a file (named name) changed on disk since
    // it was opened or saved.
    bool mayReplace(FileChange change, const QString& name);

    EmulatorPanel* m_panel = nullptr;
    qint16 m_prefixMode = 1;
    RouteStore m_store;
    StopsModel m_stops;
    CellsModel m_fares;
    CellsModel m_data;
    QString m_path;
    FileStamp m_stamp;    // the file at m_path as last read or written
    FileStamp m_geoStamp; // its geo file, the same way
    SheetView* m_stopsView = nullptr;
    SheetView* m_faresView = nullptr;
    SheetView* m_dataView = nullptr;
    QTabWidget* m_tabs = nullptr;
    PanelPreview* m_preview = nullptr;
    QSpinBox* m_section = nullptr;
    QLabel* m_verdict = nullptr;
    QListWidget* m_findings = nullptr;
    int m_shownRow = -1;
    bool m_checksDue = false;
    SheetView* m_lastView = nullptr;
    bool m_following = false; // the stops list is being moved to the grid's row
    QMenu* m_cellMenu = nullptr;
};

} // namespace q58::editor
