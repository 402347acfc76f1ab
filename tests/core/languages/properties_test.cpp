/*
 * Applies the language and name chosen in the properties to the session's document, and generates
 * a name for a selected language. The target counts as modified once the id or the name really
 * differs.
 */
#include "core/editor/editorsession.h"
#include "core/languages/properties.h"
#include "fakelocaleprovider.h"
#include "testfiles.h"

#include <gtest/gtest.h>

TEST(Properties, OkStoresWhatChanged)
{
    const struct
    {
        const char *what;
        bool modifiedBefore;
        // Without a selection the document keeps its language id, while the name is still taken
        // over.
        std::optional<int> selected;
        QString name;
        int langId;
        QString langName;
        bool modified;
    } cases[] = {
        {"no change", false, 1036, "F", 1036, "F", false},
        {"no change keeps a set flag", true, 1036, "F", 1036, "F", true},
        {"other language", false, 1031, "F", 1031, "F", true},
        {"name differs in case only", false, 1036, "f", 1036, "f", true},
        {"empty name", false, 1036, "", 1036, "", true},
        {"no language selected", false, std::nullopt, "F", 1036, "F", false},
        {"no language selected, new name", false, std::nullopt, "G", 1036, "G", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditorSession state;
        state.doc().setTargetLanguage(1036, "F");
        // Set after the language, so that the case starts from exactly this flag; a call that
        // changes nothing must not clear it.
        state.TargetModified = c.modifiedBefore;
        ApplyProperties(state, c.selected, c.name);
        EXPECT_EQ(state.doc().TargetLangID(), c.langId);
        EXPECT_EQ(state.doc().TargetLangName(), c.langName);
        EXPECT_EQ(state.TargetModified, c.modified);
    }
}

TEST(Properties, GenerateNamesTheSelectedLanguage)
{
    const FakeLocaleProvider locale = FakeLocaleProvider::threeLanguages();
    EXPECT_EQ(GenerateLanguageName(locale, 1031), "Deutsch [German]");
    EXPECT_EQ(GenerateLanguageName(locale, 1033), "English");
    // A language the provider does not know gives no name here, not the "unkown(1050)" fallback.
    EXPECT_EQ(GenerateLanguageName(locale, 1050), std::nullopt);
    EXPECT_EQ(GenerateLanguageName(locale, std::nullopt), std::nullopt);
}
