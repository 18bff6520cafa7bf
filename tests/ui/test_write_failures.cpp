// Every writer of the programs against a file it cannot finish: under a
// file-size limit (as `ulimit -f` sets, SIGXFSZ ignored) and, when the test
// runs with Q58_FULL_DIR on a small file system of its own, with that file
// system full. Each must say so, naming the file, and leave the old bytes.
#include "FakeModal.h"
#include "RouteRows.h"
#include "app/SpeechSettingsStore.h"
#include "editor/EditorWindow.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelMenu.h"
#include "panel/FarePanelZoom.h"
#include "settings/HotkeyStore.h"
#include "settings/core/IniFile.h"
#include "settings/core/IniLayout.h"
#include "trip/core/FareCsv.h"
#include "trip/core/FareRules.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace q58;
using q58::test::FakeModal;

namespace {

struct Writer
{
    // Puts the old files in the folder; returns their names.
    std::function<QStringList(const QDir&)> prepare;
    // Writes over them; returns what the writer said when it failed, or
    // "(no failure)" when it reported none.
    std::function<QString(const QDir&)> write;
    // Under the size of what it writes: 4 KiB, less for the small files.
    rlim_t limit = 4096;
};

const QString kNoFailure = QStringLiteral("(no failure)");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Twenty-five stops: about 8 KB of fare data, past the 4 KiB limit.
editor::Rows longRoute(const QString& prefix)
{
    editor::Rows rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back(test::stop(prefix + QString::number(i + 1), int16_t(i + 1)));
    return rows;
}

QByteArray fareBytes(const QString& prefix)
{
    return std::get<QByteArray>(writeFareFile(longRoute(prefix)));
}

// The Q58.ini writers keep the other groups, so an old file with a long one
// makes each of them write past the limit.
QStringList oldIni(const QDir& d)
{
    QByteArray bytes = "[Notes]\n";
    for (int i = 0; i < 200; ++i)
        bytes += "line" + QByteArray::number(i) + "=kept as it was\n";
    put(d.filePath("Q58.ini"), bytes);
    return {QStringLiteral("Q58.ini")};
}

QString lastMessage(const FakeModal& modal)
{
    return modal.messages.isEmpty() ? kNoFailure : modal.messages.last().text + modal.messages.last().details;
}

QString editorSave(const QDir& d, const QString& to, bool reopen)
{
    FakeModal modal;
    editor::EditorWindow window;
    if (reopen && !window.openFile(d.filePath("12.hy3"))) return QStringLiteral("(did not open)");
    if (!reopen) window.store().replaceAll(longRoute(QStringLiteral("新")));
    return window.saveTo(d.filePath(to)) ? kNoFailure : lastMessage(modal);
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QStringLiteral("(hung)");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return kNoFailure;
    return QString::fromUtf8(p.readAllStandardError());
}

QString hy3tool()
{
    return QStringLiteral(HY3TOOL);
}

QString feed()
{
    return qEnvironmentVariable("Q58_SOURCE_DIR") + QStringLiteral("/samples/gtfs");
}

QStringList importArgs(const QDir& d, bool force)
{
    QStringList args{"gtfs", "import", feed(), "--trip", "R20_1_0800", "--route", "0020", "--out", d.path()};
    if (force) args << "--force";
    return args;
}

std::map<QString, Writer> writers()
{
    const auto oldFare = [](const QDir& d) {
        put(d.filePath("12.hy3"), fareBytes(QStringLiteral("旧")));
        return QStringList{"12.hy3"};
    };
    return {
        {"editor save", {oldFare, [](const QDir& d) { return editorSave(d, "12.hy3", true); }}},
        {"editor save as",
         {[](const QDir& d) {
              put(d.filePath("13.hy3"), fareBytes(QStringLiteral("別")));
              return QStringList{"13.hy3"};
          },
          [](const QDir& d) { return editorSave(d, "13.hy3", false); }}},
        {"editor CSV out",
         {[](const QDir& d) {
              put(d.filePath("12.csv"), QByteArray(6000, 'x'));
              return QStringList{"12.csv"};
          },
          [](const QDir& d) {
              FakeModal modal;
              editor::EditorWindow window;
              window.store().replaceAll(longRoute(QStringLiteral("新")));
              return window.exportCsv(d.filePath("12.csv")) ? kNoFailure : lastMessage(modal);
          }}},
        {"hy3tool make",
         {[](const QDir& d) {
              put(d.filePath("in.csv"), fareRecordsToCsv(longRoute(QStringLiteral("新"))).toUtf8());
              put(d.filePath("12.hy3"), fareBytes(QStringLiteral("旧")));
              return QStringList{"12.hy3"};
          },
          [](const QDir& d) {
              return run(hy3tool(), {"make", d.filePath("in.csv"), d.filePath("12.hy3")});
          }}},
        {"hy3tool gtfs import --force",
         {[](const QDir& d) {
              QProcess::execute(hy3tool(), importArgs(d, false));
              // Every old file differs from what the import writes.
              put(d.filePath("20.hy3"), readAll(d.filePath("20.hy3")) + QByteArray(5000, '\0'));
              put(d.filePath("20tp.csv"), readAll(d.filePath("20tp.csv")) + QByteArray(5000, ' '));
              put(d.filePath("20geo.csv"), readAll(d.filePath("20geo.csv")) + QByteArray(5000, ' '));
              return QStringList{"20.hy3", "20tp.csv", "20geo.csv"};
          },
          [](const QDir& d) { return run(hy3tool(), importArgs(d, true)); }, 1024}},
        {"settings file",
         {[](const QDir& d) {
              const AppSettings settings = firstStartSettings(QDate(2020, 1, 2), 10, 20);
              if (saveIniFile(d.filePath("Q58.in4"), settings)) return QStringList{"(not made)"};
              return QStringList{"Q58.in4"};
          },
          // The window shows the error's own text with the path beside it.
          [](const QDir& d) {
              const AppSettings settings = firstStartSettings(QDate(2021, 3, 4), 30, 40);
              const QString path = d.filePath("Q58.in4");
              const auto failed = saveIniFile(path, settings);
              return failed ? iniErrorMessage(*failed) + path : kNoFailure;
          },
          256}},
        {"keys",
         {oldIni,
          // The options dialog's page and the voice dialog name the file in their boxes.
          [](const QDir& d) {
              const QString path = d.filePath("Q58.ini");
              return saveHotkeys(KeyBindings::defaults(), path) ? kNoFailure : path;
          }}},
        {"voice",
         {oldIni,
          [](const QDir& d) {
              VoiceSettings voice;
              voice.voice = QStringLiteral("mei_normal");
              const QString path = d.filePath("Q58.ini");
              return saveSpeechSettings(voice, path) ? kNoFailure : path;
          }}},
        {"zoom",
         {oldIni,
          [](const QDir& d) {
              FakeModal modal;
              FarePanel panel;
              FarePanelZoom& zoom = attachPanelZoom(panel, d.filePath("Q58.ini"));
              auto* menu = zoom.findChild<FarePanelMenu*>();
              if (!menu) return QStringLiteral("(no menu)");
              menu->menu()->findChild<QAction*>(QStringLiteral("panelScale2"))->trigger();
              return lastMessage(modal);
          }}},
    };
}

} // namespace

