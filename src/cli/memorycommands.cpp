/*
 * Runs the translation memory from the command line: importing files into it, querying it and
 * filling a language file from it. MemoryCommand parses the words once, takes off the action and
 * hands the rest to one of three functions, while PretranslateCommand is a command of its own.
 * Both find the database through memoryPath. The action functions let a MemoryError pass up to
 * MemoryCommand, which turns it into a message and a failure status. Results go to the output
 * stream and problems to the error stream, so JSON output stays parseable.
 */
#include "memorycommands.h"

#include "cliargs.h"
#include "clicommands.h"
#include "clijson.h"
#include "languagefileproblem.h"

#include "core/editor/settingslocation.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/memory/memoryimport.h"
#include "core/memory/memorysettings.h"
#include "core/memory/pretranslate.h"
#include "core/memory/translationmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// Finding nothing is a success too: lookup and search return this for an empty result, and
// pretranslate does when no phrase was filled.
constexpr int Success = ExitStatus::Clean;
constexpr int Failure = ExitStatus::Failure;

using Args = CliArgs;

// The whole text must be a decimal number: "1031" gives 1031, while "de" gives nothing. An option
// left out arrives as an empty text and gives nothing as well, so the caller needs one test for
// both cases.
std::optional<int> langId(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// The memory the editor beside this program uses: --memory, else $GLOSSMITH_MEMORY, else the
// editor's settings, else memory.sqlite in the shared data folder.
QString memoryPath(const Args &args)
{
    // An explicit path wins before any settings are read.
    if (args.options.contains(QStringLiteral("--memory")))
        return args.options.value(QStringLiteral("--memory"));
    // The editor is looked for in this program's own folder, not in the current one, and its path
    // decides which settings file is read.
    const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/glossmith");
    return ChooseMemoryPath(ReadMemorySettings(ChooseSettingsLocation(editor).file));
}

// Goes through the paths twice: first to see that all exist, then to import them. A mistyped third
// path therefore stops the command before the first two have changed the memory.
int importCommand(const Args &args, QTextStream &out, QTextStream &err)
{
    if (args.positional.isEmpty())
        return UsageError(err, QStringLiteral("memory import"),
                          QStringLiteral("no file or folder"));
    for (const QString &path : args.positional) {
        if (!QFileInfo::exists(path)) {
            err << "glossmith-cli memory import: \"" << QDir::toNativeSeparators(path)
                << "\" was not found.\n";
            return Failure;
        }
    }
    // Opened with the default access because importing writes; lookup and search ask for ReadOnly.
    TranslationMemory memory(memoryPath(args));
    // Once set to Failure this stays so, but the loop goes on: an error in one path doesn't keep
    // later paths from being imported.
    int status = Success;
    for (const QString &path : args.positional) {
        const FolderImport result = ImportPath(memory, path);
        for (const QString &error : result.errors) {
            err << error << "\n";
            status = Failure;
        }
        // Both conditions are needed. Two files imported and one error still print the count,
        // though the status is a failure; no files and no errors print "0 file(s), 0 new entries".
        if (!result.errors.isEmpty() && result.files == 0)
            continue; // nothing was imported: no line that reads like a success
        out << QDir::toNativeSeparators(path) << ": " << result.files << " file(s), "
            << result.added << " new entr" << (result.added == 1 ? "y" : "ies") << "\n";
        if (const QString skipped = SkippedNote(result); !skipped.isEmpty())
            out << QDir::toNativeSeparators(path) << ": " << skipped << "\n";
    }
    return status;
}

// Checks the languages, the text and the format before the memory is opened, so a wrong command
// line is reported even when the database can't be read.
int lookupCommand(const Args &args, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("memory lookup");
    const auto source = langId(args.options.value(QStringLiteral("--source-lang")));
    const auto target = langId(args.options.value(QStringLiteral("--target-lang")));
    if (!source || !target)
        return UsageError(err, command,
                          QStringLiteral("--source-lang and --target-lang need a number"));
    // A text of several words must reach the program as one argument: Save file without quotes
    // makes two positionals and is refused.
    if (args.positional.size() != 1)
        return UsageError(err, command, QStringLiteral("give exactly one TEXT"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command, QStringLiteral("--format is text or json"));

    // Looking up writes nothing: a read-only memory serves, and a mistyped path creates none.
    TranslationMemory memory(memoryPath(args), TranslationMemory::Access::ReadOnly);
    const auto matches = memory.lookup(*source, *target, args.positional.front());
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const MemoryMatch &m : matches) {
            // Source and target are stored texts and need JsonText to decode them. File and key go
            // out unchanged, so the path keeps its stored separators here, unlike in the text
            // rows.
            array.append(QJsonObject{{QStringLiteral("source"), JsonText(m.source)},
                                     {QStringLiteral("target"), JsonText(m.target)},
                                     {QStringLiteral("similarity"), m.similarity},
                                     {QStringLiteral("file"), m.file},
                                     {QStringLiteral("key"), m.key}});
        }
        out << ValidJson(QJsonDocument(array));
        return Success;
    }
    // Text rows show source and target as stored, without the decoding of the JSON branch. Each
    // has five fields parted by tabs, the first with a percent sign, as in "85%".
    for (const MemoryMatch &m : matches) {
        out << m.similarity << "%\t" << m.source << "\t" << m.target << "\t"
            << QDir::toNativeSeparators(m.file) << "\t" << m.key << "\n";
    }
    return Success;
}

