/*
 * Runs glossmith-cli stats: it counts the texts of each language pair and prints them as a table
 * or as JSON. StatsCommand checks the words and files, then loads each pair, computes its
 * statistics and passes the same pair on to ReviewPair for the stale and marked keys. The
 * statistics have to come first, because the pair is moved into the review. Tables are written
 * pair by pair, whereas JSON entries are collected and written in one piece at the end. Both forms
 * are made from the same TextCounts, for the file and for each section.
 */
#include "statscommand.h"

#include "cliargs.h"
#include "clicommands.h"
#include "clijson.h"
#include "languagefileproblem.h"

#include "core/document/pairdocument.h"
#include "core/editor/languagepair.h"
#include "core/editor/reviewmarks.h"
#include "core/langfiles/fileerror.h"
#include "core/navigation/phrasestatistics.h"
#include "core/review/pairreview.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Used for the file and for the sections alike; PairJson adds the section name to the object
// afterwards. The key names are what readers of the JSON look up, so renaming one breaks them.
QJsonObject CountsJson(const TextCounts &c)
{
    return QJsonObject{{QStringLiteral("keys"), c.keys},
                       {QStringLiteral("phrases"), c.phrases},
                       {QStringLiteral("untranslated"), c.untranslated},
                       {QStringLiteral("sourceWords"), c.sourceWords},
                       {QStringLiteral("targetWords"), c.targetWords},
                       {QStringLiteral("sourceCharacters"), c.sourceCharacters},
                       {QStringLiteral("targetCharacters"), c.targetCharacters}};
}

// Right-aligned columns, each wider than its longest heading, so neighbours never touch.
constexpr int ShortColumn = 10;
constexpr int LongColumn = 12;

void WriteTextRow(QTextStream &out, const QString &name, const TextCounts &c)
{
    // A field width stays set on the stream for every later item, so it has to return to 0 before
    // the line break, which would otherwise be padded too. A row is 24 + 3 * 10 + 4 * 12 = 102
    // characters wide. Widths pad but do not cut: a section name longer than 24 characters pushes
    // its numbers to the right.
    out << qSetFieldWidth(24) << Qt::left << name << qSetFieldWidth(ShortColumn) << Qt::right
        << c.keys << c.phrases << c.untranslated << qSetFieldWidth(LongColumn) << c.sourceWords
        << c.targetWords << c.sourceCharacters << c.targetCharacters << qSetFieldWidth(0) << '\n';
}

void WriteText(QTextStream &out, const QString &source, const QString &target,
               const PairStatistics &stats)
{
    out << "Source: " << source << '\n' << "Target: " << target << '\n';
    // The headings repeat the widths and the order of WriteTextRow; a column added or moved there
    // has to change here as well.
    out << qSetFieldWidth(24) << Qt::left << "Section" << qSetFieldWidth(ShortColumn) << Qt::right
        << "Keys"
        << "Phrases"
        << "Untransl." << qSetFieldWidth(LongColumn) << "Src words"
        << "Tgt words"
        << "Src chars"
        << "Tgt chars" << qSetFieldWidth(0) << '\n';
    // The totals of the whole file come first. Their round brackets keep them apart from a section
    // that is itself called "file", which appears as [file].
    WriteTextRow(out, QStringLiteral("(file)"), stats.file);
    for (const SectionStatistics &section : stats.sections)
        WriteTextRow(out, QLatin1Char('[') + QString::fromUtf8(section.section) + QLatin1Char(']'),
                     section.counts);
}

// Holds only what the statistics give. StatsCommand adds the tracking state and the two review
// counts to the object, because they come from the review of the pair.
QJsonObject PairJson(const QString &target, const PairStatistics &stats)
{
    QJsonArray sections;
    for (const SectionStatistics &section : stats.sections) {
        QJsonObject entry = CountsJson(section.counts);
        entry.insert(QStringLiteral("section"), QString::fromUtf8(section.section));
        sections.append(entry);
    }
    return QJsonObject{{QStringLiteral("target"), target},
                       {QStringLiteral("file"), CountsJson(stats.file)},
                       {QStringLiteral("sections"), sections}};
}

} // namespace

