#include "clicommands.h"

#include "cliargs.h"
#include "memorycommands.h"
#include "statscommand.h"

#include <iterator>

namespace {

struct Command
{
    const char *name;
    int (*run)(const QStringList &, QTextStream &, QTextStream &);
};

const Command Commands[] = {
    {"check", CheckCommand},   {"update", UpdateCommand},
    {"memory", MemoryCommand}, {"pretranslate", PretranslateCommand},
    {"stats", StatsCommand},
};

const char *const MainHelp =
    "NAME\n"
    "    glossmith-cli - check and maintain language files (*.lng) without a window\n"
    "\n"
    "SYNOPSIS\n"
    "    glossmith-cli COMMAND [ARGUMENT...] [OPTION...]\n"
    "    glossmith-cli COMMAND --help\n"
    "    glossmith-cli --help | --version\n"
    "\n"
    "DESCRIPTION\n"
    "    glossmith-cli runs the Glossmith editor's own loading, checking and updating of\n"
    "    language files in build pipelines. It reads the files exactly as the editor does\n"
    "    and writes them only where a command says so.\n"
    "\n"
    "COMMANDS\n"
    "    check SOURCE TARGET... [--format text|json] [--checks ID,...] [--skip ID,...]\n"
    "        Reports problems in the translations of each TARGET against SOURCE: lost or\n"
    "        changed placeholders (%s, %1, {0}), line breaks, blanks, tags, accelerators,\n"
    "        punctuation and more. Changes nothing on disk.\n"
    "\n"
    "    update DIR [--newer yes|no]\n"
    "        Brings every language file in DIR up to date with the master file German.lng,\n"
    "        as the editor's \"Update all LNG file\" command does. Writes the files.\n"
    "\n"
    "    memory import FILE_OR_DIR... [--memory PATH]\n"
    "        Adds the translated phrases of language files (a folder: every *.lng against its\n"
    "        master) to the translation memory.\n"
    "\n"
    "    memory lookup --source-lang ID --target-lang ID TEXT [--format json] [--memory PATH]\n"
    "        Shows the memory's best matches (60 % to 100 % alike) for TEXT.\n"
    "\n"
    "    stats SOURCE TARGET... [--format text|json]\n"
    "        Counts phrases, keys, untranslated phrases, words and characters of each pair,\n"
    "        per file and per section.\n"
    "\n"
    "    pretranslate SOURCE TARGET [--memory PATH]\n"
    "        Fills the empty phrases of TARGET from exact matches in the memory and saves it.\n"
    "\n"
    "OPTIONS\n"
    "    -h, --help     Show this help, or a command's own help after its name.\n"
    "    --version      Show the version.\n"
    "\n"
    "EXIT STATUS\n"
    "    0   Success; for check: no finding of severity \"error\".\n"
    "    1   check found at least one error.\n"
    "    2   A file could not be read or written (the message names it), or the command\n"
    "        line is wrong.\n"
    "\n"
    "EXAMPLES\n"
    "    Fail a build on broken placeholders, with machine-readable output:\n"
    "        glossmith-cli check lang/German.lng lang/English.lng --format json\n"
    "    Only the placeholder checks:\n"
    "        glossmith-cli check German.lng French.lng --checks printf,qt-args,braces\n"
    "    Bring all files of a folder up to date with the master:\n"
    "        glossmith-cli update lang --newer no\n";

} // namespace

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        err << "Usage: glossmith-cli COMMAND [ARGUMENT...]\n"
            << "Try \"glossmith-cli --help\".\n";
        return ExitStatus::Failure;
    }
    const QString &first = args.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") ||
        first == QLatin1String("help")) {
        out << MainHelp;
        return ExitStatus::Clean;
    }
    if (first == QLatin1String("--version")) {
        out << "glossmith-cli 1.3\n";
        return ExitStatus::Clean;
    }
    for (const Command &command : Commands) {
        if (first == QLatin1String(command.name))
            return command.run(args.mid(1), out, err);
    }
    err << "glossmith-cli: unknown command \"" << first << "\"\n"
        << "Try \"glossmith-cli --help\".\n";
    return ExitStatus::Failure;
}
