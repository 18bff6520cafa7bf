// The route editor and the file on disk: a save asks before it replaces a
// file someone else changed since it was opened (or put a link in its
// place), never writes through a link that was not there, and a FIFO or a
// folder is refused when opening instead of blocking.
#include "FakeModal.h"
#include "RouteRows.h"
#include "editor/EditorWindow.h"
#include "editor/core/RouteFiles.h"
#include "gtfs/ZipFeed.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using namespace q58;
using namespace q58::editor;
using q58::test::FakeModal;
using q58::test::fourStops;
using q58::test::stop;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const Rows& rows)
{
    return std::get<QByteArray>(fareFileBytes(rows));
}

// What another program does to the open file.
using Meddling = std::function<void(const QDir&)>;

} // namespace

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
        const Meddling rewrite = [](const QDir& d) {
            writeFile(d.filePath("12.hy3"), bytesOf({stop("他", 1), stop("人", 2, {300})}));
        };
        const Meddling link = [](const QDir& d) {
            QVERIFY(QFile::remove(d.filePath("12.hy3")));
            QVERIFY(QFile::link(d.filePath("notes.txt"), d.filePath("12.hy3")));
        };
        QTest::newRow("untouched") << Meddling([](const QDir&) {}) << false << MsgResult::No << false;
        QTest::newRow("rewritten, overwrite") << rewrite << true << MsgResult::Yes << false;
        QTest::newRow("rewritten, keep theirs") << rewrite << true << MsgResult::No << false;
        QTest::newRow("made a link, replace it") << link << true << MsgResult::Yes << false;
        QTest::newRow("made a link, leave it") << link << true << MsgResult::No << true;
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
        window.store().replaceAll(edited);
        meddle(d);
        const QByteArray theirs = contents(path);
        modal.messageAnswers.push_back(answer);
        const bool saved = window.saveTo(path);

        QCOMPARE(modal.messages.size(), asks ? 1 : 0);
        if (asks) QVERIFY2(modal.messages[0].text.contains("12.hy3"), qPrintable(modal.messages[0].text));
        const bool written = !asks || answer == MsgResult::Yes;
        QCOMPARE(saved, written);
        QCOMPARE(contents(path), written ? bytesOf(edited) : theirs);
        QCOMPARE(QFileInfo(path).isSymLink(), linkAfter);
        QCOMPARE(contents(d.filePath("notes.txt")), QByteArray("someone's notes\n"));
        // The next save of the same file asks nothing: it is the one written.
        if (written) {
            QVERIFY(window.saveTo(path));
            QCOMPARE(modal.messages.size(), asks ? 1 : 0);
        }
    }

    void aLinkThatWasThereIsWrittenThrough()
    {
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        writeFile(d.filePath("real.hy3"), bytesOf(fourStops()));
        QVERIFY(QFile::link(d.filePath("real.hy3"), d.filePath("12.hy3")));
        FakeModal modal;
        EditorWindow window;
        QVERIFY(window.openFile(d.filePath("12.hy3")));
        const Rows three{stop("A", 1), stop("B", 2, {100}), stop("C", 3, {110, 100})};
        window.store().replaceAll(three);
        QVERIFY(window.saveTo(d.filePath("12.hy3")));
        QVERIFY(modal.messages.isEmpty());
        QVERIFY(QFileInfo(d.filePath("12.hy3")).isSymLink());
        QCOMPARE(contents(d.filePath("real.hy3")), bytesOf(three));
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
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkdir(path));
        FakeModal modal;
        EditorWindow window;
        QVERIFY(!window.openFile(path));
        QVERIFY(!window.importCsv(path));
        QString error;
        QVERIFY(!gtfs::openFeed(path, error) || kind == "folder");
        QCOMPARE(modal.messages.size(), 2);
        QVERIFY2(modal.messages[0].text.contains(QStringLiteral("ファイルではありません")),
                 qPrintable(modal.messages[0].text));
        if (kind == "fifo") QCOMPARE(error, QStringLiteral("not a regular file"));
    }
};

QTEST_MAIN(TestEditorDisk)
#include "test_editor_disk.moc"
