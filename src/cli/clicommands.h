#pragma once

#include "cliargs.h"

#include <QStringList>
#include <QTextStream>

// The commands of glossmith-cli. Each takes the words after its name and writes to `out`
// and `err`; it returns the process exit status. None of them needs a window.

// Each has its CliSyntax beside it: its options and help in one place.

int CheckCommand(const QStringList &args, QTextStream &out, QTextStream &err);
CliSyntax CheckCommandSyntax();
int UpdateCommand(const QStringList &args, QTextStream &out, QTextStream &err);
CliSyntax UpdateCommandSyntax();
CliSyntax StatsCommandSyntax();
int ReviewCommand(const QStringList &args, QTextStream &out, QTextStream &err);
CliSyntax ReviewCommandSyntax();
CliSyntax MemoryCommandSyntax();
CliSyntax PretranslateCommandSyntax();

// The whole tool: `args` without the program name.
int RunCli(const QStringList &args, QTextStream &out, QTextStream &err);

// Exit statuses shared by the commands.
namespace ExitStatus {
constexpr int Clean = 0;    // nothing to report
constexpr int Findings = 1; // check: an error-severity finding
constexpr int Failure = 2;  // a file could not be read or written, or the command line is wrong
} // namespace ExitStatus
