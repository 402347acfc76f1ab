/*
 * Creates the spelling controller, hands it the target pane, a status-bar label and functions that
 * read the shell's current document on each call, and then hangs its two menu entries in a menu
 * that other commands may share.
 */
#include "spellingwindow.h"

#include "core/editor/editorsession.h"
#include "core/languages/iculocaleprovider.h"
#include "core/languages/languagecatalogue.h"
#include "spellingcontroller.h"
#include "ui/editor/editorshell.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

SpellingController *InstallSpelling(EditorShell &shell)
{
    QStatusBar *bar = shell.mainWindow()->statusBar();
    auto *note = new QLabel(bar);
    note->setObjectName(QStringLiteral("SpellingNote"));
    bar->addWidget(note, 1);

    SpellingController::Setup setup;
    setup.pane = shell.targetPane();
    setup.note = note;
    setup.settingsFile = shell.settingsFile();
    // Captured by reference, like the shell in the functions below, so the shell must outlive the
    // controller's last call of them.
    setup.languageId = [&shell] { return shell.state().doc().TargetLangID(); };
    setup.languageName = [&shell](int langId) {
        // An identifier with no English name falls back to the name the document itself gives for
        // its target language.
        const QString english = EnglishLanguageName(SystemLocaleProvider(), langId);
        return english.isEmpty() ? shell.state().doc().TargetLangName() : english;
    };
    setup.targetFile = [&shell] { return shell.state().doc().TargetFileName(); };
    auto *spelling = new SpellingController(std::move(setup), shell.mainWindow());
    spelling->setObjectName(QStringLiteral("Spelling"));
    // The "Tools" menu, shared with other commands that may have made it already.
    QMenu *tools = shell.addMenu(QStringLiteral("Tools1"), QStringLiteral("Tools"));
    tools->addAction(spelling->toggleAction());
    tools->addMenu(spelling->dictionaryMenu());
    return spelling;
}
