// glossmith-cli check: the editor's checks over language file pairs, for build pipelines.
#include "clicommands.h"

#include "checkbaseline.h"
#include "checkreport.h"
#include "cliargs.h"
#include "clijson.h"
#include "languagefileproblem.h"

#include "core/checks/checkengine.h"
#include "core/checks/findingfingerprint.h"
#include "core/checks/problemscan.h"
#include "core/checks/sourcechangedcheck.h"
#include "core/document/pairdocument.h"
#include "core/editor/languagepair.h"
#include "core/glossary/glossarycheck.h"
#include "core/glossary/glossaryfile.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/review/pairreview.h"
#include "core/review/stalekeys.h"
#include "core/spelling/spellingcheck.h"

#include <QFileInfo>

#include <algorithm>

#include <cmath>
#include <thread>

namespace {

// Describes the command for both the help text and the argument parser. The list of checks comes
// from the engine, so every check must be registered before this is called.
CliSyntax CheckSyntax(const CheckEngine &engine)
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("check");
    syntax.arguments = QStringLiteral("SOURCE TARGET...");
    // The %1 in this text is an example of a placeholder and must reach the user as it stands, so
    // arg() must not be called on the string.
    syntax.summary = QStringLiteral(
        "Reports problems in the translations of each TARGET against SOURCE: lost or changed "
        "placeholders (%s, %1, {0}), line breaks, blanks, tags, accelerators, punctuation and "
        "more. Changes nothing on disk.");
    syntax.description = QStringLiteral(
        "Loads each TARGET language file against the SOURCE language file, as the editor\n"
        "does, and reports the problems its checks find in the translations. Nothing is\n"
        "written. Untranslated phrases are not reported.");
    // Names stand here without dashes, while the parsed options are looked up with them. An option
    // with an empty value name, such as warnings-as-errors, is a flag and is looked up in
    // args.flags instead.
    syntax.options = {
        {QStringLiteral("format"), QStringLiteral("text|json|sarif|junit|github"),
         QStringLiteral("text: one line per finding (the default), FILE:LINE[:COLUMN]: "
                        "SEVERITY: [CHECK] MESSAGE, at the line of the first key of the phrase "
                        "in TARGET, or of the key itself where it holds a translation of its "
                        "own (in SOURCE when TARGET lacks that key). json: one JSON array "
                        "of objects with the fields file, lineFile, line, column (where the "
                        "finding has a place), section, key, row, check, severity, message, "
                        "source, target and fingerprint. sarif: SARIF 2.1.0 for code scanning. "
                        "junit: JUnit XML, a test suite per TARGET and a test case per key. "
                        "github: GitHub Actions annotations.")},
        {QStringLiteral("checks"), QStringLiteral("ID,..."),
         QStringLiteral("run only these checks (comma-separated).")},
        {QStringLiteral("skip"), QStringLiteral("ID,..."),
         QStringLiteral("leave out these checks.")},
        {QStringLiteral("length-ratio"), QStringLiteral("R"),
         QStringLiteral("the \"length\" check flags a line longer than R times the source's "
                        "longest line (default %1).")
             .arg(CheckOptions().lengthRatio)},
        {QStringLiteral("glossary"), QStringLiteral("FILE"),
         QStringLiteral("the glossary (TBX) for the \"glossary\" check; without it, "
                        "glossary.tbx in the folder of SOURCE is used when there is one.")},
        {QStringLiteral("fail-on"), QStringLiteral("error|warning"),
         QStringLiteral("the least severity that fails the run (default error).")},
        {QStringLiteral("warnings-as-errors"),
         {},
         QStringLiteral("report every warning as an error.")},
        {QStringLiteral("baseline"), QStringLiteral("FILE"),
         QStringLiteral("leave out the findings FILE holds (written by --write-baseline); only "
                        "new ones are reported and count for the exit status. A finding stays "
                        "known while its key's source and target texts stay as they were, "
                        "wherever its line moves. Run from the same folder as when written.")},
        {QStringLiteral("write-baseline"), QStringLiteral("FILE"),
         QStringLiteral("write every finding of this run to FILE (JSON, one finding per line, "
                        "for version control) and exit with 0 unless a file cannot be read.")},
    };
    syntax.epilogue = QStringLiteral(
        "A summary goes to the error output: files, findings by severity, and how many are\n"
        "new against the baseline.\n"
        "\n"
        "Exit status:\n"
        "  0  no new finding of the --fail-on severity or above (warnings alone do not fail);\n"
        "  1  at least one such finding;\n"
        "  2  a file is missing, no language file (empty, with a NUL byte as in UTF-16, or\n"
        "     without a [section]) or holds values that cannot be read; a check asked for\n"
        "     cannot run (spelling without a dictionary, a glossary that cannot be read);\n"
        "     the baseline is damaged or from another version; or the command line is\n"
        "     wrong.\n"
        "\n"
        "Checks (those marked \"off\" run only when named in --checks):\n");
    for (const QString &id : engine.ids()) {
        const Check *check = engine.check(id);
        // Either reason marks a check as off: its own default, or having been disabled in the
        // engine, as AddCommandChecks does for source-changed.
        const bool off = !check->onByDefault() || !engine.isEnabled(id);
        // All three values go into one arg() call, which replaces them in a single pass; a %1
        // inside an explanation is therefore printed and not filled in.
        syntax.epilogue += QStringLiteral("  %1%2%3\n")
                               .arg(id.leftJustified(18), off ? "off: " : "", check->explanation());
    }
    syntax.epilogue += QStringLiteral(
        "\nExamples:\n  glossmith-cli check German.lng English.lng French.lng --checks "
        "printf,tags,newlines\n  glossmith-cli check German.lng French.lng --checks glossary "
        "--glossary terms.tbx --format json\n  glossmith-cli check German.lng English.lng --format "
        "sarif "
        "--baseline lng-baseline.json > checks.sarif\n");
    return syntax;
}