// Takes no language: the text is looked for in the pairs of any language, which is why each hit
// reports its own.
int searchCommand(const Args &args, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("memory search");
    if (args.positional.size() != 1)
        return UsageError(err, command, QStringLiteral("give exactly one TEXT"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command, QStringLiteral("--format is text or json"));
    TranslationMemory memory(memoryPath(args), TranslationMemory::Access::ReadOnly);
    const auto hits = memory.concordance(args.positional.front());
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const ConcordanceHit &hit : hits) {
            // These texts get only their line breaks changed, not the phrase decoding lookup uses.
            // Passing them through JsonText would decode them once more and could alter a
            // backslash that belongs to the text.
            array.append(QJsonObject{{QStringLiteral("source"), PlainLineBreaks(hit.source)},
                                     {QStringLiteral("target"), PlainLineBreaks(hit.target)},
                                     {QStringLiteral("targetLang"), hit.language.toInt()},
                                     {QStringLiteral("origin"), hit.origin}});
        }
        out << ValidJson(QJsonDocument(array));
        return Success;
    }
    for (const ConcordanceHit &hit : hits) {
        // CR LF becomes LF first and then one space, so "a\r\nb" prints as "a b". Replacing LF
        // alone would leave the CR in the row.
        out << PlainLineBreaks(hit.source).replace(u'\n', u' ') << "\t"
            << PlainLineBreaks(hit.target).replace(u'\n', u' ') << "\t" << hit.language << "\t"
            << hit.origin << "\n";
    }
    return Success;
}

// Shared by the memory and pretranslate syntaxes, so that both describe the option alike.
// memoryPath holds the actual order of the defaults.
const CliOption MemoryOption{
    QStringLiteral("memory"), QStringLiteral("PATH"),
    QStringLiteral("the memory database (default: the editor's: $GLOSSMITH_MEMORY, the "
                   "editor's settings, or memory.sqlite in ~/.local/share/Glossmith).")};

// Used by the memory command only; pretranslate has its own entry, which spells out the shape of
// its JSON.
const CliOption FormatOption{QStringLiteral("format"), QStringLiteral("text|json"),
                             QStringLiteral("how the result is written (text is the default).")};

} // namespace

// One option list serves all three actions, and each function reads just the options it needs. A
// --source-lang given to search is parsed but has no effect there.
CliSyntax MemoryCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("memory");
    syntax.arguments = QStringLiteral("import FILE_OR_DIR... | lookup TEXT | search TEXT");
    syntax.summary = QStringLiteral(
        "import: adds the translated phrases of language files (a folder: every *.lng against "
        "its master) to the translation memory. lookup: shows the memory's best matches (60 % "
        "to 100 % alike) for TEXT. search: the pairs whose source or target holds TEXT as "
        "whole words.");
    syntax.description = QStringLiteral(
        "memory import FILE_OR_DIR...\n"
        "    Adds the translations of each language file (against the master file\n"
        "    German.lng of its folder), or of every file of a folder, to the translation\n"
        "    memory. What is there already is not added again.\n"
        "memory lookup --source-lang ID --target-lang ID TEXT\n"
        "    The memory's best matches (60 to 100 %) for TEXT, best first. IDs are\n"
        "    language identifiers (1031 German, 1033 English). json: an array of\n"
        "    {\"source\", \"target\", \"similarity\", \"file\", \"key\"}.\n"
        "memory search TEXT\n"
        "    The pairs, any language, whose source or target holds TEXT as whole words\n"
        "    (any case), sources first. json: an array of {\"source\", \"target\",\n"
        "    \"targetLang\", \"origin\"} (origin: the file and key).");
    syntax.options = {
        MemoryOption,
        {QStringLiteral("source-lang"), QStringLiteral("ID"),
         QStringLiteral("lookup: the language of TEXT.")},
        {QStringLiteral("target-lang"), QStringLiteral("ID"),
         QStringLiteral("lookup: the language of the translations.")},
        FormatOption,
    };
    syntax.epilogue = QStringLiteral("Exit status:\n"
                                     "  0  done;\n"
                                     "  2  a file or the memory could not be read or written, "
                                     "or the command line is wrong.\n");
    return syntax;
}

