/*
 * Accepts a tag in two steps: ICU must parse the whole text, and the language it finds must then
 * be in ICU's own list of codes.
 */
#include "languagetag.h"

#include <QByteArray>

#include <unicode/uloc.h>

#include <cstring>

bool IsLanguageTag(QStringView tag)
{
    if (tag.isEmpty() || tag.size() > 100)
        return false;
    // With ASCII only, one byte stands for one character, so the length ICU reports can be
    // compared with the text's.
    for (const QChar c : tag)
        if (c.unicode() > 0x7F)
            return false;
    const QByteArray ascii = tag.toLatin1();
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(ascii.constData(), locale, sizeof locale, &parsed, &status);
    // ICU reads as much as forms a tag and stops: all of it must.
    if (U_FAILURE(status) || parsed != ascii.size())
        return false;
    char language[ULOC_LANG_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getLanguage(locale, language, sizeof language, &status);
    // A tag may parse and still name no language, as "und" does.
    if (U_FAILURE(status) || language[0] == 0)
        return false;
    for (const char *const *known = uloc_getISOLanguages(); *known; ++known)
        if (std::strcmp(*known, language) == 0)
            return true;
    return false;
}
