// glossmith-cli glossary import: a CSV glossary into the project's TBX glossary.
#include "clicommands.h"

#include "core/glossary/glossarycsv.h"
#include "core/glossary/glossaryfile.h"

#include <QFileInfo>

// Supplies both the help text and the option list: GlossaryCommand passes the options to
// ParseCliArgs and the whole to CliHelp. The defaults and exit statuses named here are only words,
// so a change to either must also be made in GlossaryCommand.
CliSyntax GlossaryCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("glossary");
    syntax.arguments = QStringLiteral("import CSV");
    syntax.summary = QStringLiteral(
        "Imports the terms of a CSV file (a header row of language codes, then one concept a "
        "row) into a TBX glossary, for the \"glossary\" check and the editor.");
    syntax.description = QStringLiteral(
        "Reads CSV (RFC 4180 quoting; the first row names the language of each column as a\n"
        "language tag, such as \"de\" or \"fr-FR\"; every other row is one concept and its\n"
        "cells its terms) and adds its concepts to the glossary --out names, which is created\n"
        "when it does not exist. The separator is the comma, semicolon or tab the first row\n"
        "uses, or the one --separator gives. A concept the glossary already holds is skipped:\n"
        "one sharing a term with a concept there and agreeing in their common languages adds\n"
        "its other terms to that concept (or nothing), and is told as such. What the\n"
        "glossary holds stays as it is, byte for byte: new terms and concepts are inserted,\n"
        "and the file is replaced atomically.");
    // The names stand without dashes here, while GlossaryCommand looks the values up as "--out"
    // and "--separator".
    syntax.options = {
        {QStringLiteral("out"), QStringLiteral("FILE"),
         QStringLiteral("the TBX glossary to add to (default glossary.tbx in the current "
                        "folder).")},
        {QStringLiteral("separator"), QStringLiteral("SEP"),
         QStringLiteral("the CSV's separator: comma, semicolon or tab (default: the one of the "
                        "first row).")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status: 0 when the glossary was written or already held every concept; 2 when\n"
        "the CSV or the glossary cannot be read (nothing is written) or the glossary cannot\n"
        "be written.\n"
        "\n"
        "Example:\n  glossmith-cli glossary import terms.csv --out lang/glossary.tbx\n");
    return syntax;
}

// Works in the order CSV, glossary, save, and returns at the first error. A CSV that can't be read
// or parsed therefore ends the command before the glossary is opened, and save() is reached only
// with concepts that parsed.
int GlossaryCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const CliSyntax syntax = GlossaryCommandSyntax();
    const CliArgs args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return ExitStatus::Clean;
    }
    const QString command = QStringLiteral("glossary");
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    // The word "import" counts as a positional: "import terms.csv" gives two. "import" alone gives
    // one and two CSV files give three, and both are usage errors.
    if (args.positional.size() != 2 || args.positional.front() != QLatin1String("import"))
        return UsageError(err, command, QStringLiteral("needs \"import\" and a CSV file"));
    const QString csv = args.positional[1];
    const QString path =
        args.options.value(QStringLiteral("--out"), QStringLiteral("glossary.tbx"));
    // A null QChar stands for "not given" and goes to ReadGlossaryCsv as it is. CsvSeparatorNamed
    // also answers null for a name it doesn't know, so that case must stop here, or a mistyped
    // name would pass for an absent option.
    QChar separator;
    if (args.options.contains(QStringLiteral("--separator"))) {
        const QString name = args.options.value(QStringLiteral("--separator"));
        separator = CsvSeparatorNamed(name);
        if (separator.isNull())
            return UsageError(err, command,
                              QStringLiteral("--separator takes comma, semicolon or tab, not "
                                             "\"%1\"")
                                  .arg(name));
    }

    QByteArray bytes;
    if (const QString error = ReadGlossaryInput(csv, QStringLiteral("file"), bytes);
        !error.isEmpty()) {
        err << "glossmith-cli glossary: " << error << "\n";
        return ExitStatus::Failure;
    }
    const GlossaryRead read = ReadGlossaryCsv(bytes, csv, separator);
    if (!read.ok()) {
        err << "glossmith-cli glossary: " << read.error << "\n";
        return ExitStatus::Failure;
    }
    // The constructor reports trouble through error(), not through a return value, so this test
    // must come before concepts are added and saved.
    GlossaryEditor glossary(path);
    if (!glossary.error().isEmpty()) {
        err << "glossmith-cli glossary: " << glossary.error() << "\n";
        return ExitStatus::Failure;
    }
    // The summary is held back until save() has succeeded; printed earlier, it could announce
    // terms that never reached the file.
    const QString told = glossary.addConcepts(read.concepts);
    if (const QString error = glossary.save(); !error.isEmpty()) {
        err << "glossmith-cli glossary: " << error << "\n";
        return ExitStatus::Failure;
    }
    // The summary goes to the error stream, which leaves the output stream to the help text. The
    // count is taken after the addition, so it covers old and new concepts together.
    err << "glossmith-cli glossary: " << told << " (\"" << path << "\", "
        << glossary.concepts().size() << " in all)\n";
    return ExitStatus::Clean;
}
