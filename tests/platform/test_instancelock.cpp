// One run per settings file: the lock is held while its object lives,
// refused to a second holder, and taken over from a process that has gone.
#include "platform/InstanceLock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

class TestInstanceLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneHolderPerSettingsFile()
    {
        QTemporaryDir runtime;
        const QString settings = QStringLiteral("/home/a/.config/q58/Q58.in4");
        {
            const InstanceLock first(settings, runtime.path());
            QCOMPARE(first.state(), InstanceLock::State::Held);
            QVERIFY(QFile::exists(first.path()));
            const InstanceLock second(settings, runtime.path());
            QCOMPARE(second.state(), InstanceLock::State::HeldByAnother);
            QCOMPARE(second.holder(), QCoreApplication::applicationPid());
            QCOMPARE(second.path(), first.path());
            // Another settings file is another run's business.
            const InstanceLock other(QStringLiteral("/media/stick/Q58.in4"), runtime.path());
            QCOMPARE(other.state(), InstanceLock::State::Held);
            QVERIFY(other.path() != first.path());
        }
        QCOMPARE(InstanceLock(settings, runtime.path()).state(), InstanceLock::State::Held);
    }

    // A lock file left by a process that has ended, however new, is stale.
    void aGoneHoldersLockIsTakenOver()
    {
        QTemporaryDir runtime;
        const QString settings = QStringLiteral("/home/a/.config/q58/Q58.in4");
        QString path;
        QByteArray written; // the lock file as a run writes it
        {
            const InstanceLock held(settings, runtime.path());
            path = held.path();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        QVERIFY(!QFile::exists(path));
        // Its number read while it runs (it reads 0 once ended).
        QProcess gone;
        gone.start(QStringLiteral("cat"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        gone.closeWriteChannel();
        QVERIFY(gone.waitForFinished());
        // The same file, with the process that has ended as its holder.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(pid) + written.mid(written.indexOf('\n')));
        file.close();
        QCOMPARE(InstanceLock(settings, runtime.path()).state(), InstanceLock::State::Held);
    }

    void noFolderNoLock()
    {
        const InstanceLock lock(QStringLiteral("/x/Q58.in4"), QStringLiteral("/proc/q58-no-such-folder"));
        QCOMPARE(lock.state(), InstanceLock::State::Unavailable);
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instancelock.moc"
