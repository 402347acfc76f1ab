#pragma once

#include <QString>

#include <optional>

class EditorSession;
class LocaleProvider;

// OK in Properties: a changed language (when one is selected) and a changed name (letter
// case counts) are stored, and each change sets TargetModified. With no language selected
// the identifier stays, since the catalogue offers none that matches it (2057, say).
void ApplyProperties(EditorSession &state, std::optional<int> selectedLangID, const QString &name);

// "Generate from Target Language": the display name of the selected language, with a single
// name read in the system's code page; nothing when no language is selected or the locale
// data has no name, and the field then keeps its text.
std::optional<QString> GenerateLanguageName(const LocaleProvider &locale,
                                            std::optional<int> selectedLangID);
