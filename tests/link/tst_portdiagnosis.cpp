/*
 * Checks the hints that explain why a serial port cannot be used: held by another process, no
 * permission, or device missing. It works on real system objects, namely pseudo-terminals, a file
 * given to another group and a lock file in /var/lock. Where the machine does not allow such a
 * setup, the test skips itself. The last part goes through QtComPort to show that a left-over lock
 * does not stop an open.
 */
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

#include "platform/portdiagnosis.h"
#include "platform/qtcomport.h"
#include "tests/support/ptypair.h"

// The Linux causes told beside the port messages.
class tst_portdiagnosis : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdersNameTheProcess()
    {
        PtyPair pty; // holds the slave open
        QVERIFY(pty.isValid());
        // The pty is held by this very process, so its own PID must close one of the entries; the
        // text before it is left open.
        const QString self = QStringLiteral("(PID %1)").arg(::getpid());
        const QStringList h = PortDiagnosis::holders(pty.slavePath());
        QVERIFY2(std::any_of(h.begin(), h.end(), [&](const QString& s) { return s.endsWith(self); }),
                 qPrintable(h.join(", ")));
        QVERIFY(PortDiagnosis::inUseHint(pty.slavePath()).contains(pty.slavePath()));
        QVERIFY(PortDiagnosis::holders("/nonexistent/tty").isEmpty());
    }

    void ptyIsRecognised()
    {
        PtyPair pty;
        QVERIFY(PortDiagnosis::isPty(pty.slavePath()));
        QTemporaryDir dir;
        const QString link = dir.filePath("zebu");
        QVERIFY(QFile::link(pty.slavePath(), link)); // the virtual terminal's symlink
        QVERIFY(PortDiagnosis::isPty(link));
        QVERIFY(!PortDiagnosis::isPty("/dev/null"));
        QVERIFY(!PortDiagnosis::isPty("/nonexistent/tty"));
    }

    void permissionHintNamesTheDevicesGroup()
    {
        const group* dialout = ::getgrnam("dialout");
        if (!dialout)
            QSKIP("no group dialout on this machine");
        gid_t groups[256];
        // getgroups returns -1 if the user has more than 256 groups; max turns that into an empty
        // range, and the effective group alone decides.
        const int n = std::max(::getgroups(256, groups), 0);
        const bool member = ::getegid() == dialout->gr_gid || std::count(groups, groups + n, dialout->gr_gid) > 0;
        if (member)
            QSKIP("this user is in dialout already");
        QTemporaryDir dir;
        // An ordinary file will do, because the hint is expected to name the group that owns the
        // path.
        const QString device = dir.filePath("ttyFAKE");
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Giving a file to a group one is not in needs privileges, so an ordinary user ends up
        // skipping here.
        if (::chown(QFile::encodeName(device).constData(), ::geteuid(), dialout->gr_gid) != 0)
            QSKIP("cannot give the file to group dialout");
        const QString hint = PortDiagnosis::permissionHint(device);
        QVERIFY2(hint.contains(QString::fromUtf8("Gruppe „dialout“")), qPrintable(hint));
        QVERIFY(hint.contains(device));
    }

    // A living process whose lock outlasted its hold on a pseudo-terminal number that was handed
    // out again must not keep the new owner of that number out.
    void orphanedLockGivesWay()
    {
        QProcess other; // started first, so it inherits no descriptor of the pseudo-terminal
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(other.waitForStarted());
        PtyPair pty;
        QVERIFY(pty.isValid());
        // mid(5) drops "/dev/" and the slash left over becomes an underscore: /dev/pts/7 gives
        // /var/lock/LCK..pts_7.
        const QString lockPath = QStringLiteral("/var/lock/LCK..") + pty.slavePath().mid(5).replace('/', '_');
        QFile lock(lockPath);
        if (!lock.open(QIODevice::WriteOnly))
            QSKIP("/var/lock is not writable here");
        // The PID is that of a running process, so a check for a dead owner would not be enough to
        // release this lock.
        lock.write(QByteArray::number(other.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        qputenv("VARNU_COM1", pty.slavePath().toLocal8Bit());
        {
            QtComPort port;
            port.setCommPort(1);
            port.setPortOpen(true);
            QVERIFY(port.PortOpen());
            // The open port now holds the lock, so it does not count as orphaned and the call must
            // refuse.
            QVERIFY(!PortDiagnosis::removeOrphanedLock(pty.slavePath())); // ours now
            port.setPortOpen(false);
        }
        // Closing the port must also take its own lock file away.
        QVERIFY(!QFile::exists(lockPath));
        other.kill();
        other.waitForFinished();
    }

    void missingHintNamesThePath()
    {
        QVERIFY(PortDiagnosis::missingHint("/dev/ttyUSB9")
                    .startsWith(QString::fromUtf8("Das Gerät /dev/ttyUSB9 ist nicht vorhanden")));
    }
};

QTEST_GUILESS_MAIN(tst_portdiagnosis)
#include "tst_portdiagnosis.moc"
