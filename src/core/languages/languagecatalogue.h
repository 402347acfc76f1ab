#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class LocaleProvider;

// The primary language numbers the catalogues offer, in the order they list them.
// 26 stands twice (Croatian and Serbian share it).
extern const std::array<int, 75> PrimaryLanguageTable;

// Bytes in a code page as text; stops at a NUL byte. An unknown code page gives "".
QString CodePageToWide(const QByteArray &bytes, int codePage);

struct LocaleNamesResult
{
    QByteArray nativeName;  // in the language's code page
    QByteArray englishName; // in the system's code page
    int codePage = 0;
};

// The three queries for one language, asked in order; nothing when one of them fails or
// the language has no code page ("0").
std::optional<LocaleNamesResult> LocaleNames(const LocaleProvider &locale, int langId);

// Which code page reads a native name that equals the English name.
enum class SingleNameCodePage
{
    Language,
    System
};

// "native [English]", or the one name when both are the same bytes; nothing for a language
// without names.
std::optional<QString>
LanguageDisplayName(const LocaleProvider &locale, int langId,
                    SingleNameCodePage single = SingleNameCodePage::Language);

// "English [native]", always both parts; nothing for a language without names.
std::optional<QString> CatalogueEntryText(const LocaleProvider &locale, int langId);

struct CatalogueEntry
{
    QString text;
    int langId = 0;
};
using LanguageCatalogue = std::vector<CatalogueEntry>;

// Appends an entry for every language of PrimaryLanguageTable that has names, with the
// default sublanguage, in table order; neither sorted nor purged of duplicates.
void FillLanguageCatalogue(const LocaleProvider &locale, LanguageCatalogue &items);

// The first entry carrying the identifier, or -1.
int IndexOfLangId(const LanguageCatalogue &items, int langId);

// The name a new target language gets when the locale data has none.
QString FallbackLanguageName(int langId);

// The English name alone (for a proposed file name); "" when unknown.
QString EnglishLanguageName(const LocaleProvider &locale, int langId);
