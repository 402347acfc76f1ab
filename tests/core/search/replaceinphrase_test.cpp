/*
 * Checks ReplaceInPhrase against tables of known results and against a slow reference that spells
 * out the same rule. The tables are split by outcome: texts where restarting after each
 * replacement comes to an end, and texts that run past a budget and get a single pass over the
 * original. The reference takes its limits from ReplaceRestartBudget and ReplaceLengthBudget, not
 * from numbers of its own, and short random texts go through both so that the results can be
 * compared.
 */
#include "core/search/replaceinphrase.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ReplaceCase
{
    const char16_t *text;
    const char16_t *find;
    const char16_t *replacement;
    bool matchCase;
    const char16_t *expected;
};

// Inputs on which searching again from the start ends: the result is the one it gives.
const ReplaceCase restartCases[] = {
    {u"abb", u"ab", u"a", true, u"a"},
    {u"Datei laden, datei speichern", u"datei", u"File", false, u"File laden, File speichern"},
    {u"Datei laden, datei speichern", u"datei", u"File", true, u"Datei laden, File speichern"},
    {u"a-b-c", u"-", u"", true, u"abc"},
    {u"aaaa", u"aa", u"", true, u""},
    {u"Datei", u"", u"x", false, u"Datei"},
    {u"Datei", u"xyz", u"x", false, u"Datei"},
    {u"", u"a", u"x", false, u""},
    {u"a\\~b", u"\\~", u"=", true, u"a=b"},
    {u"banana", u"a", u"A", true, u"bAnAnA"},
    // Occurrences formed around an inserted replacement are replaced again.
    {u"aaaaabbbbb", u"ab", u"ba", true, u"bbbbbaaaaa"},
    {u"aaab", u"ab", u"bba", true, u"bbbbbbbbaaa"},
    {u"xAAbb", u"ab", u"", false, u"x"},
};

// Inputs on which it never ends: past the budget, one left-to-right pass over the original.
const ReplaceCase endlessCases[] = {
    {u"aab", u"ab", u"bbaa", true, u"abbaa"}, {u"banana", u"a", u"a", true, u"banana"},
    {u"xa", u"a", u"aa", true, u"xaa"},       {u"banana", u"a", u"A", false, u"bAnAnA"},
    {u"xab", u"ab", u"AB", false, u"xAB"},    {u"ab ab", u"ab", u"xaby", true, u"xaby xaby"},
};

// A mismatch does not stop the loop, so the printed inputs are what tells the failing rows of a
// table apart.
void ExpectCases(const ReplaceCase *begin, const ReplaceCase *end)
{
    for (const ReplaceCase *c = begin; c != end; ++c) {
        const QString text = QString::fromUtf16(c->text);
        EXPECT_EQ(ReplaceInPhrase(text, QString::fromUtf16(c->find),
                                  QString::fromUtf16(c->replacement), c->matchCase),
                  QString::fromUtf16(c->expected))
            << text.toStdString() << " / " << QString::fromUtf16(c->find).toStdString() << " -> "
            << QString::fromUtf16(c->replacement).toStdString();
    }
}

// "abb" with "ab" by "a" shows the restart: the first replacement gives "ab", which matches again
// and gives "a". A single pass would stop at "ab".
TEST(ReplaceInPhrase, SearchesAgainFromTheStartAfterEachReplacement)
{
    ExpectCases(std::begin(restartCases), std::end(restartCases));
}

// "banana" with "a" by "a" never grows, so only the number of restarts can end it, while "xa" with
// "a" by "aa" gains a unit each time.
TEST(ReplaceInPhrase, EndsWhereSearchingAgainNeverWould)
{
    ExpectCases(std::begin(endlessCases), std::end(endlessCases));
}

TEST(ReplaceInPhrase, EndsForLongTextsPastTheBudget)
{
    // Ends only after 8191 replacements, the text growing to 8205 units: past the budget.
    const QString growing = QString(13, u'a') + u'b';
    EXPECT_EQ(ReplaceInPhrase(growing, QStringLiteral("ab"), QStringLiteral("bba"), true),
              QString(12, u'a') + QStringLiteral("bba"));

    // Ends only after 40000 swaps: past the restart budget.
    const QString sorting = QString(200, u'a') + QString(200, u'b');
    EXPECT_EQ(ReplaceInPhrase(sorting, QStringLiteral("ab"), QStringLiteral("ba"), true),
              QString(199, u'a') + QStringLiteral("ba") + QString(199, u'b'));

    // With case ignored, the first unit matches again after every replacement. The single pass
    // turns each of the 20000 units into "aA", which the expected value builds from 20000 pairs.
    const QString endless(20000, u'a');
    EXPECT_EQ(ReplaceInPhrase(endless, QStringLiteral("A"), QStringLiteral("aA"), false),
              QString(40000, u'a').replace(QStringLiteral("aa"), QStringLiteral("aA")));
}

// The rule written out directly: search the lowered texts from the start after every
// replacement, within the same budget, else one left-to-right pass.
QString Fold(const QString &text, bool matchCase)
{
    if (matchCase)
        return text;
    QString lowered = text;
    // Lowering unit by unit keeps the length, so an index found in the lowered text also holds in
    // the original.
    for (QChar &unit : lowered)
        unit = unit.toLower();
    return lowered;
}

QString ReferenceReplace(const QString &text, const QString &find, const QString &replacement,
                         bool matchCase)
{
    // An empty key is found at every position, and in the pass below `from` would never advance.
    if (find.isEmpty())
        return text;
    const QString key = Fold(find, matchCase);
    QString current = text;
    qsizetype steps = 0;
    for (;;) {
        const qsizetype at = Fold(current, matchCase).indexOf(key);
        if (at < 0)
            return current;
        // Counted before replacing, so exactly the budgeted number of replacements is allowed.
        if (++steps > ReplaceRestartBudget(text.size()))
            break;
        current.replace(at, find.size(), replacement);
        // Checked before the next search: a text that has grown too long goes to the single pass
        // even if no match is left in it.
        if (current.size() > ReplaceLengthBudget(text.size(), replacement.size()))
            break;
    }
    // Starts over from `text` and drops what the restarts made of `current`. For "aab" with "ab"
    // by "bbaa" the match at 1 gives "a" + "bbaa", `from` becomes 3, the end, and the result is
    // "abbaa".
    QString result;
    const QString folded = Fold(text, matchCase);
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(key); at >= 0; at = folded.indexOf(key, from)) {
        result += text.mid(from, at - from) + replacement;
        from = at + find.size();
    }
    return result + text.mid(from);
}

QString RandomText(QRandomGenerator &random, int maxLength)
{
    // So few letters make matches frequent, and "A" beside "a" makes matchCase count. The bound of
    // 3 below keeps the terminating zero out.
    static const char16_t alphabet[] = u"abA";
    QString text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += QChar(alphabet[random.bounded(3)]);
    return text;
}

TEST(ReplaceInPhrase, AgreesWithTheRuleOnSmallTexts)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 5000; ++i) {
        const QString text = RandomText(random, 9);
        QString find = RandomText(random, 3);
        if (find.isEmpty())
            find = QStringLiteral("ab");
        const QString replacement = RandomText(random, 5);
        const bool matchCase = random.bounded(2) == 0;
        ASSERT_EQ(ReplaceInPhrase(text, find, replacement, matchCase),
                  ReferenceReplace(text, find, replacement, matchCase))
            << text.toStdString() << " / " << find.toStdString() << " -> "
            << replacement.toStdString() << " matchCase " << matchCase;
    }
}

} // namespace