CliSyntax StatsCommandSyntax()
{
    CliSyntax syntax;
    syntax.command = QStringLiteral("stats");
    syntax.arguments = QStringLiteral("SOURCE TARGET...");
    syntax.summary = QStringLiteral(
        "Counts phrases, keys, untranslated phrases, words and characters of each pair, per "
        "file and per section.");
    syntax.description = QStringLiteral(
        "Loads each TARGET language file against the SOURCE language file, as the editor\n"
        "does, and counts keys, phrases, untranslated phrases, words and characters, for the\n"
        "whole file and per section: the numbers of the editor's Statistics window. Nothing\n"
        "is written. With source change tracking on (a folder .glossmith beside TARGET), it\n"
        "also counts the stale keys: translated keys whose source changed since. Keys marked\n"
        "Needs Review in the review record are counted whenever it exists.");
    // The default named in this text is not set here: StatsCommand supplies "text" when the option
    // is absent.
    syntax.options = {
        {QStringLiteral("format"), QStringLiteral("text|json"),
         QStringLiteral(
             "text: a table per pair (the default). json: one JSON object "
             "{\"source\", \"pairs\": [{\"target\", \"file\", \"sections\", "
             "\"tracking\", \"staleKeys\", \"needsReviewKeys\"}]}; staleKeys is null while "
             "tracking is off or the record or the history cannot be read, "
             "needsReviewKeys while the record cannot be read.")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  the numbers were written;\n"
        "  2  a file is missing or no language file (the message names it), the review\n"
        "     record or the git history cannot be read (the other numbers are written), or\n"
        "     the command line is wrong.\n");
    return syntax;
}

// An unusable file or a FileError ends the run at once, while a problem with the review only
// raises the exit status, since the other numbers still hold.
int StatsCommand(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("stats");
    const CliSyntax syntax = StatsCommandSyntax();
    const CliArgs args = ParseCliArgs(words, syntax.options);
    if (args.help) {
        out << CliHelp(syntax);
        return ExitStatus::Clean;
    }
    if (!args.error.isEmpty())
        return UsageError(err, command, args.error);
    const QString format = args.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return UsageError(err, command,
                          QStringLiteral("unknown format \"%1\" (text or json)").arg(format));
    QStringList files = args.positional;
    if (files.size() < 2)
        return UsageError(err, command, QStringLiteral("needs a SOURCE and a TARGET file"));
    bool unusable = false; // every file that is no language file is named
    // The source is among these files too. The loop goes through all of them before the run stops,
    // and nothing has been loaded or written to out by then.
    for (const QString &file : files) {
        if (const QString problem = LanguageFileProblem(file); !problem.isEmpty()) {
            err << "glossmith-cli stats: " << problem << '\n';
            unusable = true;
        }
    }
    if (unusable)
        return ExitStatus::Failure;

    const QString source = files.takeFirst();
    QJsonArray pairs;
    bool first = true;
    bool failed = false;
    for (const QString &target : files) {
        LanguagePair pair;
        try {
            pair = ReadLanguagePair(source, target); // a newer target is read all the same
        } catch (const FileError &error) {
            // Tables of earlier pairs are already on out at this point, but JSON entries collected
            // so far are dropped with the return, so no partial document appears.
            err << "glossmith-cli stats: " << error.message() << '\n';
            return ExitStatus::Failure;
        }
        // Reads the index and the malformed keys of the pair, so it belongs before the move into
        // ReviewPair. The notice goes to err and leaves the exit status alone.
        if (const QString notice =
                UnreadableValuesNotice(pair.index, pair.malformedTargetKeys, target);
            !notice.isEmpty())
            err << notice << '\n';
        // The last use of the pair's table and index here; after the std::move below, pair must
        // not be read again.
        const PairStatistics stats =
            ComputeStatistics(SnapshotForStatistics(pair.table, pair.index));
        PairDocument review;
        const PairReview told = ReviewPair(review, std::move(pair), source, target);
        for (const QString &line : told.problems + told.notices)
            err << "glossmith-cli stats: " << line.simplified() << '\n';
        const bool tracking = review.Review().tracking;
        const int stale = review.Review().staleKeys;
        // A count made without the record or the history it needs is no count.
        const bool counted = tracking && told.problems.isEmpty();
        // Marks need the record alone, not the history or tracking. If only the history cannot be
        // read, the stale count is unknown while the marked keys are still counted.
        const bool recordRead = review.Review().recordProblem.isEmpty();
        const int marked = recordRead ? NeedsReviewKeyCount(review) : 0;
        // Problems raise the status, notices do not. The flag keeps its value over later pairs, so
        // one problem is enough for the whole run.
        failed = failed || !told.problems.isEmpty();
        if (format == QLatin1String("json")) {
            QJsonObject entry = PairJson(target, stats);
            // An unknown count is written as null and not as 0, so that a reader can tell "none"
            // from "not counted".
            entry.insert(QStringLiteral("tracking"), tracking);
            entry.insert(QStringLiteral("staleKeys"), counted ? QJsonValue(stale) : QJsonValue());
            entry.insert(QStringLiteral("needsReviewKeys"),
                         recordRead ? QJsonValue(marked) : QJsonValue());
            pairs.append(entry);
        } else {
            // The blank line goes before each table but the first, so none trails the output.
            if (!first)
                out << '\n';
            WriteText(out, source, target, stats);
            // Three cases: a count that can be relied on, tracking with a problem that spoils the
            // count, and no tracking at all. The order matters, as counted implies tracking.
            if (counted)
                out << "Stale keys (source changed since translated): " << stale << '\n';
            else if (tracking)
                out << "Stale keys: unknown, the review record or the history cannot be read\n";
            else
                out << "Stale keys: unknown, source change tracking is off\n";
            // Said only where there is something to say: the table stays as it was.
            if (!recordRead)
                out << "Keys marked Needs Review: unknown, the review record cannot be read\n";
            else if (marked > 0)
                out << "Keys marked Needs Review: " << marked << '\n';
        }
        first = false;
    }
    // The source is the same for all pairs and stands once, beside the array.
    if (format == QLatin1String("json")) {
        const QJsonObject all{{QStringLiteral("source"), source}, {QStringLiteral("pairs"), pairs}};
        out << ValidJson(QJsonDocument(all));
    }
    out.flush();
    // Failure here can go with complete tables on out: it then says that some review numbers are
    // unknown.
    return failed ? ExitStatus::Failure : ExitStatus::Clean;
}
