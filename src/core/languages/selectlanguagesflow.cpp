/*
 * Moves the editor from one language pair to another. SaveBeforeSelectingLanguages settles unsaved
 * edits and is meant to run first, since ApplyLanguageChoice does not ask about them.
 * ApplyLanguageChoice puts the new names into the document, attempts the load, and puts the former
 * ones back unless it succeeds.
 */
#include "selectlanguagesflow.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "languagecatalogue.h"

bool ApplyLanguageChoice(EditorSession &state, Toolkit &toolkit, const LocaleProvider &locale,
                         const LanguageChoice &choice)
{
    if (!choice.sourcePath)
        return false;
    // newTarget decides which of the two optionals counts; the other is ignored even when it is
    // filled.
    if (choice.newTarget ? !choice.newTargetLangID : !choice.targetPath)
        return false;

    // Copied before anything is set, because the document holds the new values by the time a load
    // can fail.
    const QString shownSource = state.doc().SourceFileName();
    const QString shownTarget = state.doc().TargetFileName();
    const int shownLangID = state.doc().TargetLangID();
    const QString shownLangName = state.doc().TargetLangName();

    if (!choice.newTarget) {
        state.doc().setFileNames(*choice.sourcePath, *choice.targetPath);
    } else {
        const int id = *choice.newTargetLangID;
        state.doc().setFileNames(*choice.sourcePath, QString());
        state.doc().setTargetLanguage(
            id, LanguageDisplayName(locale, id).value_or(FallbackLanguageName(id)));
    }

    try {
        if (LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                              state.doc().TargetFileName())) {
            if (!choice.folder.isEmpty())
                state.ProgramFolder = choice.folder;
            return true;
        }
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
    // Both a declined load and a caught read error arrive here; success has already returned.
    state.doc().setFileNames(shownSource, shownTarget);
    state.doc().setTargetLanguage(shownLangID, shownLangName);
    return false;
}

bool SaveBeforeSelectingLanguages(EditorSession &state, Toolkit &toolkit)
{
    // Edits can sit in the state's flag or still in the target pane, so both are asked.
    if (!state.TargetModified && !toolkit.targetPaneModified())
        return true;
    switch (toolkit.messageBox(QStringLiteral("Save Target Language?"),
                               MessageBox::YesNoCancelQuestion)) {
    case MessageBox::Yes:
        return SaveTargetLanguage(state, toolkit, false);
    case MessageBox::No:
        return true;
    default:
        return false;
    }
}