CliSyntax PretranslateCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("pretranslate");
    syntax.arguments = QStringLiteral("SOURCE TARGET");
    syntax.summary = QStringLiteral(
        "Fills the empty phrases of TARGET from exact matches in the memory and saves it.");
    syntax.description = QStringLiteral(
        "Fills every empty phrase of TARGET whose source text the memory holds exactly,\n"
        "for the same language pair, as the editor's \"Fill Empty Phrases from Memory\"\n"
        "does, and saves TARGET as the editor's save does (every key of SOURCE, empty\n"
        "ones as \"Key=\"). Phrases with a text are never changed. Nothing filled,\n"
        "nothing written.");
    // An empty second field marks an option without a value. PretranslateCommand therefore looks
    // for --dry-run in args.flags, and for the others in args.options.
    syntax.options = {
        MemoryOption,
        {QStringLiteral("dry-run"),
         {},
         QStringLiteral("show what would be filled; write nothing.")},
        {QStringLiteral("format"), QStringLiteral("text|json"),
         QStringLiteral("json: {\"file\", \"phrases\", \"written\", \"keys\": [{\"section\", "
                        "\"key\", \"source\", \"target\"}]}.")},
    };
    syntax.epilogue = QStringLiteral("Exit status:\n"
                                     "  0  done (or nothing to fill);\n"
                                     "  2  a file or the memory could not be read or written, "
                                     "or the command line is wrong.\n");
    return syntax;
}

int MemoryCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const CliSyntax syntax = MemoryCommandSyntax();
    const Args args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return Success;
    }
    if (!args.error.isEmpty())
        return UsageError(err, QStringLiteral("memory"), args.error);
    if (args.positional.isEmpty())
        return UsageError(err, QStringLiteral("memory"),
                          QStringLiteral("search, import or lookup?"));
    // The action is taken off a copy, so the functions count only their own arguments: "lookup
    // Save" leaves one positional, which is what lookupCommand requires.
    Args rest = args;
    const QString action = rest.positional.takeFirst();
    // Spans the three calls because each opens the memory itself, and a MemoryError from opening
    // or using it must end in an exit status.
    try {
        if (action == QLatin1String("import"))
            return importCommand(rest, out, err);
        if (action == QLatin1String("lookup"))
            return lookupCommand(rest, out, err);
        if (action == QLatin1String("search"))
            return searchCommand(rest, out, err);
    } catch (const MemoryError &error) {
        err << error.message() << "\n";
        return Failure;
    }
    // Reached only by a word that is none of the three actions, since every known one has returned
    // above.
    return UsageError(
        err, QStringLiteral("memory"),
        QStringLiteral("unknown action \"%1\" (search, import or lookup)").arg(action));
}

// Checks the command line and then both files before it opens the memory. The filling and saving
// happen inside PretranslateFile; this function only reports the result.
int PretranslateCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("pretranslate");
    const CliSyntax syntax = PretranslateCommandSyntax();
    const Args args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return Success;
    }
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    if (args.positional.size() != 2)
        return UsageError(err, command, QStringLiteral("give SOURCE and TARGET"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command, QStringLiteral("--format is text or json"));
    const bool dryRun = args.flags.contains(QStringLiteral("--dry-run"));
    const QString &target = args.positional[1];
    bool unusable = false; // every file that is no language file is named
    // Doesn't stop at the first bad file: when SOURCE and TARGET are both missing, two messages
    // appear in one run.
    for (const QString &path : args.positional) {
        if (const QString problem = LanguageFileProblem(path); !problem.isEmpty()) {
            err << "glossmith-cli pretranslate: " << problem << '\n';
            unusable = true;
        }
    }
    if (unusable)
        return Failure;
    try {
        TranslationMemory memory(memoryPath(args));
        // The dry run goes through the same call, so its report comes from the same search for
        // matches as a real run.
        const PretranslateResult result =
            PretranslateFile(memory, args.positional[0], target, dryRun);
        // simplified() turns line breaks and runs of spaces into single spaces, which keeps each
        // notice on one line behind its prefix. Notices go to the error stream in both formats.
        for (const QString &notice : result.notices)
            err << "glossmith-cli pretranslate: " << notice.simplified() << "\n";
        if (format == QLatin1String("json")) {
            QJsonArray keys;
            for (const PretranslatedKey &key : result.keys) {
                // Section and key are UTF-8 bytes and are converted here; source and target are
                // stored phrase texts and are decoded by JsonText.
                keys.append(QJsonObject{{QStringLiteral("section"), QString::fromUtf8(key.section)},
                                        {QStringLiteral("key"), QString::fromUtf8(key.key)},
                                        {QStringLiteral("source"), JsonText(key.source)},
                                        {QStringLiteral("target"), JsonText(key.target)}});
            }
            out << ValidJson(QJsonDocument(QJsonObject{{QStringLiteral("file"), target},
                                                       {QStringLiteral("phrases"), result.phrases},
                                                       {QStringLiteral("written"), result.written},
                                                       {QStringLiteral("keys"), keys}}));
        } else {
            // Chosen by the option and not by result.written: with nothing to fill, a normal run
            // prints "0 phrase(s) filled".
            out << result.phrases << " phrase(s) " << (dryRun ? "would be filled" : "filled")
                << " in " << QDir::toNativeSeparators(target) << "\n";
        }
        return Success;
    } catch (const MemoryError &error) {
        err << error.message() << "\n";
    } catch (const FileError &error) {
        err << error.message() << "\n";
    }
    // Reached only from the two handlers above, so a memory error and a file error end with the
    // same status.
    return Failure;
}
