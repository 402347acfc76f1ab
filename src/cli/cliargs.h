#pragma once

#include <QHash>
#include <QStringList>

#include <QSet>

// A command's words split into file names and options. Value options take a value, as
// "--format json" or "--format=json"; flags ("--dry-run"), "--help" and "-h" take none. "--"
// ends the options.
struct CliArgs
{
    QStringList positional;
    QHash<QString, QString> options;
    QSet<QString> flags;
    bool help = false;
    QString error; // the first thing that could not be read; empty when all went well
};

CliArgs ParseCliArgs(const QStringList &args, const QStringList &valueOptions,
                     const QStringList &flagOptions = {});

// Writes "glossmith-cli COMMAND: MESSAGE" and a pointer to the help; returns the failure
// status.
class QTextStream;
int UsageError(QTextStream &err, const QString &command, const QString &message);
