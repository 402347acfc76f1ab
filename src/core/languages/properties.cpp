#include "properties.h"

#include "core/editor/editingstate.h"
#include "languagecatalogue.h"
#include "core/editor/recordededit.h"
#include "core/undo/undocommands.h"

void ApplyProperties(EditingState &state, std::optional<int> selectedLangID, const QString &name)
{
    RecordedEdit edit(state, StepName::Properties());
    if (selectedLangID && *selectedLangID != state.TargetLangID) {
        state.TargetLangID = *selectedLangID;
        state.TargetModified = true;
    }
    if (name != state.TargetLangName) {
        state.TargetLangName = name;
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
