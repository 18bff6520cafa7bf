// The route editor's files: open, save, save as, the CSV and the timetable
// feed in, the CSV out, and the question before changes are lost.
#include "editor/EditorDialogs.h"
#include "editor/EditorWindow.h"
#include "editor/core/RouteFiles.h"
#include "gtfs/ZipFeed.h"
#include "platform/Modal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <algorithm>

namespace q58::editor {
namespace {

const QString kHy3Filter = QStringLiteral("運賃データ (*.hy3)");

// A failed write, and the folder's part in it when it is the folder that
// refused.
QString writeFailure(const QString& path, const QString& failure)
{
    const auto folder = folderRefusal(path);
    return folder ? failure + QLatin1Char('\n') + *folder : failure;
}

} // namespace

// Path, stamps and rows change only once the file has been both read and parsed, so a failure
// leaves the open route as it was. Unsaved changes are not asked about here; openChosen does that
// first.
bool EditorWindow::openFile(const QString& path)
{
    const auto bytes = readWhole(path);
    if (const auto* e = std::get_if<QString>(&bytes)) {
        tell(*e);
        return false;
    }
    auto rows = rowsFromFareFile(std::get<QByteArray>(bytes));
    if (const auto* e = std::get_if<QString>(&rows)) {
        tell(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), *e));
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_stamp = stampOf(m_path);
    // Worked out before the rows are moved into the store below, as is the geo data, because both
    // need them whole.
    const auto change = roundTripChange(std::get<QByteArray>(bytes), std::get<Rows>(rows));
    GeoRows geo = readGeoBeside(m_path, std::get<Rows>(rows));
    m_geoStamp = stampOf(QFileInfo(m_path).dir().filePath(geo.fileName));
    m_store.replaceAll(std::move(std::get<Rows>(rows)), std::move(geo));
    updateTitle();
    selectRow(0);
    // A notice, not a failure: the route is already loaded and shown, so the result is still true.
    if (change) tell(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), *change));
    return true;
}

void EditorWindow::openChosen()
{
    // Asked before the picker opens. Answering No drops nothing yet, so cancelling the picker
    // afterwards keeps the changes.
    if (!maybeDiscard()) return;
    const QString path = modal().openFile(this, {{QStringLiteral("運賃データ"), QStringLiteral("*.hy3")}},
                                          QStringLiteral("運賃データを開く"));
    if (!path.isEmpty()) openFile(path);
}

