/*
 * Explains from Linux's own records why a serial device will not open. holders compares the
 * descriptor links under /proc with the resolved device path; inUseHint and removeOrphanedLock
 * search its "name (PID n)" entries by their ending, so that text form must stay the same in all
 * three. permissionHint compares the group of the device node with the groups of the process and
 * with the group database. Nothing is kept between calls, and only removeOrphanedLock changes
 * anything: it deletes a file.
 */
#include "portdiagnosis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace PortDiagnosis {
namespace {

// The process may have ended since /proc was listed; its name is then "?".
QString processName(const QString& pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// getgrgid returns storage that a later call may overwrite, so the name is copied at once. A gid
// without an entry is shown as its number.
QString groupName(gid_t gid)
{
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// Asks for the groups this process runs with, which do not follow later edits of the group
// database. The effective gid is tested apart because getgroups need not include it.
bool inGroupNow(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == gid)
            return true;
    return false;
}

// Reads the member list of the group database. Listed here but not found by inGroupNow means that
// a new login is needed.
bool listedInGroup(gid_t gid)
{
    const group* g = ::getgrgid(gid);
    const QByteArray user = qgetenv("USER");
    if (!g || user.isEmpty())
        return false;
    for (char** m = g->gr_mem; m && *m; ++m)
        if (user == *m)
            return true;
    return false;
}

} // namespace

QStringList holders(const QString& device)
{
    // The links under /proc name the real node, so a device given as a symbolic link is resolved
    // before comparing. A path that does not exist resolves to an empty string and has no holders.
    const QString target = QFileInfo(device).canonicalFilePath();
    QStringList out;
    if (target.isEmpty())
        return out;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QFileInfoList links = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fd : links) {
            if (fd.symLinkTarget() == target) {
                out << QStringLiteral("%1 (PID %2)").arg(processName(pid), pid);
                // One match is enough: a process with several descriptors on the device is listed
                // once.
                break;
            }
        }
    }
    return out;
}

bool isPty(const QString& device)
{
    const QString path = QFileInfo(device).canonicalFilePath();
    if (path.startsWith(QLatin1String("/dev/pts/")))
        return true;
    struct stat st {};
    // st_rdev is meaningful for device nodes alone, so other file types end here.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143; // Unix98 pty slaves
}

QString missingHint(const QString& device)
{
    QStringList present;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& p : ports)
        present << p.systemLocation();
    QString hint = QStringLiteral("Das Gerät %1 ist nicht vorhanden (Adapter nicht angesteckt?).").arg(device);
    if (!present.isEmpty())
        hint += QStringLiteral(" Vorhanden: %1.").arg(present.join(QStringLiteral(", ")));
    return hint;
}

QString inUseHint(const QString& device)
{
    QStringList others = holders(device);
    // The opening bracket is part of the match: "(PID 42)" does not fit an entry ending in "(PID
    // 142)".
    const QString self = QStringLiteral("(PID %1)").arg(::getpid());
    const bool ourselves = others.removeIf([&](const QString& h) { return h.endsWith(self); }) > 0;
    if (!others.isEmpty()) {
        QString hint = QStringLiteral("Das Gerät %1 wird von einem anderen Programm benutzt: %2.")
                           .arg(device, others.join(QStringLiteral(", ")));
        const QString all = others.join(QLatin1Char(' '));
        if (all.contains(QLatin1String("brltty")) || all.contains(QLatin1String("ModemManager")))
            hint += QStringLiteral(" brltty und ModemManager belegen USB-Seriell-Adapter gern; "
                                   "das Paket brltty entfernen oder ModemManager für das Gerät abschalten.");
        return hint;
    }
    if (ourselves)
        return QStringLiteral("Das Gerät %1 ist in Varnu schon geöffnet.").arg(device);
    return QStringLiteral("Das Gerät %1 ist gesperrt (Sperrdatei in /var/lock oder exklusiv geöffnet).").arg(device);
}

QString permissionHint(const QString& device)
{
    struct stat st {};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return {};
    const QString group = groupName(st.st_gid);
    // A process already in the group is refused for some other reason, so this text names no
    // group.
    if (inGroupNow(st.st_gid))
        return QStringLiteral("Keine Berechtigung für %1.").arg(device);
    if (listedInGroup(st.st_gid))
        return QStringLiteral("Keine Berechtigung für %1: der Benutzer ist in der Gruppe „%2“ eingetragen, "
                              "diese Anmeldung weiß davon noch nichts - neu anmelden.")
            .arg(device, group);
    return QStringLiteral("Keine Berechtigung für %1: der Benutzer gehört nicht zur Gruppe „%2“ "
                          "(sudo usermod -aG %2 $USER, danach neu anmelden).")
        .arg(device, group);
}

bool removeOrphanedLock(const QString& device)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    // The five characters of "/dev/" are cut off next, so the path has to begin with them:
    // /dev/pts/3 gives LCK..pts_3.
    if (!target.startsWith(QLatin1String("/dev/")))
        return false;
    // Qt names the lock after the device below /dev, slashes turned into underscores.
    const QString name = QStringLiteral("LCK..") + target.mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList dirs{
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
    // The first lock file that can be read decides; later directories are not tried, whatever the
    // outcome.
    for (const QString& dir : dirs) {
        QFile lock(dir + QLatin1Char('/') + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        bool numeric = false;
        const qint64 pid = lock.readLine().trimmed().toLongLong(&numeric);
        lock.close();
        // A lock without a usable PID, or with the PID of this process, stays.
        if (!numeric || pid <= 0 || pid == ::getpid())
            return false;
        const QString self = QStringLiteral("(PID %1)").arg(pid);
        const QStringList using_ = holders(device);
        if (std::any_of(using_.begin(), using_.end(), [&](const QString& h) { return h.endsWith(self); }))
            return false;
        // A living process that no longer has the device open: after it closed the device, its
        // pseudo-terminal number was handed out again before its lock was gone.
        return lock.remove();
    }
    return false;
}

QString vanishedHint(const QString& device)
{
    return QStringLiteral("Das Gerät %1 ist nicht mehr vorhanden (abgesteckt?).").arg(device);
}

} // namespace PortDiagnosis
