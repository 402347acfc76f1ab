#pragma once

#include "clirun.h"

#include <QProcess>

// The built glossmith-cli as a pipeline runs it, in `folder`; a run that hangs fails
// (status -1) instead of hanging the test.
inline CliOutcome BuiltCli(const QStringList &args, const QString &folder)
{
    QProcess cli;
    cli.setWorkingDirectory(folder);
    cli.start(QStringLiteral(GLOSSMITH_CLI), args);
    CliOutcome run;
    if (!cli.waitForFinished(30000)) {
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}
