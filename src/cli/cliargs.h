#pragma once

#include <QHash>
#include <QStringList>

// A command's words split into file names and options. Options take a value, as
// "--format json" or "--format=json"; "--help" and "-h" take none. "--" ends the options.
struct CliArgs
{
    QStringList positional;
    QHash<QString, QString> options;
    bool help = false;
    QString error; // the first thing that could not be read; empty when all went well
};

CliArgs ParseCliArgs(const QStringList &args, const QStringList &valueOptions);

// Writes "glossmith-cli COMMAND: MESSAGE" and a pointer to the help; returns the failure
// status.
class QTextStream;
int UsageError(QTextStream &err, const QString &command, const QString &message);
