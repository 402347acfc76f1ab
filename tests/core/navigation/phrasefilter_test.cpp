/*
 * Checks which rows a phrase filter lets through by text, regular expression, section and state,
 * alone and combined. The tests set up a FilterSettings, build a PhraseFilter from it with the
 * phrase table, the key index and a row predicate for the state, and compare the row numbers
 * MatchingRows() returns. States that other features decide, such as changed or stale rows, come
 * in as a predicate from the test.
 */
#include "core/navigation/phrasefilter.h"

#include "core/navigation/sessionchanges.h"
#include "core/review/stalekeys.h"
#include "navigationfixture.h"

namespace {

class Filter : public NavigationPair
{
protected:
    std::vector<int> rows(const FilterSettings &settings, RowPredicate plugged = {})
    {
        // A predicate passed by the test wins. Without one the state is judged by
        // TargetStatePredicate, which knows translated and untranslated but lets no row through
        // for WithProblems.
        RowPredicate predicate = plugged ? plugged : TargetStatePredicate(settings.state, table());
        const PhraseFilter filter(settings, table(), state.doc().PhraseKeyIndex(), predicate);
        return MatchingRows(filter, table());
    }
    const PhraseTable &table() const { return state.doc().PhraseTable(); }
};

FilterSettings Text(const char16_t *text, bool regex = false)
{
    FilterSettings s;
    s.text = QString::fromUtf16(text);
    s.regex = regex;
    return s;
}

} // namespace

