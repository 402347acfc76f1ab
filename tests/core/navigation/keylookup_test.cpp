/*
 * Checks finding a phrase's row from a typed key, completing keys and building the tooltip of a
 * row, all on the small file pair of NavigationPair. SetUp() loads the pair first and then builds
 * the KeyLookup from its key index.
 */
#include "core/navigation/keylookup.h"

#include "navigationfixture.h"

namespace {
class Keys : public NavigationPair
{
protected:
    void SetUp() override
    {
        NavigationPair::SetUp();
        lookup = KeyLookup(state.doc().PhraseKeyIndex());
    }
    KeyLookup lookup;
};
} // namespace

// A section, once typed, is binding: "Msg:Save" is not found although "Save" exists under Menu.
TEST_F(Keys, GoToKeyFindsSectionKeysAndBareKeys)
{
    const struct
    {
        const char *typed;
        int row; // -1: not there
    } cases[] = {
        {"Menu:Save", 2}, {"Msg:Two", 4},  {"menu:QUIT", 3}, // any case
        {"  Msg:Eq ", 5}, {"Quit", 3},     {"eq", 5},        // bare keys
        {"Open", 1},      {"Msg:Open", 1}, {"Again", 1},     // keys sharing a phrase
        {"Msg:Save", -1}, {"Nope", -1},    {"Menu:", -1},    {"", -1}, {":Save", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(lookup.rowOf(QString::fromUtf8(c.typed)), c.row);
    }
}

// What is typed may begin the bare key or the key with its section. Empty input offers nothing,
// though every key begins with it.
TEST_F(Keys, CompletesSectionKeysAndBareKeysInFileOrder)
{
    const struct
    {
        const char *typed;
        int limit;
        QStringList expected;
    } cases[] = {
        {"o", 10, {"Menu:Open", "Msg:Open"}},
        {"MSG:", 10, {"Msg:Two", "Msg:Eq", "Msg:Open", "Msg:Gr"}},
        {"m", 3, {"Menu:Open", "Menu:Save", "Menu:Quit"}},
        {"menu:a", 10, {"Menu:Again"}},
        {"x", 10, {}},
        {"", 10, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(lookup.completions(QString::fromUtf8(c.typed), c.limit), c.expected);
    }
}

TEST_F(Keys, TooltipNamesTheKeysSharingThePhrase)
{
    // The limit shortens the list and not the count in the heading. Rows count from 1, so 0 and 99
    // give an empty text.
    EXPECT_EQ(lookup.keysToolTip(1), QStringLiteral("3 keys\nMenu:Open\nMenu:Again\nMsg:Open"));
    EXPECT_EQ(lookup.keysToolTip(1, 2),
              QStringLiteral("3 keys\nMenu:Open\nMenu:Again\n… and 1 more"));
    EXPECT_EQ(lookup.keysToolTip(4), QStringLiteral("1 key\nMsg:Two"));
    EXPECT_EQ(lookup.keysToolTip(0), QString());
    EXPECT_EQ(lookup.keysToolTip(99), QString());
    EXPECT_EQ(lookup.firstKeyOfRow(1), QStringLiteral("Menu:Open"));
}
