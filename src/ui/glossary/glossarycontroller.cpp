/*
 * Keeps the glossary for the open pair of language files loaded and hands it to whatever displays
 * or checks its terms. A reset of the grid's model queues reload(), which loads the file named by
 * glossaryPath() and passes the result to setGlossary(); from there it reaches the highlighter,
 * the check engine and, through showTerms(), the suggestions dock. The commands that change the
 * file, addTerm() and importCsv(), take a fresh editor from openGlossary(), alter it and finish in
 * save(), which writes the file and reloads it. m_glossary is the read-only copy in use, and
 * m_chosen, once set, overrides the path that follows from the source file.
 */
#include "glossarycontroller.h"

#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/glossary/glossarycheck.h"
#include "core/glossary/glossarycsv.h"
#include "core/glossary/glossaryfile.h"
#include "core/langfiles/phrasecodec.h"
#include "glossaryhighlighter.h"
#include "ui/checks/problemspanel.h"
#include "ui/editor/editorshell.h"
#include "ui/memory/suggestionsdock.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Qt puts a paragraph separator where a selection crosses into the next block. It becomes a space
// here, and simplified() then trims the ends and folds runs of white space, so "main" and "
// window" on two lines give "main window". Without a selection, or with blanks alone, the result
// is empty.
QString Selected(QPlainTextEdit *pane)
{
    return pane->textCursor().selectedText().replace(QChar::ParagraphSeparator, u' ').simplified();
}

} // namespace

GlossaryController::GlossaryController(EditorShell &shell, ProblemsPanel &problems,
                                       SuggestionsDock &dock)
    : QObject(shell.mainWindow()), m_shell(shell), m_problems(problems), m_dock(dock)
{
    setObjectName(QStringLiteral("GlossaryController"));
    // The document is the highlighter's parent and deletes it, so m_highlighter is a plain pointer
    // that must not be deleted here.
    m_highlighter = new GlossaryHighlighter(shell.sourcePane()->document());

    // Beside the memory's commands, in the menu of our own that is already there.
    QMenu *menu = shell.addMenu(QStringLiteral("Memory1"), QStringLiteral("Memory"));
    menu->addSeparator();
    ChooseGlossary1 = menu->addAction(QStringLiteral("Choose Glossary..."), this,
                                      &GlossaryController::chooseGlossary);
    ChooseGlossary1->setObjectName(QStringLiteral("ChooseGlossary1"));
    AddTerm1 = menu->addAction(QStringLiteral("Add Term"), this, &GlossaryController::addTerm);
    AddTerm1->setObjectName(QStringLiteral("AddTerm1"));
    AddTerm1->setStatusTip(QStringLiteral(
        "Adds the text selected in the source pane, with the text selected in the target pane "
        "as its translation, to the glossary"));
    ImportGlossary1 = menu->addAction(QStringLiteral("Import Glossary (CSV)..."), this,
                                      &GlossaryController::importCsv);
    ImportGlossary1->setObjectName(QStringLiteral("ImportGlossary1"));

    // Both connections are made to the model and selection model the grid has at this moment, so
    // the grid needs its model before the controller is built, and a model set later would not be
    // heard.
    QAbstractItemModel *model = shell.grid()->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The load is still running: read the glossary once it is done.
        QMetaObject::invokeMethod(this, &GlossaryController::reload, Qt::QueuedConnection);
    });
    connect(shell.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &GlossaryController::showTerms);
}

// Empty means that no glossary was chosen and no source file is loaded; callers have to test for
// it. A path that is returned need not exist yet.
QString GlossaryController::glossaryPath() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    const QString source = m_shell.state().doc().SourceFileName();
    return source.isEmpty() ? QString() : ProjectGlossaryPath(source);
}

