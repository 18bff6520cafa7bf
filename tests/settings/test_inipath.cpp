// Where the settings file goes: beside the executable when that folder takes
// new files and the program is not installed, else the user's configuration
// folder, where a save succeeds.
#include "platform/AppPaths.h"
#include "settings/IniPath.h"
#include "settings/core/IniFile.h"
#include "settings/core/IniLayout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace q58;

namespace {

// The situations of the executable's folder that choosesFolder() sets up, one per data row.
enum class Exe { Writable, ReadOnly, UnderAFile, Missing, Installed };

// Creates an empty file, or empties an existing one; the destructor closes it. False if the folder
// does not take the file.
bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

Q_DECLARE_METATYPE(Exe)

class TestIniPath : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Set only by the read-only case, and tells cleanup() whose permissions to give back.
    QString m_exeDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Keep the user's real configuration folder out of it.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // This check also protects the user: cleanup() deletes userConfigDir() with all its
        // contents, so the redirection has to be in force before a test runs.
        QCOMPARE(userConfigDir(), m_config.path() + QStringLiteral("/q58"));
    }

    void cleanup()
    {
        if (!m_exeDir.isEmpty())
            QFile::setPermissions(m_exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_exeDir.clear();
        setExeOverride(QString(), QString());
        // The next test finds no configuration folder, so falling back to it includes creating it.
        QDir(userConfigDir()).removeRecursively();
    }

    void choosesFolder_data()
    {
        QTest::addColumn<Exe>("exe");
        QTest::addColumn<bool>("beside");
        QTest::newRow("writable folder") << Exe::Writable << true;
        QTest::newRow("read-only folder") << Exe::ReadOnly << false;
        QTest::newRow("folder under a regular file") << Exe::UnderAFile << false;
        QTest::newRow("folder gone") << Exe::Missing << false;
        QTest::newRow("installed, even where writable") << Exe::Installed << false;
    }

    void choosesFolder()
    {
        QFETCH(Exe, exe);
        QFETCH(bool, beside);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QString dir = tmp.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(dir));
        switch (exe) {
        case Exe::Writable:
            break;
        case Exe::ReadOnly:
            // Root writes through the permission bits.
            if (geteuid() == 0) QSKIP("root ignores folder permissions; the row under a file covers root");
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
            m_exeDir = dir;
            break;
        // A path that runs through a regular file can't be created or written by anyone, root
        // included.
        case Exe::UnderAFile:
            QVERIFY(touch(tmp.filePath(QStringLiteral("plain"))));
            dir = tmp.filePath(QStringLiteral("plain/bin"));
            break;
        case Exe::Missing:
            dir = tmp.filePath(QStringLiteral("gone"));
            break;
        // The folder itself stays writable as in the first row. Only share/q58 next to bin marks
        // the program as installed, and that has to win.
        case Exe::Installed:
            QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("share/q58"))));
            break;
        }
        setExeOverride(dir, QStringLiteral("Q58"));

        const QString path = iniFilePath();
        const QString folder = beside ? dir : userConfigDir();
        QCOMPARE(path, folder + QStringLiteral("/Q58.in4"));
        // For the fallback rows the folder did not exist before iniFilePath() was called.
        QVERIFY(QFileInfo(folder).isDir());

        // The probe leaves nothing behind.
        if (QFileInfo(dir).isDir())
            QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());

        // The quit's save succeeds wherever the file was put.
        const auto failed = saveIniFile(path, firstStartSettings(QDate(2024, 4, 1), 0, 0));
        // saveIniFile() returns something that tests true on failure, hence the negation.
        QVERIFY2(!failed, qPrintable(path));
        QVERIFY(QFileInfo(path).size() > 0);
    }

    // An existing file spelt in other letter case is the one used, in
    // either folder.
    void keepsExistingSpelling()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // Both letter cases differ from the default Q58.in4. Where file names are case-sensitive,
        // ignoring this file would start a second one beside it.
        QVERIFY(touch(tmp.filePath(QStringLiteral("q58.IN4"))));
        setExeOverride(tmp.path(), QStringLiteral("Q58"));
        QCOMPARE(iniFilePath(), tmp.filePath(QStringLiteral("q58.IN4")));

        // With the executable's folder gone the lookup moves to the configuration folder, made by
        // hand here because touch() does not create folders.
        setExeOverride(tmp.filePath(QStringLiteral("gone")), QStringLiteral("Q58"));
        QVERIFY(QDir().mkpath(userConfigDir()));
        QVERIFY(touch(userConfigDir() + QStringLiteral("/Q58.IN4")));
        QCOMPARE(iniFilePath(), userConfigDir() + QStringLiteral("/Q58.IN4"));
    }

    void probeNeedsAFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty text") << QString();
        QTest::newRow("a regular file") << QStringLiteral("plain");
        QTest::newRow("missing") << QStringLiteral("gone");
    }

    void probeNeedsAFolder()
    {
        QFETCH(QString, folder);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(touch(tmp.filePath(QStringLiteral("plain"))));
        // The empty text is passed on as it is: tmp.filePath() of an empty name gives the
        // temporary folder itself, which does accept files.
        QVERIFY(!folderAcceptsFiles(folder.isEmpty() ? folder : tmp.filePath(folder)));
        // The counterpart, without which a probe that refuses everything would pass.
        QVERIFY(folderAcceptsFiles(tmp.path()));
    }
};

QTEST_GUILESS_MAIN(TestIniPath)
#include "test_inipath.moc"
