#pragma once

#include <QByteArray>
#include <QString>

// Who a process is, told well enough to know later, from another process, whether it still
// runs: its number alone is not enough (a killed process lingers as a zombie until reaped, and
// the number is given to another program later).
struct ProcessIdentity
{
    qint64 pid = 0;
    QString host;           // for people
    QByteArray machine;     // /etc/machine-id
    QByteArray boot;        // changes with every start of the system
    QByteArray pidSpace;    // the PID namespace the number belongs to
    quint64 startTicks = 0; // start time after boot, from /proc/PID/stat
    QString executable;     // /proc/PID/exe

    // "key=value" lines; Parse gives pid 0 for text that is not such a record.
    QByteArray serialize() const;
    static ProcessIdentity Parse(const QByteArray &text);
};

// This process.
ProcessIdentity OwnProcessIdentity();

enum class ProcessFate
{
    Running, // the very process runs and is no zombie
    Ended,   // it is provably gone: ended, a zombie, its number reused, or the system restarted
    Unknown  // it ran on another machine or in another PID namespace: this one cannot tell
};

ProcessFate FateOf(const ProcessIdentity &recorded);