// A missing file is normal and clears the glossary silently. A file that exists but cannot be
// loaded puts its error in the status bar, without a message box, because this runs after each
// load and not on a user's command.
void GlossaryController::reload()
{
    const QString path = glossaryPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        setGlossary(nullptr);
        return;
    }
    GlossaryLoad load = LoadGlossaryFile(path);
    if (!load.glossary) {
        m_shell.showStatus(load.error);
    }
    // After a failed load this passes null, so the terms of the previous glossary do not stay
    // marked beside another pair of files.
    setGlossary(std::move(load.glossary));
}

// Every change of glossary goes through here, so that the marks, the check and the term list
// change together. Null is a valid argument and means no glossary. The object is const and shared,
// so a new glossary replaces the pointer and the old object is not altered.
void GlossaryController::setGlossary(std::shared_ptr<const Glossary> glossary)
{
    m_glossary = std::move(glossary);
    m_highlighter->setGlossary(m_glossary,
                               PrimaryLanguageOfLangId(m_shell.state().doc().SourceLangID()));
    // The check joins with the first glossary; the Checks menu stays as it was until then.
    if (m_glossary || m_checkAdded) {
        // m_checkAdded never returns to false. Once a glossary has been seen, a later null is
        // therefore passed on too, and the engine receives a check made without the old terms.
        m_problems.engine().addCheck(MakeGlossaryCheck(m_glossary));
        m_problems.checksChanged();
        m_checkAdded = true;
    }
    showTerms();
}

// Lists the glossary entries found in the source text of the current row. The row is taken from
// the session and not from the signal, so the session must already hold the new row when the
// selection change arrives here.
void GlossaryController::showTerms()
{
    std::vector<SuggestionsDock::Term> terms;
    const EditorSession &state = m_shell.state();
    const int row = state.CurrentRow;
    if (m_glossary && row >= 0 && row < state.doc().PhraseTable().rowCount()) {
        const QString source = PrimaryLanguageOfLangId(state.doc().SourceLangID());
        const QString target = PrimaryLanguageOfLangId(state.doc().TargetLangID());
        std::vector<int> seen;
        for (const TermMatch &match :
             m_glossary->find(DecodePhraseText(state.doc().PhraseTable().source(row)), source)) {
            // An entry can match at several places in the text but is listed once, in order of
            // first appearance: matches of entries 4, 7, 4 give the list 4, 7.
            if (std::find(seen.begin(), seen.end(), match.entry) != seen.end())
                continue;
            seen.push_back(match.entry);
            // value(0) gives an empty string where at(0) would fail on an empty list.
            terms.push_back({m_glossary->termsOf(match.entry, source).value(0),
                             m_glossary->termsOf(match.entry, target)});
        }
    }
    // Also called with an empty list, so the terms of the former row do not linger when nothing
    // matches or no row is current.
    m_dock.setTerms(terms);
}

// The file is loaded before m_chosen is set, so a file that fails to load changes neither the path
// nor the glossary. After success the choice outlasts the loading of other language files, since
// reload() asks glossaryPath() and that prefers m_chosen.
void GlossaryController::chooseGlossary()
{
    const QString path =
        QFileDialog::getOpenFileName(m_shell.mainWindow(), QStringLiteral("Choose Glossary"),
                                     QFileInfo(glossaryPath()).absolutePath(),
                                     QStringLiteral("TBX glossaries (*.tbx);;All files (*)"));
    if (path.isEmpty())
        return;
    GlossaryLoad load = LoadGlossaryFile(path);
    if (!load.glossary) {
        m_shell.toolkit().showMessage(load.error); // the glossary in use stays
        return;
    }
    m_chosen = path;
    setGlossary(std::move(load.glossary));
    m_shell.showStatus(QStringLiteral("Glossary \"%1\" in use.").arg(path));
}

// The reload brings the new terms into the marks, the check and the list. The result tells whether
// the file was written; trouble while reading it back does not turn it to false.
bool GlossaryController::save(GlossaryEditor &glossary)
{
    if (const QString error = glossary.save(); !error.isEmpty()) {
        m_shell.toolkit().showMessage(error);
        return false;
    }
    reload();
    return true;
}

