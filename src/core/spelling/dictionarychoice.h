#pragma once

#include "spellingdictionary.h"

#include <QString>

#include <vector>

// The dictionary a translator chose for one target file ("en_GB" for English.lng, where the
// language alone would pick en_US). It is kept in the settings file's own section
// [Glossmith] as "Dictionary.<file name>"; without that key the target language picks, as
// it always did.
QString ChosenDictionary(const QString &settingsFile, const QString &targetFile);
// Remembers the choice; an empty locale goes back to the language's own. Throws FileError
// naming the settings file when it cannot be written.
void SetChosenDictionary(const QString &settingsFile, const QString &targetFile,
                         const QString &locale);

// Every dictionary in the folders, sorted by name, each name once (the first folder's wins,
// as FindDictionary has it).
std::vector<DictionaryFile> ListDictionaries(const QStringList &folders);