// Applies --checks and --skip; an unknown id is an error.
QString ChooseChecks(CheckEngine &engine, const CliArgs &args)
{
    // Splits the value of one option into ids and stops at the first the engine does not know.
    // Empty parts are dropped, so "printf,,tags" gives two ids.
    const auto idList = [&](const QString &option, QStringList &ids) -> QString {
        ids = args.options.value(option).split(u',', Qt::SkipEmptyParts);
        for (QString &id : ids) {
            // Trimmed in place, because the callers go on to compare and enable these same
            // strings.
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
        // Sets every check one way or the other, so a named check is switched on even if it is off
        // by default, and all the others are switched off.
        for (const QString &id : engine.ids())
            engine.setEnabled(id, ids.contains(id));
    }
    // Comes after --checks, so leaving out wins: "--checks printf,tags --skip tags" runs printf
    // alone.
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

// Checked before any work starts. CheckCommand treats the last format as its else branch, so a
// name added here needs a branch there, or its output would be in the github format.
const QStringList Formats = {QStringLiteral("text"), QStringLiteral("json"),
                             QStringLiteral("sarif"), QStringLiteral("junit"),
                             QStringLiteral("github")};

// The finding's column in the key's target line: where its place in the text as the panes
// show it lies in the stored value. 0 when it has no place or the value is not the row's text.
int FindingColumn(const KeyPlace &place, const QString &stored, const QString &shown,
                  const Finding &f)
{
    // A target column of 0 means that the place of the value is not known, and a length of 0 that
    // the finding is about no special part of the text.
    if (place.targetColumn == 0 || f.length == 0)
        return 0;
    // The text shown can be shorter than the stored one, so the part before the finding is encoded
    // again and measured in that form. With the value at column 10 and a part that takes 4
    // characters when encoded, the finding is at column 14.
    const QString before = EncodePhraseText(shown.left(f.start));
    return stored.startsWith(before) ? place.targetColumn + int(before.size()) : 0;
}

// Reads the pair and adds its findings to the report. False when it cannot be checked in
// full; what could be checked is added all the same.
bool CheckPair(const CheckEngine &engine, SourceChangedCheck &sourceChanged, const QString &source,
               const QString &target, bool warningsAsErrors, CheckReport &report, QTextStream &err)
{
    // Once false it stays false. The later problems only clear it and go on, so the other checks
    // still report what they find.
    bool complete = true;
    LanguagePair pair;
    try {
        // Both files are tested before either is loaded. A problem is thrown as a FileError, so it
        // ends in the same handler as an error of the load itself.
        for (const QString &path : {source, target}) {
            if (const QString problem = LanguageFileProblem(path); !problem.isEmpty())
                throw FileError(problem);
        }
        // A newer target is checked all the same.
        pair = ReadLanguagePair(source, target, true);
        // Values the load could not read: those keys go unchecked.
        if (const QString notice =
                UnreadableValuesNotice(pair.index, pair.malformedTargetKeys, target);
            !notice.isEmpty()) {
            // The notice may span several lines; simplified() folds it into one, to keep one
            // message per line in a build log.
            err << "glossmith-cli check: " << notice.simplified() << "\n";
            complete = false;
        }
    } catch (const FileError &error) {
        // Returns before the target is added to the report, so the summary does not count a pair
        // that could not be loaded.
        err << "glossmith-cli check: " << error.message() << "\n";
        return false;
    }
    // Spelling is off unless asked for: asked for, it must not pass for want of a dictionary.
    const QString spelling = QStringLiteral("spelling");
    if (engine.isEnabled(spelling)) {
        // The check can be used without a null test because AddCommandChecks has registered it in
        // this engine.
        if (const QString problem = SpellingUnavailable(*engine.check(spelling), pair.targetLangID);
            !problem.isEmpty()) {
            err << "glossmith-cli check: " << target
                << ": the spelling check cannot run: " << problem << "\n";
            complete = false;
        }
    }
    report.files << target;
    // The review record: which keys are stale, which findings were ignored.
    // Without tracking there is no record to read: the pair is not copied for it.
    // Asked for, source-changed reads the history even without a record (writing nothing),
    // and never passes for want of both.
    PairDocument review;
    // True only when the user named the check, as AddCommandChecks switches it off. It decides
    // below whether trouble with the record makes the run incomplete.
    const bool staleAsked = engine.isEnabled(sourceChanged.id());
    if (staleAsked || TrackingWanted(QString(), target)) {
        const PairReview told = ReviewPair(review, pair, source, target, staleAsked);
        // Problems and notices are both printed, but a notice never changes the result, and a
        // problem does so only when source-changed was asked for.
        for (const QString &line : told.problems + told.notices)
            err << "glossmith-cli check: " << line.simplified() << "\n";
        if (staleAsked && !told.problems.isEmpty())
            complete = false;
        // Tested only without problems, since those have been printed and counted above. What
        // remains is the case where nothing failed and yet there was nothing to compare with.
        if (staleAsked && told.problems.isEmpty() && !told.recordFound && !told.historyRead) {
            err << "glossmith-cli check: " << target
                << ": the source-changed check cannot run: there is neither a review record "
                   "(.glossmith beside it) nor a git history of the pair\n";
            complete = false;
        }
    }
    // One check object serves all the targets of the run, so its keys are set again for each of
    // them. When the review was not wanted, they come from a document that is still empty.
    sourceChanged.setStaleKeys(TakeStaleKeys(review));
    // The load's table is not needed beside the scan: hand it over instead of sharing it.
    PhraseSnapshot snapshot;
    snapshot.headerKeys = HeaderRiskKeys(pair.index);
    snapshot.sourceLangId = pair.sourceLangID;
    snapshot.targetLangId = pair.targetLangID;
    // After the swap pair.table no longer holds the phrases; everything below has to read
    // snapshot.table.
    snapshot.table.swap(pair.table);
    // Copied and not moved, because the report below still needs the index to find the key and the
    // place of each finding.
    snapshot.keys = pair.index;
    // Right after a load every own value holds.
    for (auto it = pair.ownValues.valueOfKey.cbegin(); it != pair.ownValues.valueOfKey.cend(); ++it)
        snapshot.ownTargets.insert(it.key(), DecodePhraseText(QString::fromUtf8(it.value())));
    // Scans with one thread per processor. hardware_concurrency() may return 0 when the number is
    // not known, hence the minimum of 1.
    std::vector<RowFindings> rows =
        ScanRows(snapshot, engine.enabledChecks(), engine.options, nullptr,
                 int(std::max(1u, std::thread::hardware_concurrency())));
    // Has to come before the report is filled, so that ignored findings are neither printed nor
    // counted, nor written to a baseline.
    DropIgnoredFindings(rows, snapshot, review.Review().record);
    // Gives for each row the position of its first key in the index, for findings that concern the
    // row as a whole.
    const std::vector<int> firstKey = FirstKeyOfRows(pair.index, snapshot.table.rowCount());
    // Used for the fingerprint only; the report keeps the target as it was given on the command
    // line.
    const QString file = ReportPath(target);
    for (const RowFindings &row : rows) {
        // Built once per row and shared by all its findings.
        const CheckInput input = RowCheckInput(snapshot.table, row.row, 0, 0, {});
        for (const Finding &f : row.findings) {
            // A finding about one key is reported at that key, the others at the row's first.
            // Every row comes from a key of the source; the guard keeps a bad index harmless.
            const int at =
                f.key >= 0 && size_t(f.key) < pair.index.size() ? f.key : firstKey[size_t(row.row)];
            const PhraseKey key = at >= 0 ? pair.index[size_t(at)] : PhraseKey{};
            // keyPlaces runs parallel to the index, so the same position gives the key and its
            // lines in the two files.
            const KeyPlace place = at >= 0 ? pair.keyPlaces[size_t(at)] : KeyPlace{};
            // Such a key holds a translation that differs from the row's, so the report must show
            // its own text and not the row's.
            const bool ownText = f.key >= 0 && snapshot.ownTargets.contains(f.key);
            ReportedFinding reported;
            reported.file = target;
            reported.lineFile = place.targetLine > 0 ? target : source;
            reported.line = place.targetLine > 0 ? place.targetLine : place.sourceLine;
            reported.section = QString::fromUtf8(key.section);
            reported.key = QString::fromUtf8(key.key);
            reported.row = row.row;
            // Set before the fingerprint is computed, which includes both texts in this form.
            reported.source = PlainLineBreaks(input.source);
            reported.target =
                PlainLineBreaks(ownText ? snapshot.ownTargets.value(f.key) : input.target);
            // The column is worked out from the row's text, so it is left at 0 for a key with a
            // text of its own and for a finding placed in the source file.
            reported.column =
                place.targetLine > 0 && !ownText
                    ? FindingColumn(place, snapshot.table.target(row.row), input.target, f)
                    : 0;
            reported.check = f.check;
            // The flag changes only the severity reported. The severity is no part of the
            // fingerprint, so a baseline matches with or without the flag.
            reported.error = f.severity == Severity::Error || warningsAsErrors;
            reported.message = f.message;
            // Made of the file, the key, the check, the message and both texts. Line, column and
            // row are left out, so a finding keeps its fingerprint when lines are added above it,
            // and loses it when one of the texts changes.
            reported.fingerprint =
                FindingFingerprint({file, reported.sectionKey(), f.check, f.message,
                                    reported.source, reported.target});
            report.findings.push_back(std::move(reported));
        }
    }
    return complete;
}

// "2 file(s), 3 finding(s): 1 error(s), 2 warning(s)", and what the baseline did.
QString Summary(const CheckReport &report, const QString &baseline, int known,
                const QString &written, qsizetype writtenCount)
{
    // Counts the findings still in the report, which after a baseline are the new ones only. Each
    // finding is an error or a warning, so the warnings are the rest.
    const auto errors = std::count_if(report.findings.begin(), report.findings.end(),
                                      [](const ReportedFinding &f) { return f.error; });
    const auto warnings = qsizetype(report.findings.size()) - errors;
    QString line = QStringLiteral("glossmith-cli check: %1 file(s), %2 finding(s): %3 error(s), "
                                  "%4 warning(s)")
                       .arg(report.files.size())
                       .arg(report.findings.size())
                       .arg(errors)
                       .arg(warnings);
    if (!baseline.isEmpty()) {
        // With 5 findings of which the baseline knew 3, this says 2 new and 3 known. The path is
        // filled in last, so that a percent sign in it is not taken for a place to fill.
        line += QStringLiteral("; %1 new, %2 known from the baseline \"%3\"")
                    .arg(report.findings.size())
                    .arg(known)
                    .arg(baseline);
    }
    // The number written is passed in, because the report may have shrunk since the file was
    // written.
    if (!written.isEmpty())
        line +=
            QStringLiteral("; %1 written to the baseline \"%2\"").arg(writtenCount).arg(written);
    return line;
}

// The glossary of --glossary, else glossary.tbx beside SOURCE when there is one; the error
// when the file cannot be read.
QString LoadGlossary(CheckEngine &engine, const CliArgs &args, const QString &source)
{
    const QString glossary = QStringLiteral("glossary");
    // Depends on the choice of checks, so ChooseChecks has to run first. With the check off, not
    // even a file named by --glossary is read.
    if (!engine.isEnabled(glossary))
        return {};
    QString path = args.options.value(QStringLiteral("--glossary"));
    if (path.isEmpty()) {
        path = ProjectGlossaryPath(source);
        // Only the default file may be missing without an error; a file named by the user goes on
        // to the load, which reports what is wrong.
        if (!QFileInfo::exists(path))
            return {};
    }
    const GlossaryLoad load = LoadGlossaryFile(path);
    if (!load.glossary)
        return load.error;
    // Adds the check with the loaded terms; the one AddCommandChecks registered has no glossary.
    engine.addCheck(MakeGlossaryCheck(load.glossary));
    return {};
}

} // namespace

// The checks of the command: the editor's, spelling and source-changed; those two run only
// when named in --checks.
static SourceChangedCheck &AddCommandChecks(CheckEngine &engine)
{
    engine.addCheck(MakeSpellingCheck());
    // Registered without a glossary, so that its id is known to the help and to --checks before
    // any file has been read.
    engine.addCheck(MakeGlossaryCheck(nullptr));
    auto sourceChanged = std::make_unique<SourceChangedCheck>();
    // Taken before the move. Moving the pointer does not move the object, so the reference stays
    // valid for as long as the engine keeps the check.
    SourceChangedCheck &check = *sourceChanged;
    engine.addCheck(std::move(sourceChanged));
    // ChooseChecks switches it on again when --checks names it.
    engine.setEnabled(check.id(), false);
    return check;
}

// Needs an engine only for the list of checks; the syntax holds copies of the texts, so the engine
// can go when the function returns.
CliSyntax CheckCommandSyntax()
{
    CheckEngine engine;
    AddCommandChecks(engine);
    return CheckSyntax(engine);
}

// Checks the whole command line first, then reads the baseline and the glossary, and only then
// loads the pairs one by one into a single report. The report goes to out, messages and the
// summary go to err, so out can be sent to a file and still hold nothing but the chosen format.
int CheckCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    CheckEngine engine;
    SourceChangedCheck &sourceChanged = AddCommandChecks(engine);
    // Built before ChooseChecks changes the engine, so the help marks the defaults and not the
    // choice of this run.
    const CliSyntax syntax = CheckSyntax(engine);
    const CliArgs args = ParseCliArgs(words, syntax.options);
    // Tested before the error, so that asking for help works even when the rest of the command
    // line is wrong.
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
    if (!Formats.contains(format))
        return UsageError(err, command, QStringLiteral("unknown format \"%1\"").arg(format));
    const QString failOn = args.options.value(QStringLiteral("--fail-on"), QStringLiteral("error"));
    if (failOn != QLatin1String("error") && failOn != QLatin1String("warning"))
        return UsageError(
            err, command,
            QStringLiteral("--fail-on takes error or warning, not \"%1\"").arg(failOn));
    if (const QString error = ChooseChecks(engine, args); !error.isEmpty())
        return UsageError(err, command, error);
    const bool warningsAsErrors = args.flags.contains(QStringLiteral("--warnings-as-errors"));
    const QString baselinePath = args.options.value(QStringLiteral("--baseline"));
    QString writePath = args.options.value(QStringLiteral("--write-baseline"));

    // A baseline that cannot be used fails before any work.
    CheckBaseline baseline;
    if (!baselinePath.isEmpty()) {
        QString error;
        // An empty baseline is a valid result, so only the error text tells whether the file could
        // be used.
        baseline = CheckBaseline::Read(baselinePath, error);
        if (!error.isEmpty()) {
            err << "glossmith-cli check: " << error << "\n";
            return ExitStatus::Failure;
        }
    }

    const QString source = args.positional.front();
    // A glossary that cannot be read leaves out its check, not the others; the run still fails.
    bool unreadable = false;
    if (const QString error = LoadGlossary(engine, args, source); !error.isEmpty()) {
        // Some load errors end in a full stop and some do not; this keeps the sentence that
        // follows apart from them in both cases.
        err << "glossmith-cli check: " << error << (error.endsWith(u'.') ? " " : ". ")
            << "The \"glossary\" check is left out.\n";
        unreadable = true;
    }
    CheckReport report;
    // CheckPair stands to the left of the || so that it runs for every target. With the operands
    // swapped, the first failure would skip all the targets after it.
    for (const QString &target : args.positional.mid(1))
        unreadable =
            !CheckPair(engine, sourceChanged, source, target, warningsAsErrors, report, err) ||
            unreadable;

    // Taken now, because leaveOutKnown shortens the list before the summary gives the number
    // written.
    const qsizetype found = qsizetype(report.findings.size());
    if (!writePath.isEmpty()) {
        // Writes the full list, so it has to come before the known findings are taken out. With
        // --baseline and --write-baseline together, the new file then holds the known findings
        // that still occur as well as the new ones.
        if (const QString error = WriteBaseline(writePath, report.findings); !error.isEmpty()) {
            err << "glossmith-cli check: " << error << "\n";
            unreadable = true;
            writePath.clear(); // the summary must not say it was written
        }
    }
    // From here on the report holds only new findings, which are what is printed, counted and used
    // for the exit status.
    const int known = baselinePath.isEmpty() ? 0 : baseline.leaveOutKnown(report.findings);

    if (format == QLatin1String("text"))
        WriteTextReport(report, out);
    else if (format == QLatin1String("json"))
        WriteJsonReport(report, out);
    else if (format == QLatin1String("sarif"))
        WriteSarifReport(report, engine, out);
    else if (format == QLatin1String("junit"))
        WriteJUnitReport(report, out);
    else
        WriteGithubReport(report, out);
    // Flushed before the summary, so that the report comes first when both streams go to the same
    // terminal.
    out.flush();
    err << Summary(report, baselinePath, known, writePath, found) << "\n";
    // Comes before the findings are looked at: an incomplete run ends with Failure even if it
    // found errors, or wrote a baseline.
    if (unreadable)
        return ExitStatus::Failure;
    if (!writePath.isEmpty())
        return ExitStatus::Clean; // the findings were just accepted
    const bool failWarnings = failOn == QLatin1String("warning");
    // With --fail-on warning any finding left fails the run, otherwise only an error does. Two new
    // warnings alone give Clean by default and Findings with that option.
    const bool fails =
        std::any_of(report.findings.begin(), report.findings.end(),
                    [&](const ReportedFinding &f) { return f.error || failWarnings; });
    return fails ? ExitStatus::Findings : ExitStatus::Clean;
}
