#pragma once

#include "core/langfiles/phrasetable.h"
#include "core/search/phrasematcher.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <vector>

// The states the grid can be narrowed to. The order is the order of the filter bar's list.
enum class PhraseState
{
    All,
    Untranslated,
    Translated,
    WithProblems,
    ChangedInSession,
    WithOwnTranslation,
    SourceChanged, // a key's source text changed since its translation was confirmed
    NeedsReview,   // a key's translation is marked Needs Review
};
constexpr int PhraseStateCount = 8;

// What the translator asked the grid to show. An empty text and section match everything.
struct FilterSettings
{
    QString text;
    bool regex = false;
    PhraseState state = PhraseState::All;
    QByteArray section;

    bool narrows() const
    {
        return !text.isEmpty() || state != PhraseState::All || !section.isEmpty();
    }
    bool operator==(const FilterSettings &) const = default;
};

// The decoded forms of escaped stored texts, kept from one filter to the next while the
// translator types: decoding allocates, matching does not. An entry holds the stored text it
// came from, so a text changed since is decoded again.
class DecodedTexts
{
public:
    const QString &decoded(int row, int column, const QString &stored);
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QString stored;
        QString decoded;
    };
    std::vector<Entry> m_entries; // by row * 2 + column
};

// Tells whether a table row is in a state; the checks and the key-translation features plug
// theirs in, the editor supplies the rest.
using RowPredicate = std::function<bool(int row)>;

// One filter, set up once per change of the settings and then asked row by row, so the window
// can spread the work over several turns of its event loop.
class PhraseFilter
{
public:
    // `statePredicate` decides the state; it may be empty only for PhraseState::All.
    PhraseFilter(const FilterSettings &settings, const PhraseTable &table,
                 const PhraseKeyIndex &keys, RowPredicate statePredicate,
                 DecodedTexts *decoded = nullptr);

    // False for a regular expression that does not compile; errorText then says why.
    bool valid() const { return m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }

    bool accepts(int row) const;
    // The rows from..to-1 that match, appended to `rows`.
    void collect(int from, int to, std::vector<int> &rows) const;

private:
    bool textMatches(int row, int column, const QString &stored) const;

    const PhraseTable &m_table;
    FilterSettings m_settings;
    RowPredicate m_state;
    QRegularExpression m_regex;
    PhraseMatcher m_matcher;       // the plain text, lowered once
    DecodedTexts *m_decoded;
    std::vector<char> m_inSection; // by row; empty when every section counts
    QString m_error;
};

// Every phrase row that matches, in table order.
std::vector<int> MatchingRows(const PhraseFilter &filter, const PhraseTable &table);

// The predicates the editor answers itself: untranslated and translated from the target text.
// Empty for the states that other features answer.
RowPredicate TargetStatePredicate(PhraseState state, const PhraseTable &table);

// The sections of the key index in the order they first occur.
QList<QByteArray> SectionsInOrder(const PhraseKeyIndex &keys);
