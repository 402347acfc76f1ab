/*
 * Turns a numeric language identifier into a short locale name and finds the dictionary files that
 * fit a locale best. ICU translates the identifier, and the search then tries looser and looser
 * names over the given folders. An unknown identifier gives an empty locale, for which the search
 * returns nullopt, so the two steps can be chained without a test in between.
 */
#include "spellingdictionary.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unicode/uloc.h>

namespace {
// Both files must exist; an .aff without its .dic counts as no dictionary, and the search goes on.
std::optional<DictionaryFile> Pair(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path + QStringLiteral(".aff")).isFile() &&
        QFileInfo(path + QStringLiteral(".dic")).isFile())
        return DictionaryFile{name, path};
    return std::nullopt;
}
} // namespace

QStringList DefaultDictionaryFolders()
{
    QStringList folders;
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("hunspell")));
    // Added only when the standard locations did not already yield it, so the folder is not
    // searched twice.
    if (!folders.contains(QStringLiteral("/usr/share/hunspell")))
        folders.append(QStringLiteral("/usr/share/hunspell"));
    return folders;
}

QString SpellingLocaleForLangID(int langId)
{
    if (langId <= 0)
        return QString();
    char full[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(uint32_t(langId), full, sizeof full, &status);
    // The not-terminated warning does not count as a failure in ICU, yet `full` is read as a C
    // string below.
    if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING)
        return QString();
    char language[ULOC_LANG_CAPACITY];
    char country[ULOC_COUNTRY_CAPACITY];
    status = U_ZERO_ERROR;
    const int32_t languageLength = uloc_getLanguage(full, language, sizeof language, &status);
    const int32_t countryLength = uloc_getCountry(full, country, sizeof country, &status);
    // One test covers both calls, since ICU functions return at once when handed a failed status.
    if (U_FAILURE(status) || languageLength <= 0 || qstrcmp(language, "und") == 0 ||
        qstrcmp(language, "root") == 0)
        return QString();
    QString locale = QString::fromLatin1(language, languageLength);
    if (countryLength > 0)
        locale += QLatin1Char('_') + QString::fromLatin1(country, countryLength);
    return locale;
}

std::optional<DictionaryFile> FindDictionary(const QString &locale, const QStringList &folders)
{
    if (locale.isEmpty())
        return std::nullopt;
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    QStringList names{locale};
    if (language != locale)
        names.append(language);
    names.append(language + QLatin1Char('_') + language.toUpper());
    // Names are the outer loop: "de_CH" in the last folder beats "de" in the first.
    for (const QString &name : names)
        for (const QString &folder : folders)
            if (auto found = Pair(folder, name))
                return found;
    for (const QString &folder : folders) {
        // Reached for "en_ZA" when "en_ZA", "en" and "en_EN" are all missing: sorted by name,
        // "en_AU" is then taken before "en_GB". Here an earlier folder wins over an earlier name.
        const QStringList affixes = QDir(folder).entryList({language + QStringLiteral("_*.aff")},
                                                           QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &aff : affixes)
            if (auto found = Pair(folder, QFileInfo(aff).completeBaseName()))
                return found;
    }
    return std::nullopt;
}
