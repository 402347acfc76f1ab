#include "statscommand.h"

#include "cliargs.h"
#include "clicommands.h"
#include "clijson.h"
#include "languagefileproblem.h"

#include "core/editor/editingstate.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "core/navigation/phrasestatistics.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The loader's windows, answered for a run without any: a newer target is read all the same
// (nothing is written), and notices go to the error stream.
class QuietToolkit : public Toolkit
{
public:
    explicit QuietToolkit(QTextStream &err) : m_err(err) {}
    int messageBox(const QString &, int) override { return MessageBox::Yes; }
    void showMessage(const QString &text) override { m_err << text << '\n'; }
    void showError(const QString &text) override { m_err << text << '\n'; }
    void setBusy(bool) override {}
    void processMessages() override {}
    bool runSaveDialog(const QString &, QString &) override { return false; }
    QString englishLanguageName(int) override { return {}; }
    // Nothing is shown, so the select-cell step of the load changes nothing.
    bool mainWindowVisible() const override { return false; }
    int gridRow() const override { return -1; }
    void setGridRow(int) override {}
    void tableReset() override {}
    void rowChanged(int) override {}
    void setPaneCaptions(const QString &, const QString &) override {}
    void setSourcePaneText(const QString &) override {}
    QString targetPaneText() const override { return {}; }
    void setTargetPaneText(const QString &) override {}
    bool targetPaneModified() const override { return false; }
    void setTargetPaneModified(bool) override {}
    void focusTargetPane(int) override {}
    int shownTargetLength() const override { return 0; }
    void setShownTargetLength(int) override {}
    void setStatusText(int, const QString &) override {}
    void setMenuItemEnabled(MenuItem, bool) override {}

private:
    QTextStream &m_err;
};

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
    out << qSetFieldWidth(24) << Qt::left << name << qSetFieldWidth(ShortColumn) << Qt::right
        << c.keys << c.phrases << c.untranslated << qSetFieldWidth(LongColumn) << c.sourceWords
        << c.targetWords << c.sourceCharacters << c.targetCharacters << qSetFieldWidth(0) << '\n';
}

void WriteText(QTextStream &out, const QString &source, const QString &target,
               const PairStatistics &stats)
{
    out << "Source: " << source << '\n' << "Target: " << target << '\n';
    out << qSetFieldWidth(24) << Qt::left << "Section" << qSetFieldWidth(ShortColumn) << Qt::right
        << "Keys"
        << "Phrases"
        << "Untransl." << qSetFieldWidth(LongColumn) << "Src words"
        << "Tgt words"
        << "Src chars"
        << "Tgt chars" << qSetFieldWidth(0) << '\n';
    WriteTextRow(out, QStringLiteral("(file)"), stats.file);
    for (const SectionStatistics &section : stats.sections)
        WriteTextRow(out, QLatin1Char('[') + QString::fromUtf8(section.section) + QLatin1Char(']'),
                     section.counts);
}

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
        "is written.");
    syntax.options = {
        {QStringLiteral("format"), QStringLiteral("text|json"),
         QStringLiteral("text: a table per pair (the default). json: one JSON object "
                        "{\"source\", \"pairs\": [{\"target\", \"file\", \"sections\"}]}.")},
    };
    syntax.epilogue = QStringLiteral(
        "Exit status:\n"
        "  0  the numbers were written;\n"
        "  2  a file is missing or no language file (the message names it), or the command\n"
        "     line is wrong.\n");
    return syntax;
}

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
    for (const QString &target : files) {
        EditingState state;
        QuietToolkit toolkit(err);
        try {
            LoadLanguageFiles(state, toolkit, source, target);
        } catch (const FileError &error) {
            err << "glossmith-cli stats: " << error.message() << '\n';
            return ExitStatus::Failure;
        }
        const PairStatistics stats =
            ComputeStatistics(SnapshotForStatistics(state.PhraseTable, state.PhraseKeyIndex));
        if (format == QLatin1String("json")) {
            pairs.append(PairJson(target, stats));
        } else {
            if (!first)
                out << '\n';
            WriteText(out, source, target, stats);
        }
        first = false;
    }
    if (format == QLatin1String("json")) {
        const QJsonObject all{{QStringLiteral("source"), source}, {QStringLiteral("pairs"), pairs}};
        out << ValidJson(QJsonDocument(all));
    }
    out.flush();
    return ExitStatus::Clean;
}
