#pragma once

#include "core/languages/localeprovider.h"

#include <QHash>

// Locale data from a table, in the byte form the queries answer with. A query for an
// identifier not in the table fails; `failing` makes one query fail for every language.
class FakeLocaleProvider : public LocaleProvider
{
public:
    struct Language
    {
        QByteArray native;
        QByteArray english;
        QByteArray codePage;
    };
    enum class Query
    {
        None,
        Native,
        English,
        CodePage
    };

    QHash<int, Language> languages;
    Query failing = Query::None;
    int systemPage = 1252;
    int user = 1033;
    int system = 1033;

    // German, English and French, in the system's code page.
    static FakeLocaleProvider threeLanguages()
    {
        FakeLocaleProvider p;
        p.languages = {{1031, {"Deutsch", "German", "1252"}},
                       {1033, {"English", "English", "1252"}},
                       {1036,
                        {"fran\xe7"
                         "ais",
                         "French", "1252"}}};
        return p;
    }

    std::optional<QByteArray> nativeLanguageName(int id) const override
    {
        return answer(id, Query::Native, &Language::native);
    }
    std::optional<QByteArray> englishLanguageName(int id) const override
    {
        return answer(id, Query::English, &Language::english);
    }
    std::optional<QByteArray> defaultCodePage(int id) const override
    {
        return answer(id, Query::CodePage, &Language::codePage);
    }
    int systemCodePage() const override { return systemPage; }
    int userDefaultLangID() const override { return user; }
    int systemDefaultLangID() const override { return system; }

private:
    std::optional<QByteArray> answer(int id, Query query, QByteArray Language::*field) const
    {
        if (failing == query || !languages.contains(id))
            return std::nullopt;
        return languages.value(id).*field;
    }
};
