// glossmith-cli review: the keys whose source changed since they were translated, and the
// confirmation of every translation, for adopting the review record in a project.
#include "clicommands.h"

#include "cliargs.h"
#include "clijson.h"
#include "languagefileproblem.h"
#include "reportescape.h"

#include "core/checks/sourcechangedcheck.h"
#include "core/document/ownvalues.h"
#include "core/document/pairdocument.h"
#include "core/editor/languagepair.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/reviewrecord.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/review/pairreview.h"
#include "core/review/stalekeys.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Runs glossmith-cli review: it lists the keys of each target that need attention, or writes the
// target's review record. ReviewCommandSyntax supplies the options and help text that
// ReviewCommand parses with and prints. ReviewCommand checks the words and then all files before
// it loads anything. It then handles the targets one by one: ReviewPair fills a document, and the
// target either has its record saved or its stale and marked keys listed. A target that fails sets
// a flag and the loop goes on, so the exit status is settled after the last one.
CliSyntax ReviewCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("review");
    syntax.arguments = QStringLiteral("SOURCE TARGET... --list|--confirm-all|--resolve");
    syntax.summary = QStringLiteral(
        "Lists the keys of each TARGET whose source text changed since they were translated "
        "or that are marked Needs Review, or confirms every translation in the review record.");
    syntax.description = QStringLiteral(
        "Loads each TARGET language file against the SOURCE language file and judges which\n"
        "translated keys are stale: their source text changed since their translation was\n"
        "written or confirmed. What a translation was made for comes from the review record\n"
        "(.glossmith/NAME.review beside TARGET, kept in version control) and, where it lacks\n"
        "a key, from the git history of the two files. Tracking is on when the record's\n"
        "folder exists. The language files are never written. A record with git conflict\n"
        "markers is read as --resolve would resolve it. --list also lists the keys marked\n"
        "Needs Review in the record (by the editor, or by its fills from the memory and\n"
        "translation runs) whose translation is still the one marked.");
    // Names stand here without their dashes, but ReviewCommand looks them up with them, as
    // "--confirm-all"; a rename has to be made in both places. An option with an empty second
    // field is looked up in args.flags, one that takes a value in args.options.
    syntax.options = {
        {QStringLiteral("list"), {}, QStringLiteral("list the stale keys (the default).")},
        {QStringLiteral("confirm-all"),
         {},
         QStringLiteral("record every translated key as made for its present source text, "
                        "creating the record (and its folder) where there is none.")},
        {QStringLiteral("resolve"),
         {},
         QStringLiteral("write a record that holds git conflict markers resolved: each key "
                        "takes the side made for its present source text, a key for which "
                        "neither side is stays stale, ignored findings of both sides are kept.")},
        {QStringLiteral("format"), QStringLiteral("text|json"),
         QStringLiteral("for --list. text: FILE: [SECTION] KEY and the old and new source, or "
                        "the translation that needs review (the default). json: one JSON "
                        "array of objects with the fields file, section, key, check "
                        "(\"source-changed\": oldSource, null when unknown, and newSource; "
                        "\"needs-review\": translation), texts as they are.")},
    };
    // The numbers in this text describe what ReviewCommand returns through ExitStatus, so a
    // changed return path needs a changed text.
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  no stale or marked key (--list), the record was written (--confirm-all,\n"
        "     --resolve), or it holds no conflict (--resolve);\n"
        "  1  --list found stale keys or keys marked Needs Review;\n"
        "  2  a file is missing or unusable, the record or the git history cannot be read,\n"
        "     the record cannot be written, there is no record to resolve, or the command\n"
        "     line is wrong.\n"
        "\n"
        "Examples:\n"
        "  glossmith-cli review German.lng English.lng --confirm-all\n"
        "  glossmith-cli review German.lng English.lng --resolve\n"
        "  glossmith-cli review German.lng English.lng French.lng --list --format json\n");
    return syntax;
}

