#pragma once

#include "clicommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// One run of glossmith-cli's commands in this process: its status and what it printed.
struct CliOutcome
{
    int status = -1;
    QString out;
    QString err;
};

inline CliOutcome Cli(const QStringList &args)
{
    CliOutcome run;
    QTextStream out(&run.out), err(&run.err);
    run.status = RunCli(args, out, err);
    out.flush();
    err.flush();
    return run;
}
