// glossmith-cli glossary import: a CSV glossary into the project's TBX glossary.
#include "clicommands.h"

#include "core/glossary/glossarycsv.h"
#include "core/glossary/glossaryfile.h"

#include <QFile>
#include <QFileInfo>

CliSyntax GlossaryCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("glossary");
    syntax.arguments = QStringLiteral("import CSV");
    syntax.summary = QStringLiteral(
        "Imports the terms of a CSV file (a header row of language codes, then one concept a "
        "row) into a TBX glossary, for the \"glossary\" check and the editor.");
    syntax.description = QStringLiteral(
        "Reads CSV (comma-separated, RFC 4180 quoting; the first row names the language of\n"
        "each column, as \"de\" or \"fr-FR\"; every other row is one concept and its cells\n"
        "its terms) and adds its concepts to the glossary --out names, which is created\n"
        "when it does not exist. The glossary is written as TBX 3, as a whole, atomically.");
    syntax.options = {
        {QStringLiteral("out"), QStringLiteral("FILE"),
         QStringLiteral("the TBX glossary to add to (default glossary.tbx in the current "
                        "folder).")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status: 0 when the glossary was written; 2 when the CSV or the glossary cannot\n"
        "be read (nothing is written) or the glossary cannot be written.\n"
        "\n"
        "Example:\n  glossmith-cli glossary import terms.csv --out lang/glossary.tbx\n");
    return syntax;
}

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
    if (args.positional.size() != 2 || args.positional.front() != QLatin1String("import"))
        return UsageError(err, command, QStringLiteral("needs \"import\" and a CSV file"));
    const QString csv = args.positional[1];
    const QString path =
        args.options.value(QStringLiteral("--out"), QStringLiteral("glossary.tbx"));

    QFile file(csv);
    if (!QFileInfo(csv).isFile() || !file.open(QIODevice::ReadOnly)) {
        err << "glossmith-cli glossary: Cannot open file \"" << csv << "\". "
            << (QFileInfo::exists(csv) ? file.errorString() : QStringLiteral("No such file."))
            << "\n";
        return ExitStatus::Failure;
    }
    const GlossaryRead read = ReadGlossaryCsv(file.readAll(), csv);
    if (!read.ok()) {
        err << "glossmith-cli glossary: " << read.error << "\n";
        return ExitStatus::Failure;
    }
    std::vector<GlossaryConcept> concepts;
    if (QFileInfo::exists(path)) {
        const GlossaryLoad load = LoadGlossaryFile(path);
        if (!load.glossary) {
            err << "glossmith-cli glossary: " << load.error << "\n";
            return ExitStatus::Failure;
        }
        concepts = load.glossary->concepts();
    }
    const size_t before = concepts.size();
    concepts.insert(concepts.end(), read.concepts.begin(), read.concepts.end());
    if (const QString error = SaveGlossaryFile(path, concepts); !error.isEmpty()) {
        err << "glossmith-cli glossary: " << error << "\n";
        return ExitStatus::Failure;
    }
    err << "glossmith-cli glossary: " << read.concepts.size() << " concept(s) added to \"" << path
        << "\", " << before + read.concepts.size() << " in all\n";
    return ExitStatus::Clean;
}
