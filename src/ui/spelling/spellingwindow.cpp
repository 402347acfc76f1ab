#include "spellingwindow.h"

#include "ui/shell/mainwindow.h"
#include "core/languages/iculocaleprovider.h"
#include "core/languages/languagecatalogue.h"
#include "spellingcontroller.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {
// The "Tools" menu, shared with other commands that may have made it already.
QMenu *ToolsMenu(TMainForm &form)
{
    if (auto *tools = form.menuBar()->findChild<QMenu *>(QStringLiteral("Tools1")))
        return tools;
    auto *tools = new QMenu(QStringLiteral("Tools"), form.menuBar());
    tools->setObjectName(QStringLiteral("Tools1"));
    tools->menuAction()->setObjectName(QStringLiteral("Tools1"));
    form.menuBar()->insertMenu(form.N1->menuAction(), tools);
    return tools;
}
} // namespace

SpellingController *InstallSpelling(TMainForm &form)
{
    auto *note = new QLabel(form.statusBar());
    note->setObjectName(QStringLiteral("SpellingNote"));
    form.statusBar()->addWidget(note, 1);

    SpellingController::Setup setup;
    setup.pane = form.WideMemoLang2;
    setup.note = note;
    setup.settingsFile = form.settingsFile();
    setup.languageId = [&form] { return form.state().TargetLangID; };
    setup.languageName = [&form](int langId) {
        const QString english = EnglishLanguageName(SystemLocaleProvider(), langId);
        return english.isEmpty() ? form.state().TargetLangName : english;
    };
    auto *spelling = new SpellingController(std::move(setup), &form);
    spelling->setObjectName(QStringLiteral("Spelling"));
    ToolsMenu(form)->addAction(spelling->toggleAction());
    return spelling;
}
