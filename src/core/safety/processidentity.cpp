/*
 * Describes a process well enough to tell later whether it still runs. OwnProcessIdentity gathers
 * the values, serialize and Parse turn them into text lines and back, and FateOf compares a
 * recorded identity with its own, read once, and then with /proc. A process number can be given
 * out again, so the start time and the program file are compared as well.
 */
#include "processidentity.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <unistd.h>

#include <climits>

namespace {

QByteArray ReadLink(const QByteArray &path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
    // readlink writes no terminating zero, so the returned length sets the size; a failure gives
    // an empty array.
    return length > 0 ? QByteArray(buffer, length) : QByteArray();
}

QString Executable(qint64 pid)
{
    QByteArray path = ReadLink("/proc/" + QByteArray::number(pid) + "/exe");
    // An editor that runs on while its program file is replaced by an update is still ours.
    const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFile::decodeName(path);
}

struct ProcStat
{
    bool exists = false;
    char state = 0;
    quint64 startTicks = 0;
};

ProcStat ReadProcStat(qint64 pid)
{
    ProcStat stat;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return stat;
    const QByteArray line = file.readAll();
    // The command name in parentheses may hold spaces and parentheses itself.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return stat;
    // After ") " the first element is field 3, the state, so field 22 is element 19 and at least
    // 20 elements are needed.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20 || fields[0].isEmpty())
        return stat;
    stat.exists = true;
    stat.state = fields[0][0];
    stat.startTicks = fields[19].toULongLong(); // field 22 of proc(5)
    return stat;
}

} // namespace

QByteArray ProcessIdentity::serialize() const
{
    return "pid=" + QByteArray::number(pid) + "\nhost=" + host.toUtf8() + "\nmachine=" + machine +
           "\nboot=" + boot + "\npidspace=" + pidSpace +
           "\nstart=" + QByteArray::number(startTicks) + "\nexe=" + QFile::encodeName(executable) +
           '\n';
}

ProcessIdentity ProcessIdentity::Parse(const QByteArray &text)
{
    ProcessIdentity identity;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // Splitting at the first equals sign keeps a path such as /opt/a=b whole. Unknown names
        // are ignored and absent ones leave the default.
        const QByteArray key = line.left(equals), value = line.mid(equals + 1);
        if (key == "pid")
            identity.pid = value.toLongLong();
        else if (key == "host")
            identity.host = QString::fromUtf8(value);
        else if (key == "machine")
            identity.machine = value;
        else if (key == "boot")
            identity.boot = value;
        else if (key == "pidspace")
            identity.pidSpace = value;
        else if (key == "start")
            identity.startTicks = value.toULongLong();
        else if (key == "exe")
            identity.executable = QFile::decodeName(value);
    }
    // A number that does not parse becomes 0 as well, and FateOf takes 0 as no process.
    if (identity.pid < 0)
        identity.pid = 0;
    return identity;
}

ProcessIdentity OwnProcessIdentity()
{
    ProcessIdentity own;
    own.pid = ::getpid();
    own.host = QSysInfo::machineHostName();
    own.machine = QSysInfo::machineUniqueId();
    own.boot = QSysInfo::bootUniqueId();
    own.pidSpace = ReadLink("/proc/self/ns/pid");
    own.startTicks = ReadProcStat(own.pid).startTicks;
    own.executable = Executable(own.pid);
    return own;
}

ProcessFate FateOf(const ProcessIdentity &recorded)
{
    static const ProcessIdentity own = OwnProcessIdentity();
    if (recorded.pid <= 0)
        return ProcessFate::Ended; // no record of a process at all
    // A process number means something just on the machine that gave it out. This comes before the
    // boot comparison, as another machine's boot id differs without any restart.
    if (recorded.host != own.host || recorded.machine != own.machine)
        return ProcessFate::Unknown;
    if (recorded.boot != own.boot)
        return ProcessFate::Ended; // this machine has started again since
    // Each process namespace counts its own numbers, so a lookup in /proc here could hit a
    // different process.
    if (recorded.pidSpace != own.pidSpace)
        return ProcessFate::Unknown;
    const ProcStat stat = ReadProcStat(recorded.pid);
    // A zombie or dead process can still have an entry but no longer runs; a different start time
    // means the number was reused.
    if (!stat.exists || stat.state == 'Z' || stat.state == 'X' ||
        stat.startTicks != recorded.startTicks)
        return ProcessFate::Ended;
    // Another user's process hides its program file; its start time has already told.
    const QString executable = Executable(recorded.pid);
    if (!executable.isEmpty() && executable != recorded.executable)
        return ProcessFate::Ended; // the number went to another program
    return ProcessFate::Running;
}