// Results go to out and problems to err, so that JSON on out is not mixed with messages. The
// --format value is checked in every mode but takes effect only when listing.
int ReviewCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("review");
    const CliSyntax syntax = ReviewCommandSyntax();
    const CliArgs args = ParseCliArgs(words, syntax.options);
    // Help is tested before the parse error, so it wins when both are set.
    if (args.help) {
        out << CliHelp(syntax);
        return ExitStatus::Clean;
    }
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    const bool confirm = args.flags.contains(QStringLiteral("--confirm-all"));
    const bool resolve = args.flags.contains(QStringLiteral("--resolve"));
    // The flags are added as 0 or 1, so a sum above 1 means that two modes were asked for. This is
    // the one place that reads --list: listing is simply what happens when neither of the other
    // two is set.
    if (int(confirm) + int(resolve) + int(args.flags.contains(QStringLiteral("--list"))) > 1)
        return UsageError(err, command,
                          QStringLiteral("--list, --confirm-all and --resolve exclude each other"));
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command,
                          QStringLiteral("unknown format \"%1\" (text or json)").arg(format));
    QStringList files = args.positional;
    if (files.size() < 2)
        return UsageError(err, command, QStringLiteral("needs a SOURCE and a TARGET file"));
    const QString prefix = QStringLiteral("glossmith-cli review: ");
    // All files are checked before the first target is touched. With --confirm-all on two targets
    // of which the second is unusable, the run ends here and the first target's record is not
    // written either.
    for (const QString &file : files) {
        if (const QString problem = LanguageFileProblem(file); !problem.isEmpty()) {
            err << prefix << problem << '\n';
            return ExitStatus::Failure;
        }
    }
    // The source leaves the list, so what remains are the targets; the size check above guarantees
    // at least one.
    const QString source = files.takeFirst();
    QJsonArray listed;
    // Counts stale keys and keys marked Needs Review alike, over all targets; any value above 0
    // makes the exit status Findings.
    int stale = 0;
    bool failed = false;
    for (const QString &target : files) {
        PairDocument doc;
        PairReview told;
        try {
            // The review is put into doc, while told carries the messages and whether a record was
            // found. The last argument is true in the two modes that write the record. A FileError
            // costs this target only.
            told = ReviewPair(doc, ReadLanguagePair(source, target), source, target,
                              confirm || resolve);
        } catch (const FileError &error) {
            err << prefix << error.message() << '\n';
            failed = true;
            continue;
        }
        // A message may span several lines; simplified() folds each run of white space into one
        // blank, so every message takes one line after its prefix.
        for (const QString &line : told.problems + told.notices)
            err << prefix << line.simplified() << '\n';
        // A record that cannot be read is neither overwritten nor taken for an empty one.
        if (!doc.Review().recordProblem.isEmpty()) {
            failed = true;
            continue;
        }
        // Only --resolve insists on an existing record. --confirm-all goes on without one, since
        // its help text promises to create it.
        if (resolve && !told.recordFound) {
            err << prefix << target << ": there is no review record to resolve ("
                << QDir::toNativeSeparators(doc.Review().recordPath) << ")\n";
            failed = true;
            continue;
        }
        // Having nothing to resolve counts as success: the message goes to out, failed stays as it
        // was and the record is not rewritten.
        if (resolve && !doc.Review().recordConflicted) {
            out << target << ": the review record "
                << QDir::toNativeSeparators(doc.Review().recordPath)
                << " holds no conflict markers\n";
            continue;
        }
        // For --resolve nothing is changed before the save: a record with conflict markers is
        // already read in its resolved form, as the help text says, so writing it back is the
        // whole step. --confirm-all changes the document first and then saves it the same way.
        if (confirm || resolve) {
            const int confirmed = confirm ? ConfirmAll(doc) : 0;
            try {
                SaveReviewRecord(doc);
            } catch (const FileError &error) {
                err << prefix << error.message() << '\n';
                failed = true;
                continue;
            }
            if (resolve)
                out << target << ": resolved the review record "
                    << QDir::toNativeSeparators(doc.Review().recordPath) << '\n';
            else
                out << target << ": confirmed " << confirmed << " key(s); record "
                    << QDir::toNativeSeparators(doc.Review().recordPath) << '\n';
            continue;
        }
        // Stale keys judged without the history they need would pass for none.
        if (!told.problems.isEmpty())
            failed = true;
        // Tracking that is off is told on err but is no failure. The target adds nothing to the
        // list, and a run over such targets alone ends with Clean.
        if (!doc.Review().tracking) {
            err << prefix << target
                << ": source change tracking is off (no folder .glossmith beside it)\n";
            continue;
        }
        // The list holds positions in PhraseKeyIndex(), not phrase numbers; the phrase number
        // comes from the key found there.
        const std::shared_ptr<const StaleKeyList> keys = TakeStaleKeys(doc);
        for (const int position : keys->keys) {
            const PhraseKey &key = doc.PhraseKeyIndex()[size_t(position)];
            // Rows of the phrase table are asked for one above key.phrase: phrase 0 is read with
            // source(1). The target lookup in the loop below shifts in the same way.
            const QString now = JsonText(doc.PhraseTable().source(key.phrase + 1));
            // value() yields an empty text for a position without an entry, so it cannot tell an
            // unknown old source from an empty one. The contains() tests below do: unknown becomes
            // null in JSON and drops the "was" line in text.
            const QString old = PlainLineBreaks(keys->oldSource.value(position));
            ++stale;
            if (format == QLatin1String("json")) {
                listed.append(QJsonObject{
                    {QStringLiteral("file"), target},
                    {QStringLiteral("section"), QString::fromUtf8(key.section)},
                    {QStringLiteral("key"), QString::fromUtf8(key.key)},
                    {QStringLiteral("check"), SourceChangedCheckId()},
                    {QStringLiteral("oldSource"),
                     keys->oldSource.contains(position) ? QJsonValue(old) : QJsonValue()},
                    {QStringLiteral("newSource"), now}});
                continue;
            }
            out << EscapeForLog(target) << ": [" << EscapeForLog(QString::fromUtf8(key.section))
                << "] " << EscapeForLog(QString::fromUtf8(key.key)) << '\n';
            if (keys->oldSource.contains(position))
                out << "  was: " << EscapeForLog(old) << '\n';
            out << "  now: " << EscapeForLog(now) << '\n';
        }
        // Marks are asked for key by key over the whole index, after the stale keys, so each
        // target's output lists its stale keys first.
        for (size_t position = 0; position < doc.PhraseKeyIndex().size(); ++position) {
            if (!KeyNeedsReview(doc, int(position)))
                continue;
            const PhraseKey &key = doc.PhraseKeyIndex()[position];
            // Where the document keeps an own value for the key, that is the translation shown;
            // otherwise the pointer is null and the table's target text is used.
            const QByteArray *own = KeptOwnValue(doc, int(position));
            const QString translation =
                JsonText(own ? QString::fromUtf8(*own) : doc.PhraseTable().target(key.phrase + 1));
            ++stale;
            if (format == QLatin1String("json")) {
                listed.append(
                    QJsonObject{{QStringLiteral("file"), target},
                                {QStringLiteral("section"), QString::fromUtf8(key.section)},
                                {QStringLiteral("key"), QString::fromUtf8(key.key)},
                                {QStringLiteral("check"), NeedsReviewId},
                                {QStringLiteral("translation"), translation}});
                continue;
            }
            out << EscapeForLog(target) << ": [" << EscapeForLog(QString::fromUtf8(key.section))
                << "] " << EscapeForLog(QString::fromUtf8(key.key)) << '\n';
            out << "  needs review: " << EscapeForLog(translation) << '\n';
        }
    }
    // Written once for all targets, even when the array is empty or a target failed, so a listing
    // that got past the file checks always yields a complete JSON document.
    if (!confirm && !resolve && format == QLatin1String("json"))
        out << ValidJson(QJsonDocument(listed));
    out.flush();
    // Failure outranks findings: with three stale keys in one target and an unreadable second one,
    // the status is Failure, because the list is not complete.
    if (failed)
        return ExitStatus::Failure;
    return stale > 0 ? ExitStatus::Findings : ExitStatus::Clean;
}
