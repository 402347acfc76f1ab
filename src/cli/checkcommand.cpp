// glossmith-cli check: the editor's checks over language file pairs, for build pipelines.
#include "clicommands.h"

#include "cliargs.h"
#include "clijson.h"
#include "languagefileproblem.h"

#include "core/checks/checkengine.h"
#include "core/checks/problemscan.h"
#include "core/editor/languagepair.h"
#include "core/langfiles/fileerror.h"
#include "core/spelling/spellingcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <thread>

namespace {

CliSyntax CheckSyntax(const CheckEngine &engine)
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("check");
    syntax.arguments = QStringLiteral("SOURCE TARGET...");
    syntax.summary = QStringLiteral(
        "Reports problems in the translations of each TARGET against SOURCE: lost or changed "
        "placeholders (%s, %1, {0}), line breaks, blanks, tags, accelerators, punctuation and "
        "more. Changes nothing on disk.");
    syntax.description = QStringLiteral(
        "Loads each TARGET language file against the SOURCE language file, as the editor\n"
        "does, and reports the problems its checks find in the translations. Nothing is\n"
        "written. Untranslated phrases are not reported.");
    syntax.options = {
        {QStringLiteral("format"), QStringLiteral("text|json"),
         QStringLiteral("text: one line per finding (the default), FILE:SECTION:KEY: SEVERITY: "
                        "CHECK: MESSAGE, where SECTION:KEY is the first key of the phrase. json: "
                        "one JSON array of objects with the fields file, section, key, row, "
                        "check, severity, message, source and target.")},
        {QStringLiteral("checks"), QStringLiteral("ID,..."),
         QStringLiteral("run only these checks (comma-separated).")},
        {QStringLiteral("skip"), QStringLiteral("ID,..."),
         QStringLiteral("leave out these checks.")},
        {QStringLiteral("length-ratio"), QStringLiteral("R"),
         QStringLiteral("the \"length\" check flags a line longer than R times the source's "
                        "longest line (default %1).")
             .arg(CheckOptions().lengthRatio)},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  no finding of severity \"error\" (warnings alone do not fail);\n"
        "  1  at least one error;\n"
        "  2  a file is missing, no language file (empty, with a NUL byte as in UTF-16, or\n"
        "     without a [section]) or holds values that cannot be read; a check asked for\n"
        "     cannot run (spelling without a dictionary); or the command line is wrong.\n"
        "\n"
        "Checks (those marked \"off\" run only when named in --checks):\n");
    for (const QString &id : engine.ids()) {
        const Check *check = engine.check(id);
        syntax.epilogue += QStringLiteral("  %1%2%3\n")
                               .arg(id.leftJustified(18),
                                    check->onByDefault() ? "" : "off: ", check->explanation());
    }
    syntax.epilogue += QStringLiteral("\nExample:\n  glossmith-cli check German.lng English.lng "
                                      "French.lng --checks printf,tags,newlines\n");
    return syntax;
}

// Applies --checks and --skip; an unknown id is an error.
QString ChooseChecks(CheckEngine &engine, const CliArgs &args)
{
    const auto idList = [&](const QString &option, QStringList &ids) -> QString {
        ids = args.options.value(option).split(u',', Qt::SkipEmptyParts);
        for (QString &id : ids) {
            id = id.trimmed();
            if (!engine.check(id))
                return QStringLiteral("unknown check \"%1\"").arg(id);
        }
        return {};
    };
    QStringList ids;
    if (args.options.contains(QStringLiteral("--checks"))) {
        if (QString error = idList(QStringLiteral("--checks"), ids); !error.isEmpty())
            return error;
        for (const QString &id : engine.ids())
            engine.setEnabled(id, ids.contains(id));
    }
    if (args.options.contains(QStringLiteral("--skip"))) {
        if (QString error = idList(QStringLiteral("--skip"), ids); !error.isEmpty())
            return error;
        for (const QString &id : ids)
            engine.setEnabled(id, false);
    }
    if (args.options.contains(QStringLiteral("--length-ratio"))) {
        bool ok = false;
        const double ratio = args.options.value(QStringLiteral("--length-ratio")).toDouble(&ok);
        if (!ok || !std::isfinite(ratio) || ratio <= 0)
            return QStringLiteral("--length-ratio needs a positive number");
        engine.options.lengthRatio = ratio;
    }
    return {};
}