TEST_F(Filter, MatchesTextStateAndSectionAloneAndTogether)
{
    // Both helpers take the settings by value and change one field, so they can be nested around
    // Text() to combine conditions without touching each other's cases.
    const auto inState = [](PhraseState st, FilterSettings s = {}) {
        s.state = st;
        return s;
    };
    const auto inSection = [](const char *name, FilterSettings s = {}) {
        s.section = name;
        return s;
    };
    // Text is compared in its decoded form: row 5 is stored as "a\~b" but found by "=". A phrase
    // belongs to every section that has a key for it, so row 1 counts for Menu and for Msg. For
    // "IS|datei" in Msg, row 1 matches through "Datei" and row 5 through "ist", and both are
    // translated.
    const struct
    {
        const char *name;
        FilterSettings settings;
        std::vector<int> expected;
    } cases[] = {
        {"nothing narrows", {}, {1, 2, 3, 4, 5, 6}},
        {"source text, any case", Text(u"DATEI"), {1}},
        {"target text", Text(u"open f"), {1}},
        {"umlaut lowered", Text(u"ÖFFNEN"), {1}},
        {"an escaped equals sign is found as typed", Text(u"="), {5}},
        {"the escape itself is not in the decoded text", Text(u"\\~"), {}},
        {"across a decoded line break", Text(u"eins\r\nzeile"), {4}},
        {"no match", Text(u"xyzzy"), {}},
        {"regex, any case", Text(u"^(speichern|beenden)$", true), {2, 3}},
        {"regex over a line break", Text(u"eins\\s+ZEILE", true), {4}},
        {"regex on the decoded equals sign", Text(u"^x=y", true), {5}},
        {"regex metacharacters are plain without the choice", Text(u"a.b"), {}},
        {"untranslated", inState(PhraseState::Untranslated), {2, 4, 6}},
        {"translated", inState(PhraseState::Translated), {1, 3, 5}},
        {"section", inSection("Menu"), {1, 2, 3}},
        {"a phrase shared with another section", inSection("Msg"), {1, 4, 5, 6}},
        {"unknown section", inSection("Nope"), {}},
        {"section and state", inSection("Msg", inState(PhraseState::Untranslated)), {4, 6}},
        {"section and text", inSection("Menu", Text(u"datei")), {1}},
        {"text and state", inState(PhraseState::Untranslated, Text(u"e")), {2, 4}},
        {"all three, nothing left",
         inSection("Menu", inState(PhraseState::Translated, Text(u"zeile"))),
         {}},
        {"regex, state and section",
         inSection("Msg", inState(PhraseState::Translated, Text(u"IS|datei", true))),
         {1, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(c.settings), c.expected);
    }
}

TEST_F(Filter, AnInvalidRegexSaysWhyAndMatchesNothing)
{
    // The group is never closed, so the expression cannot be compiled. The filter must then let no
    // row through, instead of acting as if no text had been given.
    const FilterSettings settings = Text(u"(unclosed", true);
    const PhraseFilter filter(settings, table(), state.doc().PhraseKeyIndex(), {});
    EXPECT_FALSE(filter.valid());
    EXPECT_FALSE(filter.errorText().isEmpty());
    EXPECT_TRUE(MatchingRows(filter, table()).empty());
}

TEST_F(Filter, StatesOfOtherFeaturesArePluggedIn)
{
    FilterSettings settings;
    settings.state = PhraseState::WithProblems;
    // Without a predicate the state matches nothing rather than everything.
    EXPECT_TRUE(rows(settings, {}).empty());
    EXPECT_EQ(rows(settings, [](int row) { return row == 2 || row == 5; }),
              (std::vector<int>{2, 5}));
    // Section and plugged-in state must both hold: row 5 has its only key in Msg, so just row 2 is
    // left.
    settings.section = "Menu";
    EXPECT_EQ(rows(settings, [](int row) { return row == 2 || row == 5; }), (std::vector<int>{2}));
}

TEST_F(Filter, ChangedInThisSessionFollowsTheEditsNotTheRewrites)
{
    // A stored "\r" is dropped when a row is moved through; that is no change.
    const int rewritten =
        state.doc().appendPhrase(QStringLiteral("Neu"), QStringLiteral("Exit\\rNow"));
    // Has to come after the phrase is appended and before the edits. The new row then has its "\r"
    // in the text it is compared with, and the calls below are measured against the loaded state.
    state.doc().markTextsLoaded();                                 // the texts at load
    state.doc().setRowTarget(2, QStringLiteral("Save"));           // translated
    state.doc().setRowTarget(3, QString());                        // erased
    state.doc().setRowTarget(5, QStringLiteral("x\\~y is equal")); // typed back as it was
    // Differs from the loaded text only by the dropped "\r", so this row must be missing from the
    // result, as must row 5, whose text is the same as before.
    state.doc().setRowTarget(rewritten, QStringLiteral("ExitNow"));
    FilterSettings settings;
    settings.state = PhraseState::ChangedInSession;
    EXPECT_EQ(rows(settings, [&](int row) { return ChangedInSession(table(), row); }),
              (std::vector<int>{2, 3}));
}

TEST_F(Filter, SectionsAreListedInFileOrder)
{
    // Each section is listed once although eight keys are in the index, and [General] is left out.
    EXPECT_EQ(SectionsInOrder(state.doc().PhraseKeyIndex()), (QList<QByteArray>{"Menu", "Msg"}));
}

TEST_F(Filter, KeptDecodedTextsFollowAChangedText)
{
    // Shared by all the filters below, so a text decoded for one search can be used again by the
    // next.
    DecodedTexts decoded;
    const auto matching = [&](const char16_t *text) {
        const PhraseFilter filter(Text(text), table(), state.doc().PhraseKeyIndex(), {}, &decoded);
        return MatchingRows(filter, table());
    };
    // This first search is needed: it has the texts decoded before row 5 changes. The two searches
    // after the change then show that the old decoded text is no longer used.
    EXPECT_EQ(matching(u"x=y"), (std::vector<int>{5}));
    state.doc().setRowTarget(5, QStringLiteral("z\\~w"));
    EXPECT_EQ(matching(u"x=y"), (std::vector<int>{}));
    EXPECT_EQ(matching(u"z=w"), (std::vector<int>{5}));
}

TEST_F(Filter, SourceChangedMatchesRowsWithAStaleKeyOnly)
{
    // Keys, not rows: one stale key of a shared phrase puts its row in the state.
    const struct
    {
        const char *name;
        std::vector<QByteArray> stale; // keys whose translation was made for another source
        std::vector<int> expected;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one key of a single row", {"Menu:Quit"}, {3}},
        {"one of three keys sharing a row", {"Msg:Open"}, {1}},
        {"an untranslated key is never stale", {"Menu:Save"}, {}},
        {"several", {"Menu:Again", "Msg:Eq"}, {1, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing stale: tracking goes off, the record is emptied, and
        // turning tracking on again fills it from the present sources.
        ASSERT_NO_THROW(SetTracking(state.doc(), false, nullptr));
        state.doc().reviewState().record = {};
        ASSERT_NO_THROW(SetTracking(state.doc(), true, nullptr)); // adopts the present sources
        // Gives the chosen keys the hash of a different text, as if their translation had been
        // confirmed before the source changed.
        for (const PhraseKey &key : state.doc().PhraseKeyIndex())
            for (const QByteArray &stale : c.stale)
                if (key.text() == stale)
                    state.doc().reviewState().record.confirmed.insert(
                        ReviewKeyId(key), SourceTextHash(u"an older text"));
        // The record was edited by hand, so the keys are judged again before the rows are asked
        // for. "Menu:Save" has no translation and therefore does not become stale, even with a
        // differing hash.
        RejudgeStaleKeys(state.doc());
        FilterSettings settings;
        settings.state = PhraseState::SourceChanged;
        EXPECT_EQ(rows(settings, [this](int row) { return RowIsStale(state.doc(), row); }),
                  c.expected);
    }
}
