#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

// One option of a command, spelled "--name": with a value name ("--format text|json") it
// takes a value, as "--format json" or "--format=json"; without one it is a flag.
struct CliOption
{
    QString name; // without the dashes
    QString valueName;
    QString description;
};

// A command's words, options and texts: what it accepts and its help, from one table.
struct CliSyntax
{
    QString command;   // "check", "memory"
    QString arguments; // "SOURCE TARGET..."
    QString summary;   // one sentence for the tool's main help
    QString description;
    QList<CliOption> options;
    QString epilogue; // after the options: exit statuses, examples
};

// A command's words split into file names and options, by QCommandLineParser. Every command
// also takes "-h" and "--help". "--" ends the options. Options are keyed as spelled,
// "--format".
struct CliArgs
{
    QStringList positional;
    QHash<QString, QString> options;
    QSet<QString> flags;
    bool help = false;
    QString error; // the first thing that could not be read; empty when all went well
};

CliArgs ParseCliArgs(const QStringList &args, const QList<CliOption> &options);

// "Usage: glossmith-cli COMMAND [options] ARGUMENTS", the description, the options as the
// parser lists them, and the epilogue.
QString CliHelp(const CliSyntax &syntax);

// "COMMAND ARGUMENTS [--name VALUE]...": the command's line in the tool's main help.
QString CliSynopsis(const CliSyntax &syntax);

// Writes "glossmith-cli COMMAND: MESSAGE" and a pointer to the help; returns the failure
// status.
class QTextStream;
int UsageError(QTextStream &err, const QString &command, const QString &message);
