/*
 * Carries out the Properties dialog's actions on the target language: ApplyProperties stores the
 * identifier and the name as two independent changes within one recorded edit, and
 * GenerateLanguageName only proposes a name without storing it.
 */
#include "properties.h"

#include "core/editor/editorsession.h"
#include "core/editor/recordededit.h"
#include "core/undo/undocommands.h"
#include "languagecatalogue.h"

void ApplyProperties(EditorSession &state, std::optional<int> selectedLangID, const QString &name)
{
    RecordedEdit edit(state, StepName::Properties());
    if (selectedLangID && *selectedLangID != state.doc().TargetLangID()) {
        state.doc().setTargetLanguage(*selectedLangID, state.doc().TargetLangName());
        state.TargetModified = true;
    }
    if (name != state.doc().TargetLangName()) {
        // The identifier is read again from the document, so a language stored just above is kept.
        state.doc().setTargetLanguage(state.doc().TargetLangID(), name);
        state.TargetModified = true;
    }
}

std::optional<QString> GenerateLanguageName(const LocaleProvider &locale,
                                            std::optional<int> selectedLangID)
{
    if (!selectedLangID)
        return std::nullopt;
    return LanguageDisplayName(locale, *selectedLangID, SingleNameCodePage::System);
}