QString PlainLines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

CliSyntax CheckCommandSyntax()
{
    CheckEngine engine;
    engine.addCheck(MakeSpellingCheck());
    return CheckSyntax(engine);
}

int CheckCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CheckEngine engine;
    engine.addCheck(MakeSpellingCheck());
    const CliSyntax syntax = CheckSyntax(engine);
    const CliArgs args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return ExitStatus::Clean;
    }
    const QString command = QStringLiteral("check");
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    if (args.positional.size() < 2)
        return UsageError(err, command, QStringLiteral("needs a SOURCE and a TARGET file"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command, QStringLiteral("unknown format \"%1\"").arg(format));
    if (const QString error = ChooseChecks(engine, args); !error.isEmpty())
        return UsageError(err, command, error);

    const QString source = args.positional.front();
    bool unreadable = false;
    bool errors = false;
    QJsonArray json;
    for (const QString &target : args.positional.mid(1)) {
        LanguagePair pair;
        try {
            for (const QString &path : {source, target}) {
                if (const QString problem = LanguageFileProblem(path); !problem.isEmpty())
                    throw FileError(problem);
            }
            // A newer target is checked all the same.
            pair = ReadLanguagePair(source, target);
            // Values the load could not read: those keys go unchecked.
            if (const QString notice =
                    UnreadableValuesNotice(pair.index, pair.malformedTargetKeys, target);
                !notice.isEmpty()) {
                err << "glossmith-cli check: " << notice.simplified() << "\n";
                unreadable = true;
            }
        } catch (const FileError &error) {
            err << "glossmith-cli check: " << error.message() << "\n";
            unreadable = true;
            continue;
        }
        // Spelling is off unless asked for: asked for, it must not pass for want of a dictionary.
        const QString spelling = QStringLiteral("spelling");
        if (engine.isEnabled(spelling)) {
            if (const QString problem =
                    SpellingUnavailable(*engine.check(spelling), pair.targetLangID);
                !problem.isEmpty()) {
                err << "glossmith-cli check: " << target
                    << ": the spelling check cannot run: " << problem << "\n";
                unreadable = true;
            }
        }
        // The load's table is not needed beside the scan: hand it over instead of sharing it.
        PhraseSnapshot snapshot;
        snapshot.headerKeys = HeaderRiskKeys(pair.index);
        snapshot.sourceLangId = pair.sourceLangID;
        snapshot.targetLangId = pair.targetLangID;
        snapshot.table.swap(pair.table);
        const std::vector<RowFindings> rows =
            ScanRows(snapshot, engine.enabledChecks(), engine.options, nullptr,
                     int(std::max(1u, std::thread::hardware_concurrency())));
        const std::vector<int> firstKey = FirstKeyOfRows(pair.index, snapshot.table.rowCount());
        for (const RowFindings &row : rows) {
            // Every row comes from a key of the source; the guard keeps a bad index harmless.
            const int at = firstKey[size_t(row.row)];
            const PhraseKey key = at >= 0 ? pair.index[size_t(at)] : PhraseKey{};
            const QString section = QString::fromUtf8(key.section);
            const QString name = QString::fromUtf8(key.key);
            for (const Finding &f : row.findings) {
                errors = errors || f.severity == Severity::Error;
                if (format == QLatin1String("text")) {
                    out << target << ':' << section << ':' << name << ": "
                        << SeverityName(f.severity) << ": " << f.check << ": " << f.message << '\n';
                    continue;
                }
                const CheckInput input = RowCheckInput(snapshot.table, row.row, 0, 0, {});
                json.append(QJsonObject{
                    {QStringLiteral("file"), target},
                    {QStringLiteral("section"), section},
                    {QStringLiteral("key"), name},
                    {QStringLiteral("row"), row.row},
                    {QStringLiteral("check"), f.check},
                    {QStringLiteral("severity"), QString::fromLatin1(SeverityName(f.severity))},
                    {QStringLiteral("message"), f.message},
                    {QStringLiteral("source"), PlainLines(input.source)},
                    {QStringLiteral("target"), PlainLines(input.target)},
                });
            }
        }
    }
    if (format == QLatin1String("json"))
        out << ValidJson(QJsonDocument(json));
    out.flush();
    if (unreadable)
        return ExitStatus::Failure;
    return errors ? ExitStatus::Findings : ExitStatus::Clean;
}
