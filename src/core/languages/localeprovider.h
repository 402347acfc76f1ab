#pragma once

#include <QByteArray>

#include <optional>

// The locale data the language names come from. Each query answers for one language
// identifier, or gives nothing when the language is unknown to the provider.
//
// Names are bytes in the language's own code page; the English name is read with the
// system's code page. A provider that answers "0" as code page knows no names for that
// language.
class LocaleProvider
{
public:
    virtual ~LocaleProvider() = default;

    virtual std::optional<QByteArray> nativeLanguageName(int langId) const = 0;
    virtual std::optional<QByteArray> englishLanguageName(int langId) const = 0;
    // The language's default 8-bit code page as decimal text.
    virtual std::optional<QByteArray> defaultCodePage(int langId) const = 0;

    // The code page of the system's own 8-bit texts.
    virtual int systemCodePage() const = 0;

    // The language identifiers of the user's and of the system's locale.
    virtual int userDefaultLangID() const = 0;
    virtual int systemDefaultLangID() const = 0;
};
