#pragma once

#include "core/languages/languagecatalogue.h"

#include <optional>

class QComboBox;
class QWidget;

// The dialogs' text size, 11 pixels: the control sizes are laid out for it, and captions
// such as the two tab titles of Select Languages only fit with it.
void UseDialogFont(QWidget &dialog);

// The look of the catalogue lists: Arial 11 pixels high, items 14 pixels high.
void StyleLanguageList(QComboBox &list);

// Appends the entries, each carrying its language identifier as item data.
void AddCatalogueItems(QComboBox &list, const LanguageCatalogue &catalogue);

// The identifier of the selected item; nothing when no item is selected.
std::optional<int> SelectedLangID(const QComboBox &list);