// Fills the file system under folder until it takes no more; removed with the object.
class Filler
{
public:
    explicit Filler(const QDir& folder) : m_file(folder.filePath(QStringLiteral("filler")))
    {
        if (!m_file.open(QIODevice::WriteOnly)) return;
        const QByteArray block(4096, 'f');
        while (m_file.write(block) == block.size() && m_file.flush()) {
        }
        m_file.close();
    }
    ~Filler() { m_file.remove(); }

private:
    QFile m_file;
};

// The file-size limit for this process and the programs it starts, lifted again on leaving.
class SizeLimit
{
public:
    explicit SizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

class TestWriteFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As `trap "" XFSZ` does: a write past the limit fails instead of
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void oldBytesStay_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("full"); // false: under the size limit
        for (const auto& [name, writer] : writers()) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2-byte limit").arg(name).arg(writer.limit)))
                << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", full disk"))) << name << true;
        }
    }
    void oldBytesStay()
    {
        QFETCH(QString, writer);
        QFETCH(bool, full);
        const Writer w = writers().at(writer);
        QTemporaryDir scratch;
        QString folder = scratch.path();
        if (full) {
            folder = qEnvironmentVariable("Q58_FULL_DIR");
            if (folder.isEmpty())
                QSKIP("no small file system to fill (Q58_FULL_DIR; tests/tools/write_failures.sh)");
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
        }
        const QDir dir(folder);
        const QStringList names = w.prepare(dir);
        std::map<QString, QByteArray> before;
        for (const QString& name : names) {
            before[name] = readAll(dir.filePath(name));
            QVERIFY2(before[name] != "(unreadable)", qPrintable(name));
        }
        QString said;
        if (full) {
            const Filler filler(dir);
            said = w.write(dir);
        } else {
            const SizeLimit limit(w.limit);
            said = w.write(dir);
        }
        QVERIFY2(said != kNoFailure, "the writer reported no failure");
        QVERIFY2(said.contains(names.first()), qPrintable(said));
        for (const QString& name : names)
            QVERIFY2(readAll(dir.filePath(name)) == before[name], qPrintable(name));
        // Nothing of the attempt is left beside them.
        QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("in.csv"));
        for (const QString& name : names)
            left.removeAll(name);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
};

QTEST_MAIN(TestWriteFailures)
#include "test_write_failures.moc"