void GlossaryController::addTerm()
{
    const QString source = Selected(m_shell.sourcePane());
    const QString target = Selected(m_shell.targetPane());
    if (source.isEmpty() || target.isEmpty()) {
        m_shell.toolkit().showMessage(QStringLiteral(
            "Select the term in the source pane and its translation in the target pane first."));
        return;
    }
    const EditorSession &state = m_shell.state();
    // Terms are stored under the full language tag, while the lookups in showTerms() and the
    // highlighter ask by primary language.
    const QString sourceTag = LanguageTagOfLangId(state.doc().SourceLangID());
    const QString targetTag = LanguageTagOfLangId(state.doc().TargetLangID());
    if (sourceTag.isEmpty() || targetTag.isEmpty()) {
        m_shell.toolkit().showMessage(
            QStringLiteral("The language of the source or the target file is unknown."));
        return;
    }
    // Opened after the selections and languages have been checked, so a refused command does not
    // read the file at all.
    std::optional<GlossaryEditor> glossary = openGlossary();
    if (!glossary)
        return;
    const QString name = QFileInfo(glossaryPath()).fileName();
    // When the pair is already there the method ends before save(), and the file is neither
    // rewritten nor reloaded.
    if (glossary->addTerm({sourceTag, source}, {targetTag, target}) ==
        GlossaryEditor::Added::Nothing) {
        m_shell.showStatus(QStringLiteral("\"%1\" = \"%2\" is already in the glossary \"%3\".")
                               .arg(source, target, name));
        return;
    }
    if (save(*glossary))
        m_shell.showStatus(QStringLiteral("\"%1\" = \"%2\" added to the glossary \"%3\".")
                               .arg(source, target, name));
}

// The user has already been told the reason when this returns nullopt, so callers just return
// without a message of their own.
std::optional<GlossaryEditor> GlossaryController::openGlossary()
{
    // Read again before each write, so a term another program added meanwhile stays, and a
    // file that cannot be read is never replaced (told, and nullopt).
    const QString path = glossaryPath();
    if (path.isEmpty()) {
        m_shell.toolkit().showMessage(QStringLiteral("Load a pair of language files first."));
        return std::nullopt;
    }
    GlossaryEditor glossary(path);
    if (!glossary.error().isEmpty()) {
        m_shell.toolkit().showMessage(glossary.error());
        return std::nullopt;
    }
    return glossary;
}

void GlossaryController::importCsv()
{
    const QString csv =
        QFileDialog::getOpenFileName(m_shell.mainWindow(), QStringLiteral("Import Glossary (CSV)"),
                                     QFileInfo(glossaryPath()).absolutePath(),
                                     QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (csv.isEmpty())
        return;
    // The CSV file is read and parsed completely before the glossary is opened; a bad CSV file
    // therefore leaves the glossary untouched.
    QByteArray bytes;
    if (const QString error = ReadGlossaryInput(csv, QStringLiteral("file"), bytes);
        !error.isEmpty()) {
        m_shell.toolkit().showMessage(error);
        return;
    }
    const GlossaryRead read = ReadGlossaryCsv(bytes, csv);
    if (!read.ok()) {
        m_shell.toolkit().showMessage(read.error);
        return;
    }
    std::optional<GlossaryEditor> glossary = openGlossary();
    if (!glossary)
        return;
    // The summary is kept until save() has succeeded, so the status bar never reports an import
    // that was not written.
    const QString told = glossary->addConcepts(read.concepts);
    if (!save(*glossary))
        return;
    m_shell.showStatus(
        QStringLiteral("Glossary \"%1\": %2.").arg(QFileInfo(glossaryPath()).fileName(), told));
}

void InstallGlossary(EditorShell &shell, ProblemsPanel &problems, SuggestionsDock &dock)
{
    // The pointer is not kept because the constructor makes the main window the parent, which
    // deletes the controller. The shell, the panel and the dock are held by reference and must
    // live as long as it does.
    new GlossaryController(shell, problems, dock);
}
