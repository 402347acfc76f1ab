#include "iculocaleprovider.h"

#include "defaultlanguage.h"

#include <QString>

#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace {

// The ICU locale of a language identifier, without keywords (0x40A maps to
// "es_ES@collation=traditional"); nothing for an identifier ICU does not know, which it
// reports as the root locale.
std::optional<QByteArray> LocaleFor(int langId)
{
    char full[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(uint32_t(langId), full, sizeof full, &status);
    if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    char base[ULOC_FULLNAME_CAPACITY];
    status = U_ZERO_ERROR;
    uloc_getBaseName(full, base, sizeof base, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    char language[ULOC_LANG_CAPACITY];
    status = U_ZERO_ERROR;
    const int32_t languageLength = uloc_getLanguage(base, language, sizeof language, &status);
    if (U_FAILURE(status) || languageLength <= 0 || qstrcmp(language, "und") == 0 ||
        qstrcmp(language, "root") == 0)
        return std::nullopt;
    return QByteArray(base);
}

// The language's name in the display locale, as UTF-8. `usedDefault` tells that ICU had no
// data for that display locale and answered from the process's locale.
std::optional<QByteArray> DisplayLanguage(const QByteArray &locale, const char *displayLocale,
                                          bool &usedDefault)
{
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayLanguage(locale.constData(), displayLocale, name, 256, &status);
    if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    usedDefault = status == U_USING_DEFAULT_WARNING;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length).toUtf8();
}

std::optional<QByteArray> EnglishName(const QByteArray &locale)
{
    bool usedDefault = false;
    auto name = DisplayLanguage(locale, "en", usedDefault);
    if (usedDefault)
        return std::nullopt;
    return name;
}

} // namespace

std::optional<QByteArray> IcuLocaleProvider::nativeLanguageName(int langId) const
{
    const auto locale = LocaleFor(langId);
    if (!locale)
        return std::nullopt;
    bool usedDefault = false;
    auto name = DisplayLanguage(*locale, locale->constData(), usedDefault);
    // Without own data (Divehi, Syriac) ICU would name the language in the user's language.
    if (usedDefault)
        return EnglishName(*locale);
    return name;
}

std::optional<QByteArray> IcuLocaleProvider::englishLanguageName(int langId) const
{
    const auto locale = LocaleFor(langId);
    if (!locale)
        return std::nullopt;
    return EnglishName(*locale);
}

std::optional<QByteArray> IcuLocaleProvider::defaultCodePage(int langId) const
{
    if (!LocaleFor(langId))
        return std::nullopt;
    return QByteArray("65001");
}

int IcuLocaleProvider::userDefaultLangID() const
{
    return UserDefaultLangIDFrom([](const char *name) { return qgetenv(name); },
                                 systemDefaultLangID());
}

int IcuLocaleProvider::systemDefaultLangID() const
{
    return SystemDefaultLangIDFrom(
        {QStringLiteral("/etc/default/locale"), QStringLiteral("/etc/locale.conf")});
}

const LocaleProvider &SystemLocaleProvider()
{
    static const IcuLocaleProvider provider;
    return provider;
}
