#include "memorycommands.h"

#include "langfiles/fileerror.h"
#include "memory/memoryimport.h"
#include "memory/pretranslate.h"
#include "memory/translationmemory.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

const char *const MemoryCommandHelp =
    "    memory import FILE_OR_DIR... [--memory PATH]\n"
    "        Adds the translations of each language file (against the master file\n"
    "        German.lng of its folder), or of every file of a folder, to the translation\n"
    "        memory. What is there already is not added again.\n"
    "\n"
    "    memory lookup --source-lang ID --target-lang ID TEXT [--format text|json]\n"
    "                  [--memory PATH]\n"
    "        The memory's best matches (60 to 100 %) for TEXT, best first. IDs are\n"
    "        language identifiers (1031 German, 1033 English). json: an array of\n"
    "        {\"source\", \"target\", \"similarity\", \"file\", \"key\"}.\n"
    "\n";

const char *const PretranslateCommandHelp =
    "    pretranslate SOURCE TARGET [--memory PATH]\n"
    "        Fills every empty key of TARGET whose source text the memory holds exactly,\n"
    "        for the same language pair, as the editor's \"Fill Empty Phrases from Memory\"\n"
    "        does. Keys with a text are never changed. Writes TARGET.\n"
    "\n"
    "    --memory PATH   the memory database (default: memory.sqlite in the user's data\n"
    "                    folder)\n"
    "\n";

namespace {

constexpr int Success = 0;
constexpr int Failure = 2;

struct Args
{
    QStringList positional;
    QHash<QString, QString> options;
    bool help = false;
    QString error;
};

Args parse(const QStringList &words, const QStringList &valueOptions)
{
    Args args;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (optionsEnded || !word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            args.positional << word;
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            args.help = true;
        } else {
            const qsizetype eq = word.indexOf(QLatin1Char('='));
            const QString name = word.left(eq < 0 ? word.size() : eq);
            if (!valueOptions.contains(name)) {
                args.error = QStringLiteral("unknown option %1").arg(name);
                return args;
            }
            if (eq >= 0) {
                args.options[name] = word.mid(eq + 1);
            } else if (i + 1 < words.size()) {
                args.options[name] = words[++i];
            } else {
                args.error = QStringLiteral("%1 needs a value").arg(name);
                return args;
            }
        }
    }
    return args;
}

int usage(QTextStream &err, const QString &command, const QString &message)
{
    err << "glossmith-cli " << command << ": " << message << "\n"
        << "Try \"glossmith-cli " << command << " --help\".\n";
    return Failure;
}

std::optional<int> langId(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

QString memoryPath(const Args &args)
{
    return args.options.value(QStringLiteral("--memory"), TranslationMemory::DefaultPath());
}

int importCommand(const Args &args, QTextStream &out, QTextStream &err)
{
    if (args.positional.isEmpty())
        return usage(err, QStringLiteral("memory import"), QStringLiteral("no file or folder"));
    TranslationMemory memory(memoryPath(args));
    int status = Success;
    for (const QString &path : args.positional) {
        const FolderImport result = ImportPath(memory, path);
        for (const QString &error : result.errors) {
            err << error << "\n";
            status = Failure;
        }
        out << QDir::toNativeSeparators(path) << ": " << result.files << " file(s), "
            << result.added << " new entr" << (result.added == 1 ? "y" : "ies") << "\n";
        if (const QString skipped = SkippedNote(result); !skipped.isEmpty())
            out << QDir::toNativeSeparators(path) << ": " << skipped << "\n";
    }
    return status;
}

int lookupCommand(const Args &args, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("memory lookup");
    const auto source = langId(args.options.value(QStringLiteral("--source-lang")));
    const auto target = langId(args.options.value(QStringLiteral("--target-lang")));
    if (!source || !target)
        return usage(err, command, QStringLiteral("--source-lang and --target-lang need a number"));
    if (args.positional.size() != 1)
        return usage(err, command, QStringLiteral("give exactly one TEXT"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return usage(err, command, QStringLiteral("--format is text or json"));

    TranslationMemory memory(memoryPath(args));
    const auto matches = memory.lookup(*source, *target, args.positional.front());
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const MemoryMatch &m : matches) {
            array.append(QJsonObject{{QStringLiteral("source"), m.source},
                                     {QStringLiteral("target"), m.target},
                                     {QStringLiteral("similarity"), m.similarity},
                                     {QStringLiteral("file"), m.file},
                                     {QStringLiteral("key"), m.key}});
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return Success;
    }
    for (const MemoryMatch &m : matches) {
        out << m.similarity << "%\t" << m.source << "\t" << m.target << "\t"
            << QDir::toNativeSeparators(m.file) << "\t" << m.key << "\n";
    }
    return Success;
}

} // namespace

int MemoryCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const Args args = parse(words, {QStringLiteral("--memory"), QStringLiteral("--source-lang"),
                                    QStringLiteral("--target-lang"), QStringLiteral("--format")});
    if (args.help) {
        out << "Usage:\n" << MemoryCommandHelp;
        return Success;
    }
    if (!args.error.isEmpty())
        return usage(err, QStringLiteral("memory"), args.error);
    if (args.positional.isEmpty())
        return usage(err, QStringLiteral("memory"), QStringLiteral("import or lookup?"));
    Args rest = args;
    const QString action = rest.positional.takeFirst();
    try {
        if (action == QLatin1String("import"))
            return importCommand(rest, out, err);
        if (action == QLatin1String("lookup"))
            return lookupCommand(rest, out, err);
    } catch (const MemoryError &error) {
        err << error.message() << "\n";
        return Failure;
    }
    return usage(err, QStringLiteral("memory"),
                 QStringLiteral("unknown action \"%1\" (import or lookup)").arg(action));
}

int PretranslateCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("pretranslate");
    const Args args = parse(words, {QStringLiteral("--memory")});
    if (args.help) {
        out << "Usage:\n" << PretranslateCommandHelp;
        return Success;
    }
    if (!args.error.isEmpty())
        return usage(err, command, args.error);
    if (args.positional.size() != 2)
        return usage(err, command, QStringLiteral("give SOURCE and TARGET"));
    try {
        TranslationMemory memory(memoryPath(args));
        const int filled = PretranslateFile(memory, args.positional[0], args.positional[1]);
        out << filled << " phrase(s) filled in " << QDir::toNativeSeparators(args.positional[1])
            << "\n";
        return Success;
    } catch (const MemoryError &error) {
        err << error.message() << "\n";
    } catch (const FileError &error) {
        err << error.message() << "\n";
    }
    return Failure;
}
