#include "selectlanguagesflow.h"

#include "core/editor/toolkit.h"
#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "languagecatalogue.h"

bool ApplyLanguageChoice(EditingState &state, Toolkit &toolkit, const LocaleProvider &locale,
                         const LanguageChoice &choice)
{
    if (!choice.sourcePath)
        return false;
    if (choice.newTarget ? !choice.newTargetLangID : !choice.targetPath)
        return false;

    const QString shownSource = state.SourceFileName;
    const QString shownTarget = state.TargetFileName;
    const int shownLangID = state.TargetLangID;
    const QString shownLangName = state.TargetLangName;

    state.SourceFileName = *choice.sourcePath;
    if (!choice.newTarget) {
        state.TargetFileName = *choice.targetPath;
    } else {
        state.TargetFileName.clear();
        state.TargetLangID = *choice.newTargetLangID;
        state.TargetLangName = LanguageDisplayName(locale, state.TargetLangID)
                                   .value_or(FallbackLanguageName(state.TargetLangID));
    }

    try {
        if (LoadLanguageFiles(state, toolkit, state.SourceFileName, state.TargetFileName)) {
            if (!choice.folder.isEmpty())
                state.ProgramFolder = choice.folder;
            return true;
        }
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
    state.SourceFileName = shownSource;
    state.TargetFileName = shownTarget;
    state.TargetLangID = shownLangID;
    state.TargetLangName = shownLangName;
    return false;
}

bool SaveBeforeSelectingLanguages(EditingState &state, Toolkit &toolkit)
{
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
