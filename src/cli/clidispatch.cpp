/*
 * Turns the words of a command line into one command's run and its exit status. A single table
 * ties each command name to the function that runs it and the one that describes it, and both the
 * dispatch and the main help loop over that table, so a new row is enough to make a command
 * callable and listed. The first word alone decides the path: help, version, a command, or an
 * error. Requested texts go to `out` with status 0, complaints to `err` with status 2.
 */
#include "clicommands.h"

#include "cliargs.h"
#include "core/document/version.h"
#include "memorycommands.h"
#include "statscommand.h"

#include <iterator>

namespace {

struct Command
{
    const char *name;
    int (*run)(const QStringList &, QTextStream &, QTextStream &);
    CliSyntax (*syntax)();
};

// The order here is the order of the main help. Names must be unique, as the dispatch takes the
// first match.
const Command Commands[] = {
    {"check", CheckCommand, CheckCommandSyntax},
    {"update", UpdateCommand, UpdateCommandSyntax},
    {"memory", MemoryCommand, MemoryCommandSyntax},
    {"stats", StatsCommand, StatsCommandSyntax},
    {"review", ReviewCommand, ReviewCommandSyntax},
    {"pretranslate", PretranslateCommand, PretranslateCommandSyntax},
    {"glossary", GlossaryCommand, GlossaryCommandSyntax},
};

// Words to lines of at most `width` characters, each after `indent`, the second and later
// `hang` more.
QString Wrapped(const QString &text, int indent, int width, int hang = 0)
{
    QString lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. At indent 4 and width 88 a line holds up to 84
        // characters of words. A single word longer than that is not broken: it stands on its own
        // line and runs past the width.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            lines += QString(indent, u' ') + line + u'\n';
            line.clear();
            // The hang is added once and then zeroed, or every further line would move deeper:
            // indent 4 with hang 2 gives 4, 6, 6.
            indent += hang;
            hang = 0;
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The loop writes a line only when the next word overflows it, so the last one is still
    // pending here. Empty text gives no line at all.
    if (!line.isEmpty())
        lines += QString(indent, u' ') + line + u'\n';
    return lines;
}

// The tool's help: its commands come from their own syntax tables.
QString MainHelp()
{
    QString text = QStringLiteral(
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
        "COMMANDS\n");
    for (const Command &command : Commands) {
        const CliSyntax syntax = command.syntax();
        text += Wrapped(CliSynopsis(syntax), 4, 88, 2) + Wrapped(syntax.summary, 8, 88) + u'\n';
    }
    text += QStringLiteral(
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
        "        glossmith-cli update lang --newer no\n");
    return text;
}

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
        out << MainHelp();
        return ExitStatus::Clean;
    }
    if (first == QLatin1String("--version")) {
        out << "glossmith-cli " << GlossmithVersion << "\n";
        return ExitStatus::Clean;
    }
    for (const Command &command : Commands) {
        // The match is exact and case-sensitive, and the command gets only the words after its
        // name. An option placed before the command is therefore reported as an unknown command.
        if (first == QLatin1String(command.name))
            return command.run(args.mid(1), out, err);
    }
    err << "glossmith-cli: unknown command \"" << first << "\"\n"
        << "Try \"glossmith-cli --help\".\n";
    return ExitStatus::Failure;
}
