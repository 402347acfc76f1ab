#include "statscommand.h"

#include "core/editor/toolkit.h"
#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/navigation/phrasestatistics.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Usage =
    QStringLiteral("usage: glossmith-cli stats SOURCE TARGET... [--format text|json]");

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

void WriteTextRow(QTextStream &out, const QString &name, const TextCounts &c)
{
    out << qSetFieldWidth(24) << Qt::left << name << qSetFieldWidth(9) << Qt::right << c.keys
        << c.phrases << c.untranslated << qSetFieldWidth(12) << c.sourceWords << c.targetWords
        << c.sourceCharacters << c.targetCharacters << qSetFieldWidth(0) << '\n';
}

void WriteText(QTextStream &out, const QString &source, const QString &target,
               const PairStatistics &stats)
{
    out << "Source: " << source << '\n' << "Target: " << target << '\n';
    out << qSetFieldWidth(24) << Qt::left << "Section" << qSetFieldWidth(9) << Qt::right << "Keys"
        << "Phrases"
        << "Untransl." << qSetFieldWidth(12) << "Src words"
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

int StatsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files;
    QString format = QStringLiteral("text");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--format")) {
            if (++i >= args.size()) {
                err << "--format needs a value: text or json\n" << Usage << '\n';
                return 2;
            }
            format = args[i];
        } else if (arg.startsWith(QLatin1String("--format="))) {
            format = arg.mid(9);
        } else if (arg.startsWith(QLatin1String("--"))) {
            err << "unknown option: " << arg << '\n' << Usage << '\n';
            return 2;
        } else {
            files << arg;
        }
    }
    if (format != QLatin1String("text") && format != QLatin1String("json")) {
        err << "unknown format: " << format << " (text or json)\n";
        return 2;
    }
    if (files.size() < 2) {
        err << Usage << '\n';
        return 2;
    }
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile()) {
            err << "File not found: " << file << '\n';
            return 1;
        }
    }

    const QString source = files.takeFirst();
    QJsonArray pairs;
    bool first = true;
    for (const QString &target : files) {
        EditingState state;
        QuietToolkit toolkit(err);
        try {
            LoadLanguageFiles(state, toolkit, source, target);
        } catch (const FileError &error) {
            err << error.message() << '\n';
            return 1;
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
        out << QJsonDocument(all).toJson(QJsonDocument::Indented);
    }
    out.flush();
    return 0;
}
