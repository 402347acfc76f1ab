#pragma once

#include <QString>

// `text` with every occurrence of `findText` replaced by `replacement`, matched as
// PhraseContains does. After each replacement the search starts again from the beginning of
// the new text, so an occurrence formed around an inserted replacement is replaced too
// ("abb", "ab" -> "a" gives "a").
//
// Searching again need not end ("a" -> "aa", or "ab" -> "bbaa" on "aab"). Past a budget of
// replacements and of growth of the text, the result is instead one left-to-right pass over
// the original text that goes on after each inserted replacement. Wherever searching again
// ends within the budget, the result is the one it gives. An empty find text changes nothing.
QString ReplaceInPhrase(const QString &text, const QString &findText, const QString &replacement,
                        bool matchCase);

class PhraseMatcher;
// The same, with the find text and match case set up once for many texts.
QString ReplaceInPhrase(const QString &text, const PhraseMatcher &matcher,
                        const QString &replacement);

// The budget: a text of n units may take this many replacements and grow to this length
// (r being the length of the replacement) before the left-to-right pass takes over.
constexpr qsizetype ReplaceRestartBudget(qsizetype n)
{
    return 1024 + 16 * n;
}
constexpr qsizetype ReplaceLengthBudget(qsizetype n, qsizetype r)
{
    return 1024 + 16 * (n + r);
}