// The order is encode, ask, write, then take over the new name. A route that cannot be encoded
// raises no question and touches no file, and the window's path, stamps and clean mark change only
// after the write succeeded.
bool EditorWindow::saveTo(const QString& path)
{
    const auto bytes = fareFileBytes(m_store.rows());
    if (const auto* e = std::get_if<QString>(&bytes)) {
        tell(*e);
        return false;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    const bool sameFile = target == m_path;
    // The stamp describes the file at m_path, so for any other target there is nothing to compare
    // and no question comes from here.
    const FileChange change = sameFile ? changeSince(m_stamp, stampOf(m_path)) : FileChange::None;
    if (!mayReplace(change, QFileInfo(m_path).fileName())) return false;
    const QString geoPath = QFileInfo(target).dir().filePath(geoFileName(target));
    const GeoSave geoSave = geoSaveOf(m_store.geo(), sameFile, QFileInfo::exists(geoPath));
    // The geo file read with the route is asked about the same way.
    const FileChange geoChange =
        sameFile && geoSave == GeoSave::Write ? changeSince(m_geoStamp, stampOf(geoPath)) : FileChange::None;
    if (!mayReplace(geoChange, geoFileName(target))) return false;
    // A link that was not there when the file was opened is replaced, never written through.
    const auto atLinkFor = [](FileChange c) {
        return c == FileChange::BecameLink ? AtLink::Replace : AtLink::WriteThrough;
    };
    if (!saveWithGeo(target, std::get<QByteArray>(bytes), {atLinkFor(change), atLinkFor(geoChange)}, geoPath,
                     geoSave))
        return false;
    // The geo rows now belong to the file saved; a file left beside the old
    // one stays the old one's.
    const bool kept = geoSave == GeoSave::Write || (geoSave == GeoSave::Leave && target == m_path);
    GeoRows geo = kept ? m_store.geo() : GeoRows();
    geo.fileName = geoFileName(target);
    m_path = target;
    m_stamp = stampOf(m_path);
    m_geoStamp = stampOf(geoPath);
    m_store.setGeo(std::move(geo));
    m_store.undoStack().setClean();
    // setClean signals only when the clean state changes. Saving an unchanged route under a new
    // name changes just the path, so the title is set here too.
    updateTitle();
    // The findings depend on the geo rows, which were just replaced, and the list should match by
    // the time the save returns.
    refreshChecks();
    return true;
}

bool EditorWindow::saveWithGeo(const QString& path, const QByteArray& bytes, std::pair<AtLink, AtLink> atLink,
                               const QString& geoPath, GeoSave geoSave)
{
    // With the geo file left alone there is just one file to write, so the staging below is not
    // needed.
    if (geoSave == GeoSave::Leave) {
        if (const auto failed = writeAtomically(path, bytes, atLink.first)) {
            tell(writeFailure(path, *failed));
            return false;
        }
        return true;
    }
    // Both written beside their targets before either is put in place.
    StagedFiles staged;
    // Tells the user and returns false, so each stage call can report and leave in one statement.
    const auto failedWrite = [&](const WriteFailure& f) {
        tell(writeFailure(f.path, QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(f.path, f.reason)));
        return false;
    };
    if (const auto failed = staged.stage(path, bytes, atLink.first)) return failedWrite(*failed);
    if (geoSave == GeoSave::Write) {
        if (const auto failed = staged.stage(geoPath, geoFileBytes(m_store.geo()), atLink.second))
            return failedWrite(*failed);
    }
    // A geo file that no longer says where the stops are goes aside first,
    // and comes back when the route cannot be put in place.
    const QString aside = staleGeoPath(geoPath);
    if (geoSave == GeoSave::MoveAside) {
        // QFile::rename does not overwrite, so an older set-aside file has to go first or the move
        // would fail.
        QFile::remove(aside);
        // Nothing has been committed at this point, so stopping here leaves the old route file in
        // place.
        if (!QFile::rename(geoPath, aside)) {
            tell(QStringLiteral("%1 を %2 に移せないので保存しません").arg(geoPath, aside));
            return false;
        }
    }
    const StagedFiles::Outcome done = staged.commit();
    if (!done.failure) return true;
    // The old route stays, so its geo file gets its name back. This is done before the message,
    // while the box is not yet holding things up.
    if (geoSave == GeoSave::MoveAside) QFile::rename(aside, geoPath);
    QString message =
        QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(done.failure->path, done.failure->reason);
    // Set when the commit could not be fully undone; the extra line names the file that was not
    // put back.
    if (done.mixed) message += QStringLiteral("\n%1 は元に戻せませんでした").arg(done.notPutBack);
    tell(writeFailure(done.failure->path, message));
    return false;
}

// Shows no message of its own. A missing file gives State::None, and one that cannot be read is
// handed to geoRowsOf as an error, so the route still opens. The None result carries the file name
// too, because the callers use it to find the path to stamp.
GeoRows EditorWindow::readGeoBeside(const QString& routePath, const Rows& rows)
{
    const QString name = geoFileName(routePath);
    const QString geoPath = QFileInfo(routePath).dir().filePath(name);
    if (!QFileInfo::exists(geoPath)) return GeoRows{GeoRows::State::None, name, QString(), {}, {}};
    // The size limit is passed to the read itself, so it applies before any parsing.
    const auto bytes = readWhole(geoPath, follow::kRouteGeoMaxBytes);
    if (const auto* e = std::get_if<QString>(&bytes))
        return geoRowsOf(name, follow::RouteGeoError{0, *e}, rows);
    return geoRowsOf(name, follow::readRouteGeo(std::get<QByteArray>(bytes)), rows);
}

// Only Changed and BecameLink raise a question; other values let the save go on. The promise that
// the link's target is untouched depends on saveTo choosing AtLink::Replace for BecameLink, so the
// two must be kept in step.
bool EditorWindow::mayReplace(FileChange change, const QString& name)
{
    QString question;
    if (change == FileChange::Changed)
        question = QStringLiteral("%1 は開いた後でほかのプログラムに変更されています。\n上書きしますか？");
    else if (change == FileChange::BecameLink)
        question = QStringLiteral("%1 は開いた後でシンボリックリンクに置き換えられています。\n"
                                  "リンクをこのファイルで置き換えますか？（リンク先は変更しません）");
    else
        return true;
    return messageBox(question.arg(name), MsgButtons::YesNo, MsgIcon::Exclamation, kEditorTitle, this) ==
           MsgResult::Yes;
}

// An untitled route has to be given a name first. False covers a cancelled picker as well as a
// failed write, and maybeDiscard counts on that.
bool EditorWindow::save()
{
    return m_path.isEmpty() ? saveAs() : saveTo(m_path);
}

// Returns an empty string when cancelled, which callers take as the sign to do nothing. The picker
// starts in the open file's folder, if there is one.
QString EditorWindow::askSavePath(const QString& title, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(this, title, m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Added only to a name typed without a suffix: 12 becomes 12.hy3 when the suffix is hy3.
    dialog.setDefaultSuffix(suffix);
    if (modal().exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

bool EditorWindow::saveAs()
{
    const QString path = askSavePath(QStringLiteral("名前を付けて保存"), kHy3Filter, QStringLiteral("hy3"));
    return !path.isEmpty() && saveTo(path);
}

bool EditorWindow::maybeDiscard()
{
    if (m_store.undoStack().isClean()) return true;
    const QString name = m_path.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_path).fileName();
    switch (messageBox(QStringLiteral("%1 への変更を保存しますか？").arg(name), MsgButtons::YesNoCancel,
                       MsgIcon::Question, kEditorTitle, this)) {
    case MsgResult::Yes:
        // The save's own result decides. If it fails or its picker is cancelled, the answer is
        // false and the changes stay open.
        return save();
    case MsgResult::No:
        return true;
    default:
        // Cancel, or any other way out of the box, counts as keeping the changes.
        return false;
    }
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (maybeDiscard())
        event->accept();
    else
        event->ignore();
}

bool EditorWindow::importCsv(const QString& path)
{
    const auto bytes = readWhole(path);
    if (const auto* e = std::get_if<QString>(&bytes)) {
        tell(*e);
        return false;
    }
    auto rows = rowsFromCsv(std::get<QByteArray>(bytes));
    if (const auto* e = std::get_if<QString>(&rows)) {
        tell(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), *e));
        return false;
    }
    // Put in as a labelled edit and not with replaceAll. m_path is left as it is, so a later save
    // writes these rows to the route file that was open, not to the CSV.
    if (const auto refused =
            m_store.edit(ReplaceRows{std::move(std::get<Rows>(rows))}, QStringLiteral("CSV の読み込み"))) {
        tell(*refused);
        return false;
    }
    selectRow(0);
    return true;
}

// Writes a copy only. The path, the stamps and the undo stack's clean mark are untouched, so a
// route with unsaved changes still counts as unsaved afterwards.
bool EditorWindow::exportCsv(const QString& path)
{
    if (const auto failed = writeAtomically(path, csvBytes(m_store.rows()))) {
        tell(writeFailure(path, *failed));
        return false;
    }
    return true;
}

// Each step can end the import: open the feed, list its stop patterns, let the user choose one,
// build the trip, test it. The open route is not touched until all of these have passed.
bool EditorWindow::importFeed(const QString& path)
{
    QString error;
    const auto feed = gtfs::openFeed(path, error);
    if (!feed) {
        tell(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    const auto patterns = gtfs::listStopPatterns(*feed);
    if (const auto* e = std::get_if<gtfs::FeedError>(&patterns)) {
        tell(e->text());
        return false;
    }
    const auto& list = std::get<std::vector<gtfs::StopPattern>>(patterns);
    if (list.empty()) {
        tell(QStringLiteral("便がありません"));
        return false;
    }
    TripDialog dialog(list, m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath(), this);
    // An accepted dialog can still have no trip chosen, shown by a negative index, which must not
    // reach the lookup below.
    if (modal().exec(dialog) != QDialog::Accepted || dialog.chosen() < 0) return false;
    const gtfs::StopPattern& chosen = list[size_t(dialog.chosen())];
    const auto imported = importTrip(*feed, chosen.tripId, dialog.group());
    if (const auto* e = std::get_if<QString>(&imported)) {
        tell(*e);
        return false;
    }
    const gtfs::RouteFiles& made = std::get<ImportedTrip>(imported).route;
    // A trial against an empty route, made before the question about unsaved changes, so the user
    // is not asked to give them up for a trip that would be refused.
    if (const auto refused = refusal(Rows(), ReplaceRows{made.records})) {
        tell(*refused);
        return false;
    }
    // Another trip is another route: it never takes the open file's name.
    if (!maybeDiscard()) return false;
    // Without a route number the trip goes into a fresh untitled route as an edit. With one, the
    // files are written first and then opened under that name.
    if (dialog.routeDigits().isEmpty()) {
        newRoute();
        m_store.edit(ReplaceRows{made.records}, QStringLiteral("GTFS-JP の読み込み"));
    } else if (!writeImported(std::get<ImportedTrip>(imported), dialog.routeDigits(), dialog.folder(),
                              dialog.writeTape())) {
        return false;
    }
    selectRow(0);
    statusBar()->showMessage(importSummary(std::get<ImportedTrip>(imported)));
    return true;
}

bool EditorWindow::writeImported(const ImportedTrip& imported, const QString& digits, const QString& folder,
                                 bool tape)
{
    // One to five ASCII digits: 42 and 00042 pass, while an empty string, 123456 and 12a do not.
    // The explicit range also turns away full-width digits, which QChar::isDigit would accept.
    if (digits.isEmpty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
        tell(QStringLiteral("系統番号は 0～99999 の数字です: %1").arg(digits));
        return false;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        tell(QStringLiteral("書き出すフォルダーがありません: %1").arg(folder));
        return false;
    }
    const auto files = routeOutputFiles(imported, digits, folder, tape);
    if (const auto* e = std::get_if<QString>(&files)) {
        tell(*e);
        return false;
    }
    const auto& list = std::get<std::vector<gtfs::OutputFile>>(files);
    // The first try may not overwrite, so an existing file comes back as Exists and leads to the
    // question. The question names one path, but a Yes repeats the write with overwriting allowed
    // for the whole list.
    auto failed = gtfs::writeAllOrNone(list, false);
    if (failed && failed->kind == gtfs::OutputError::Kind::Exists) {
        const auto answer =
            messageBox(QStringLiteral("%1 はすでにあります。置き換えますか？").arg(failed->path),
                       MsgButtons::YesNo, MsgIcon::Question, kEditorTitle, this);
        if (answer != MsgResult::Yes) return false;
        failed = gtfs::writeAllOrNone(list, true);
    }
    // Catches a failure of either attempt, the second one having replaced the first's result.
    if (failed) {
        tell(writeFailure(
            failed->path,
            QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(failed->path, failed->message)));
        return false;
    }
    // The route as written, saved and named.
    m_path = QFileInfo(list.front().path).absoluteFilePath();
    m_stamp = stampOf(m_path);
    GeoRows geo = readGeoBeside(m_path, imported.route.records);
    m_geoStamp = stampOf(QFileInfo(m_path).dir().filePath(geo.fileName));
    m_store.replaceAll(imported.route.records, std::move(geo));
    updateTitle();
    return true;
}

} // namespace q58::editor
