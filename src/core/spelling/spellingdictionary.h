#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A dictionary pair "<path>.aff" and "<path>.dic" as Debian's hunspell-* packages install
// them; `name` is the file name without extension ("fr_FR", "fr").
struct DictionaryFile
{
    QString name;
    QString path;
};

// Where dictionaries are looked for: "hunspell" in the user's and then in the system's data
// folders (~/.local/share/hunspell, /usr/local/share/hunspell, /usr/share/hunspell).
QStringList DefaultDictionaryFolders();

// The ICU locale of a language identifier as language and region only ("fr_FR" for 1036,
// "es_ES" for 3082, "sr_RS" for 0x81A); empty for an identifier ICU does not know.
QString SpellingLocaleForLangID(int langId);

// The dictionary for a locale, falling back from region to language: "de_CH", then "de",
// then "de_DE", then the first "de_*" by name. The folders are searched in order for each
// name, so a user's own dictionary wins over the system's.
std::optional<DictionaryFile> FindDictionary(const QString &locale, const QStringList &folders);
