/*
 * Builds the language names shown to the user from a LocaleProvider's answers. Replies pass
 * through a size check first, then LocaleNames joins native name, English name and code page,
 * succeeding only if all three are usable. The text functions decode those bytes and put one name
 * in brackets behind the other; the catalogue collects such texts with their identifiers.
 */
#include "languagecatalogue.h"

#include "localeprovider.h"

#include <QStringDecoder>

// The order here is the order of the catalogue's entries, since filling walks the table from front
// to back.
const std::array<int, 75> PrimaryLanguageTable = {
    54, 28, 1,  43, 77, 44, 45, 35, 69, 2,  3,  4,  26, 5,  6,  101, 19, 9,  37,
    56, 41, 11, 12, 86, 55, 7,  8,  71, 13, 57, 14, 15, 33, 16, 17,  75, 96, 63,
    87, 18, 64, 38, 39, 47, 62, 76, 88, 78, 80, 97, 20, 72, 21, 22,  70, 24, 25,
    79, 26, 89, 27, 36, 10, 65, 29, 90, 73, 68, 74, 30, 31, 34, 32,  67, 42,
};

namespace {

// The locale queries answer into fixed buffers: a reply that does not fit, NUL included,
// counts as a failed query.
constexpr qsizetype NameBufferSize = 256;
// Five digits and the NUL: "65001" just fits.
constexpr qsizetype CodePageBufferSize = 6;

std::optional<QByteArray> fitted(std::optional<QByteArray> reply, qsizetype bufferSize)
{
    if (!reply)
        return std::nullopt;
    // Bytes behind a NUL are cut before measuring, so only the part in front has to fit.
    const qsizetype nul = reply->indexOf('\0');
    if (nul >= 0)
        reply->truncate(nul);
    if (reply->size() + 1 > bufferSize)
        return std::nullopt;
    return reply;
}

} // namespace

QString CodePageToWide(const QByteArray &bytes, int codePage)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray text = nul >= 0 ? bytes.left(nul) : bytes;
    if (codePage == 65001)
        return QString::fromUtf8(text);
    if (codePage <= 0)
        return {};
    // Only the "windows-" names give the Windows tables; "cpNNN" opens IBM ones.
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return {};
    return decoder.decode(text);
}

std::optional<LocaleNamesResult> LocaleNames(const LocaleProvider &locale, int langId)
{
    const auto native = fitted(locale.nativeLanguageName(langId), NameBufferSize);
    if (!native)
        return std::nullopt;
    const auto english = fitted(locale.englishLanguageName(langId), NameBufferSize);
    if (!english)
        return std::nullopt;
    const auto codePage = fitted(locale.defaultCodePage(langId), CodePageBufferSize);
    // A code page of "0" counts as none, which makes the whole lookup fail.
    if (!codePage || *codePage == "0")
        return std::nullopt;
    bool ok = false;
    const int number = codePage->toInt(&ok);
    if (!ok)
        return std::nullopt;
    return LocaleNamesResult{*native, *english, number};
}

std::optional<QString> LanguageDisplayName(const LocaleProvider &locale, int langId,
                                           SingleNameCodePage single)
{
    const auto names = LocaleNames(locale, langId);
    if (!names)
        return std::nullopt;
    // The raw bytes are compared, before any decoding; equal names are shown once, without
    // brackets.
    if (names->nativeName == names->englishName) {
        const int codePage =
            single == SingleNameCodePage::Language ? names->codePage : locale.systemCodePage();
        return CodePageToWide(names->nativeName, codePage);
    }
    // Each name is decoded with its own code page: the native one with the language's, the English
    // one with the system's.
    return CodePageToWide(names->nativeName, names->codePage) + QStringLiteral(" [") +
           CodePageToWide(names->englishName, locale.systemCodePage()) + QStringLiteral("]");
}

std::optional<QString> CatalogueEntryText(const LocaleProvider &locale, int langId)
{
    const auto names = LocaleNames(locale, langId);
    if (!names)
        return std::nullopt;
    return CodePageToWide(names->englishName, locale.systemCodePage()) + QStringLiteral(" [") +
           CodePageToWide(names->nativeName, names->codePage) + QStringLiteral("]");
}

void FillLanguageCatalogue(const LocaleProvider &locale, LanguageCatalogue &items)
{
    for (const int primary : PrimaryLanguageTable) {
        // Adds the default sublanguage: primary language 7 becomes 0x407, which is 1031.
        const int langId = (primary & 0xFFFF) | 0x400;
        // Languages without a full set of names are skipped, so positions in the catalogue do not
        // match those in the table. Entries are appended; `items` is not cleared first.
        if (auto text = CatalogueEntryText(locale, langId))
            items.push_back({std::move(*text), langId});
    }
}

int IndexOfLangId(const LanguageCatalogue &items, int langId)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].langId == langId)
            return int(i);
    }
    return -1;
}

QString FallbackLanguageName(int langId)
{
    // The spelling is what earlier versions wrote into language files.
    return QStringLiteral("unkown(%1)").arg(langId);
}

QString EnglishLanguageName(const LocaleProvider &locale, int langId)
{
    // Needs only the English name, so it can answer where LocaleNames fails for want of a code
    // page.
    const auto english = fitted(locale.englishLanguageName(langId), NameBufferSize);
    return english ? CodePageToWide(*english, locale.systemCodePage()) : QString();
}
