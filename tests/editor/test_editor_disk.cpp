// The route editor and the file on disk: a save asks before it replaces a
// file someone else changed since it was opened (or put a link in its
// place), never writes through a link that was not there, and a FIFO or a
// folder is refused when opening instead of blocking. The route's geo file
// beside it follows its rows into the save, all or none.
#include "EditorFiles.h"
#include "FakeModal.h"
#include "RouteRows.h"
#include "editor/EditorWindow.h"
#include "editor/core/GeoRows.h"
#include "editor/core/RouteFiles.h"
#include "gtfs/ZipFeed.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using namespace q58;
using namespace q58::editor;
using q58::test::bytesOf;
using q58::test::contents;
using q58::test::FakeModal;
using q58::test::fourStops;
using q58::test::stop;
using q58::test::writeFile;

namespace {

// Stops A..D at S-A..S-D, four minutes apart from 08:00.
const QByteArray kFourStopsGeo = "row,stop_id,lat,lon,arrival,departure\n"
                                 "1,S-A,43.0000000,141.0000000,08:00:00,08:00:00\n"
                                 "2,S-B,43.0010000,141.0000000,08:04:00,08:04:00\n"
                                 "3,S-C,43.0020000,141.0000000,08:08:00,08:08:00\n"
                                 "4,S-D,43.0030000,141.0000000,08:12:00,08:12:00\n";

// A folder holding route 12 (stops A..D) and its geo file.
struct GeoFolder
{
    // Must be declared before dir, which is initialised from its path. The folder is deleted with
    // this object, so a test has to keep the GeoFolder alive while it uses the files.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    GeoFolder()
    {
        // The two names belong together: the geo file of 12.hy3 is 12geo.csv in the same folder,
        // and opening the route finds it there.
        writeFile(dir.filePath("12.hy3"), bytesOf(fourStops()));
        writeFile(dir.filePath("12geo.csv"), kFourStopsGeo);
    }
};

// The geo file's stop ids in row order, "" for a line without a place; the
// reason when it does not read.
QStringList geoIds(const QString& path)
{
    const auto geo = follow::readRouteGeo(contents(path));
    // The message comes back as the only entry, so a comparison with the expected ids fails and
    // prints why the file did not read.
    if (const auto* e = std::get_if<follow::RouteGeoError>(&geo)) return {e->message};
    QStringList ids;
    // A line without a place gives a null string, which Qt compares equal to the "" in the
    // expected lists.
    for (const follow::StopPlace& s : std::get<follow::RouteGeo>(geo).stops)
        ids << (s.hasPlace ? s.stopId : QString());
    return ids;
}

// What another program does to the open file.
using Meddling = std::function<void(const QDir&)>;

} // namespace

// Lets the function be a column of the test table. The macro has to stand at global scope, outside
// the unnamed namespace that holds the alias.
Q_DECLARE_METATYPE(Meddling)

class TestEditorDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveAsksWhenTheFileChanged_data()
    {
        QTest::addColumn<Meddling>("meddle");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("linkAfter"); // 12.hy3 is a symbolic link after the save
        // Writes two other stops in place of the four, so the file's size changes as well as its
        // content.
        const Meddling rewrite = [](const QDir& d) {
            writeFile(d.filePath("12.hy3"), bytesOf({stop("他", 1), stop("人", 2, {300})}));
        };
        // The file has to go first, because QFile::link does not replace an existing one. The new
        // link points to notes.txt, which a save must never reach.
        const Meddling link = [](const QDir& d) {
            QVERIFY(QFile::remove(d.filePath("12.hy3")));
            QVERIFY(QFile::link(d.filePath("notes.txt"), d.filePath("12.hy3")));
        };
        // No question is expected, so the No given as an answer must have no effect and the save
        // still succeeds.
        QTest::newRow("untouched") << Meddling([](const QDir&) {}) << false << MsgResult::No << false;
        QTest::newRow("rewritten, overwrite") << rewrite << true << MsgResult::Yes << false;
        QTest::newRow("rewritten, keep theirs") << rewrite << true << MsgResult::No << false;
        // Yes replaces the link itself by a regular file. The file it pointed to is not the one
        // the user agreed to overwrite.
        QTest::newRow("made a link, replace it") << link << true << MsgResult::Yes << false;
        QTest::newRow("made a link, leave it") << link << true << MsgResult::No << true;
        // With the file gone there is nothing of anyone's to lose, so the save makes it again
        // without asking.
        QTest::newRow("removed") << Meddling([](const QDir& d) { QFile::remove(d.filePath("12.hy3")); })
                                 << false << MsgResult::No << false;
    }
    void saveAsksWhenTheFileChanged()
    {
        QFETCH(Meddling, meddle);
        QFETCH(bool, asks);
        QFETCH(MsgResult, answer);
        QFETCH(bool, linkAfter);
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        const QString path = d.filePath("12.hy3");
        writeFile(path, bytesOf(fourStops()));
        writeFile(d.filePath("notes.txt"), "someone's notes\n");

        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(path));
        Rows edited = fourStops();
        edited[0].stopName = QStringLiteral("新");
        // Changed rows make the three possible contents differ: the file as opened, the other
        // program's version and the editor's.
        window.store().replaceAll(edited);
        meddle(d);
        // Read after the change and before the save, as the content a refused save must leave. For
        // the link this reads through to notes.txt.
        const QByteArray theirs = contents(path);
        // The answer must be waiting before saveTo is called, since the question is asked and
        // answered within that call.
        modal.messageAnswers.push_back(answer);
        const bool saved = window.saveTo(path);

        QCOMPARE(modal.messages.size(), asks ? 1 : 0);
        if (asks) QVERIFY2(modal.messages[0].text.contains("12.hy3"), qPrintable(modal.messages[0].text));
        // Written when nothing was asked or the answer was Yes. saveTo must report the same, so a
        // caller can tell a declined save from a done one.
        const bool written = !asks || answer == MsgResult::Yes;
        QCOMPARE(saved, written);
        QCOMPARE(contents(path), written ? bytesOf(edited) : theirs);
        QCOMPARE(QFileInfo(path).isSymLink(), linkAfter);
        // Holds for all cases, the replaced link included: the target keeps its text whether the
        // answer is Yes or No.
        QCOMPARE(contents(d.filePath("notes.txt")), QByteArray("someone's notes\n"));
        // The next save of the same file asks nothing: it is the one written.
        if (written) {
            // The save must take note of the file it has just written; otherwise its own change
            // would look like someone else's and be asked about.
            QVERIFY(window.saveTo(path));
            QCOMPARE(modal.messages.size(), asks ? 1 : 0);
        }
    }

    void aLinkThatWasThereIsWrittenThrough()
    {
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        writeFile(d.filePath("real.hy3"), bytesOf(fourStops()));
        // The link exists before the file is opened, so it is part of what the user chose. This is
        // the opposite of the case where the link appears afterwards.
        QVERIFY(QFile::link(d.filePath("real.hy3"), d.filePath("12.hy3")));
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        const Rows three{stop("A", 1), stop("B", 2, {100}), stop("C", 3, {110, 100})};
        window.store().replaceAll(three);
        QVERIFY(window.saveTo(d.filePath("12.hy3")));
        QVERIFY(modal.messages.isEmpty());
        // Both halves matter: the link must still be a link, and the new rows must be in real.hy3.
        // Replacing the link with a regular file would leave real.hy3 at its old rows.
        QVERIFY(QFileInfo(d.filePath("12.hy3")).isSymLink());
        QCOMPARE(contents(d.filePath("real.hy3")), bytesOf(three));
    }

    void theGeoFileFollowsTheRowsIntoTheSave()
    {
        const GeoFolder folder;
        const QDir& d = folder.dir;
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        // InStep means the geo lines match the rows one to one; the edits below must carry each
        // line along with its row.
        QCOMPARE(window.store().geo().state, GeoRows::State::InStep);
        RouteStore& store = window.store();
        // edit returns something that tests false when the edit went through, hence the negations.
        // Row indexes count from 0, and for RemoveRows the second number is a count.
        QVERIFY(!store.edit(MoveRow{1, 2}, "move"));                // A C B D
        QVERIFY(!store.edit(InsertRows{4, {stop("E", 5)}}, "add")); // A C B D E
        QVERIFY(!store.edit(RemoveRows{0, 1}, "delete"));           // C B D E
        QVERIFY(!store.edit(RemoveRows{1, 1}, "delete"));           // C D E
        // Undo has to bring back B's geo line as well as its row; S-B in the saved ids shows that
        // it did.
        store.undoStack().undo();                                   // C B D E: B's line is back
        QVERIFY(window.saveTo(d.filePath("12.hy3")));
        QVERIFY(modal.messages.isEmpty());
        QCOMPARE(contents(d.filePath("12.hy3")), bytesOf(store.rows()));
        // E was added in the editor and has no known place. Its line is still written, without a
        // stop id, so the file keeps one line per row.
        QCOMPARE(geoIds(d.filePath("12geo.csv")), (QStringList{"S-C", "S-B", "S-D", ""}));
        // The findings may come some time after the edit, so the check is repeated while events
        // are processed instead of being made once.
        QTRY_VERIFY(window.findingTexts().contains(QStringLiteral(
            "4 番目 E: 12geo.csv に位置がありません (位置連動では次の位置のある停留所で送ります)")));

        // Opened again, the two files still go together; saved as another
        // route, its geo file goes with it and the first stays the first's.
        EditorWindow again;
        // A fresh window reads the pair from disk, so this checks that the files as written match
        // each other, the line without a place included.
        QVERIFY(again.openFile(d.filePath("12.hy3")));
        QCOMPARE(again.store().geo().state, GeoRows::State::InStep);
        QVERIFY(again.saveTo(d.filePath("13.hy3")));
        QCOMPARE(contents(d.filePath("13geo.csv")), contents(d.filePath("12geo.csv")));
    }

    void aGeoFileChangedSinceIsAskedAbout()
    {
        const GeoFolder folder;
        const QDir& d = folder.dir;
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        // Removes D, so the geo lines the editor will write differ both from the file as opened
        // and from the other program's version.
        QVERIFY(!window.store().edit(RemoveRows{3, 1}, "delete"));
        // Imported again meanwhile, with other places.
        const QByteArray theirs = QByteArray(kFourStopsGeo).replace("141.0000000", "141.5000000");
        writeFile(d.filePath("12geo.csv"), theirs);
        // No comes first on purpose: a declined save must change nothing, so the second attempt
        // meets the same situation and has to ask again.
        for (const MsgResult reply : {MsgResult::No, MsgResult::Yes}) {
            modal.messageAnswers.push_back(reply);
            QCOMPARE(window.saveTo(d.filePath("12.hy3")), reply == MsgResult::Yes);
            QCOMPARE(modal.messages.back().text,
                     QStringLiteral(
                         "12geo.csv は開いた後でほかのプログラムに変更されています。\n上書きしますか？"));
            // No: neither file is written.
            QCOMPARE(contents(d.filePath("12.hy3")) == bytesOf(fourStops()), reply == MsgResult::No);
            // Only the geo file was changed outside, but a No also keeps the route file from being
            // written. Otherwise the new rows would stand beside a geo file made for the old ones.
            QCOMPARE(contents(d.filePath("12geo.csv")) == theirs, reply == MsgResult::No);
        }
        // After Yes the file comes from the editor's own lines: three ids, with D gone.
        QCOMPARE(geoIds(d.filePath("12geo.csv")), (QStringList{"S-A", "S-B", "S-C"}));
        // One question for each attempt. The route file was not changed outside, so it adds none.
        QCOMPARE(modal.messages.size(), 2);
    }

    void aFailedWriteLeavesBothOldFiles_data()
    {
        QTest::addColumn<QString>("blocked"); // replaced by a folder after opening
        QTest::newRow("the route file") << "12.hy3";
        QTest::newRow("the geo file") << "12geo.csv";
    }
    void aFailedWriteLeavesBothOldFiles()
    {
        QFETCH(QString, blocked);
        const GeoFolder folder;
        const QDir& d = folder.dir;
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        QVERIFY(!window.store().edit(RemoveRows{0, 1}, "delete"));
        QVERIFY(QFile::remove(d.filePath(blocked)));
        // A folder with something in it now has the file's name, so a file cannot simply be moved
        // over it and the write must fail.
        QVERIFY(d.mkpath(blocked + "/inside"));
        // The folder counts as a change since opening, so the save may ask first. With Yes it goes
        // on to the write, which is the step under test.
        modal.messageAnswers.push_back(MsgResult::Yes); // replace the file changed since
        QVERIFY(!window.saveTo(d.filePath("12.hy3")));
        QVERIFY(!modal.messages.isEmpty());
        QVERIFY2(modal.messages.back().text.contains(QStringLiteral("書き込めません")),
                 qPrintable(modal.messages.back().text));
        // Whichever of the two files is blocked, the other must still hold its old bytes. Having
        // one new and one old would put the geo lines out of step with the rows.
        if (blocked != "12.hy3") QCOMPARE(contents(d.filePath("12.hy3")), bytesOf(fourStops()));
        if (blocked != "12geo.csv") QCOMPARE(contents(d.filePath("12geo.csv")), kFourStopsGeo);
        QVERIFY(QFileInfo(d.filePath(blocked)).isDir());
        // A failed save must leave the edit marked as unsaved, so that it is not lost by closing
        // the window as if it were on disk.
        QVERIFY(!window.store().undoStack().isClean());
    }

    void aGeoFileThatNoLongerMatchesIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("geo");
        QTest::addColumn<bool>("stale"); // the rows are replaced by other stops
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QStringList>("after"); // the folder's files after the save
        // None of the old stops remain, so the places belong to nothing in the new rows. The save
        // moves the file to 12geo.stale.csv, which keeps it from being taken for the route's geo
        // file.
        QTest::newRow("other stops read from a CSV")
            << kFourStopsGeo << true
            << QStringLiteral("12geo.csv は古くなりました (停留所が別の停留所に置き換えられました)。"
                              "保存すると 12geo.stale.csv に移し、位置連動はできなくなります")
            << QStringList{"12.hy3", "12geo.stale.csv"};
        // Unreadable: told, and never written over or moved.
        QTest::newRow("malformed") << QByteArray("row,stop_id,lat,lon\n") << false
                                   << QStringLiteral(
                                          "12geo.csv を使えません (1 行目: the header is not "
                                          "\"row,stop_id,lat,lon,arrival,departure\")。保存しても変えません")
                                   << QStringList{"12.hy3", "12geo.csv"};
        // Cutting the text at "4,S-D" leaves three well-formed lines for four stops. The counts
        // must agree, since a line belongs to a stop by its row.
        QTest::newRow("a row short") << kFourStopsGeo.left(kFourStopsGeo.indexOf("4,S-D")) << false
                                     << QStringLiteral("12geo.csv を使えません (3 行あり、運賃データの 4 "
                                                       "停留所と合いません)。保存しても変えません")
                                     << QStringList{"12.hy3", "12geo.csv"};
    }
    void aGeoFileThatNoLongerMatchesIsSetAside()
    {
        QFETCH(QByteArray, geo);
        QFETCH(bool, stale);
        QFETCH(QString, finding);
        QFETCH(QStringList, after);
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        writeFile(d.filePath("12.hy3"), bytesOf(fourStops()));
        writeFile(d.filePath("12geo.csv"), geo);
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        QVERIFY(modal.messages.isEmpty()); // told in the checks, not in a box
        const Rows other{stop("X", 1), stop("Y", 2, {150})};
        if (stale) QVERIFY(!window.store().edit(ReplaceRows{other}, "CSV"));
        // The finding has to appear before the save, while the user can still decide against it.
        QTRY_VERIFY(window.findingTexts().contains(finding));
        QVERIFY(window.saveTo(d.filePath("12.hy3")));
        // QDir lists by name and "." sorts before "g", so the route file is first and after[1] is
        // the geo file under whichever name it now has.
        QCOMPARE(d.entryList(QDir::Files), after);
        // Moved aside or left alone, the geo file keeps its bytes exactly.
        QCOMPARE(contents(d.filePath(after[1])), geo);
        // Once the stale file is moved away, the route has no geo file and the state is None. A
        // file that could not be used is still there, so its state stays Unreadable.
        QCOMPARE(window.store().geo().state, stale ? GeoRows::State::None : GeoRows::State::Unreadable);
    }

    void notARegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void notARegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath("x.hy3");
        // Opening a FIFO for reading waits until someone opens it for writing, and nobody does
        // here. Without a check made before opening, the test would hang instead of failing.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(path));
        FakeModal modal;
        EditorWindow window;
        QVERIFY(!window.openFile(path));
        QVERIFY(!window.importCsv(path));
        QString error;
        // openFeed runs for both kinds, but only the FIFO has to be refused; for a folder either
        // result is accepted.
        QVERIFY(!gtfs::openFeed(path, error) || kind == "folder");
        // One message each from openFile and importCsv. openFeed reports through its error text
        // and shows no box.
        QCOMPARE(modal.messages.size(), 2);
        QVERIFY2(modal.messages[0].text.contains(QStringLiteral("ファイルではありません")),
                 qPrintable(modal.messages[0].text));
        if (kind == "fifo") QCOMPARE(error, QStringLiteral("not a regular file"));
    }
};

// The tests create an EditorWindow and wait on events, so an application object must exist before
// they start; this main creates it.
QTEST_MAIN(TestEditorDisk)
#include "test_editor_disk.moc"
