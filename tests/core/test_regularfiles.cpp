// Every reader of a file the user names refuses what is not a regular file
// (a FIFO would hold an ordinary open until someone writes to it, a folder
// reads as nothing) and says so; the safe writer will not replace one either.
#include "gtfs/core/FeedSource.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SafeWrite.h"
#include "preview/core/DesignFile.h"
#include "settings/core/IniFile.h"
#include "sound/core/AnnouncementFile.h"
#include "trip/core/FareRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace q58;

namespace {

// A reader at path: true when it refused the file as it should.
using Refuses = std::function<bool(const QString& path)>;

} // namespace

// Makes the std::function type known to Qt's meta-type system, so that a table column can carry it
// and QFETCH can take it out. The macro specializes a Qt template and therefore stands at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Refuses)

class TestRegularFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Crosses six readers with two kinds of path, which makes twelve rows. Each lambda turns its
    // reader's own result type into one bool, so a single test body serves them all.
    void readersRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<Refuses>("refuses");
        QTest::addColumn<bool>("fifo"); // else a folder
        const std::vector<std::pair<const char*, Refuses>> readers{
            {"any file",
             [](const QString& p) {
                 // get_if gives null when the read succeeded, so a wrong success makes the row
                 // fail and does not throw.
                 const auto r = readRegularFile(p);
                 const auto* e = std::get_if<ReadFailure>(&r);
                 return e && e->kind == ReadFailure::Kind::NotRegular && e->reason == "not a regular file";
             }},
            {"fare data of the reset",
             [](const QString& p) {
                 const auto r = readFareFileBytes(p);
                 const auto* e = std::get_if<FareFailure>(&r);
                 return e && e->kind == FareFailure::Kind::FileError &&
                        e->description.contains("ファイルではありません");
             }},
            {"announcements",
             [](const QString& p) { return readAnnouncementFile(p).error == AnnouncementError::NoFile; }},
            {"ticket design",
             [](const QString& p) {
                 const auto r = readPluginDesign(p);
                 const auto* e = std::get_if<DesignError>(&r);
                 return e && e->reason.contains("regular file");
             }},
            {"feed member",
             [](const QString& p) {
                 // The feed is opened on the parent folder and asked for the last part of the
                 // path, so here the test's stops.txt is read as a member of a feed.
                 gtfs::FolderFeed feed(QFileInfo(p).absolutePath());
                 return std::holds_alternative<gtfs::FeedError>(feed.read(QFileInfo(p).fileName()));
             }},
            {"settings file",
             [](const QString& p) {
                 // Defaults are passed in, but coming back with them is not enough: the status has
                 // to be Failed.
                 return loadIniFile(p, AppSettings{}).status == IniLoad::Status::Failed;
             }},
        };
        for (const auto& [name, reader] : readers) {
            QTest::newRow(qPrintable(QStringLiteral("%1, FIFO").arg(name))) << reader << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, folder").arg(name))) << reader << false;
        }
    }
    void readersRefuseWhatIsNotAFile()
    {
        QFETCH(Refuses, refuses);
        QFETCH(bool, fifo);
        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath(QStringLiteral("stops.txt"));
        // Nobody opens the other end, so a reader that used a blocking open would hang this row
        // instead of failing it. Mode 0644 lets the owner read, so permissions are not what makes
        // the reader refuse.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(path));
        QVERIFY(refuses(path));
    }

    void aRegularFileReadsWithinItsLimit()
    {
        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath(QStringLiteral("f"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("0123456789") == 10);
        f.close();
        QCOMPARE(std::get<QByteArray>(readRegularFile(path)), QByteArray("0123456789"));
        // One byte more than the limit comes back: with a limit of 3 the result is the four bytes
        // "0123". A result longer than the limit thus means the file is larger than allowed.
        QCOMPARE(std::get<QByteArray>(readRegularFile(path, 3)), QByteArray("0123"));
        const auto missing = readRegularFile(path + "x");
        QCOMPARE(std::get<ReadFailure>(missing).kind, ReadFailure::Kind::Missing);
    }

    void theWriterLeavesAFifoAlone()
    {
        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath(QStringLiteral("12.hy3"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        // The writer returns a failure, or something that tests false when the write went through.
        const auto failed = writeFileSafely(path, "bytes");
        QVERIFY(failed);
        QCOMPARE(failed->path, path);
        QVERIFY(failed->text().contains("not a regular file"));
        QCOMPARE(QFileInfo(path).isFile(), false);
        // QDir::System is needed for the listing to show a FIFO at all. With Hidden it would also
        // show a temporary file left behind by the refused write.
        const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        QCOMPARE(QDir(tmp.path()).entryList(all), QStringList{QStringLiteral("12.hy3")});
    }

    void aLinkIsReplacedOrWrittenThroughAsAsked()
    {
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        QFile notes(d.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
        notes.close();
        QVERIFY(QFile::link(d.filePath("notes.txt"), d.filePath("a")));
        QVERIFY(QFile::link(d.filePath("notes.txt"), d.filePath("b")));

        // Replace acts on the link itself: "a" becomes a regular file of its own and notes.txt
        // keeps its bytes.
        QVERIFY(!writeFileSafely(d.filePath("a"), "replaced", AtLink::Replace));
        QVERIFY(!QFileInfo(d.filePath("a")).isSymLink());
        QCOMPARE(std::get<QByteArray>(readRegularFile(d.filePath("a"))), QByteArray("replaced"));
        QCOMPARE(std::get<QByteArray>(readRegularFile(d.filePath("notes.txt"))), QByteArray("notes"));

        // Without the third argument the write follows the link, so "b" stays a link and the bytes
        // land in notes.txt.
        QVERIFY(!writeFileSafely(d.filePath("b"), "through"));
        QVERIFY(QFileInfo(d.filePath("b")).isSymLink());
        QCOMPARE(std::get<QByteArray>(readRegularFile(d.filePath("notes.txt"))), QByteArray("through"));
        // Nothing else is left in the folder.
        QCOMPARE(d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{"a", "b", "notes.txt"}));
    }

    // A link the staged files replaced comes back, with its own text, when a
    // later file of the set cannot be put in place.
    void aReplacedLinkIsPutBackWhenALaterFileFails()
    {
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        // The link's text is relative and no notes.txt exists in the folder, so putting it back
        // cannot depend on its target being there.
        QVERIFY(QFile::link(QStringLiteral("notes.txt"), d.filePath("1.hy3")));
        StagedFiles staged;
        QVERIFY(!staged.stage(d.filePath("1.hy3"), "new a", AtLink::Replace));
        QVERIFY(!staged.stage(d.filePath("1tp.csv"), "new b", AtLink::Replace));
        // Made after staging, so that only commit meets it. A file cannot be renamed over a
        // folder, and the folder inside keeps this one from being empty.
        QVERIFY(d.mkpath(QStringLiteral("1tp.csv/inside"))); // its rename now fails
        const StagedFiles::Outcome done = staged.commit();
        QVERIFY(done.failure);
        QCOMPARE(done.failure->path, d.filePath("1tp.csv"));
        // Not mixed: the set is back as it was, with no new file beside an old one.
        QVERIFY(!done.mixed);
        QCOMPARE(QFileInfo(d.filePath("1.hy3")).symLinkTarget(), d.filePath("notes.txt"));
        // symLinkTarget gives an absolute path and would look the same for a link rewritten with
        // absolute text, so the raw text is read too. readlink adds no terminating zero, hence the
        // cleared buffer and the size less one; 9 is the length of "notes.txt".
        char text[64] = {};
        QCOMPARE(::readlink(QFile::encodeName(d.filePath("1.hy3")).constData(), text, sizeof text - 1), 9);
        QCOMPARE(QByteArray(text), QByteArray("notes.txt"));
    }
};

QTEST_MAIN(TestRegularFiles)
#include "test_regularfiles.moc"
