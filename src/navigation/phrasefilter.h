#pragma once

#include "langfiles/phrasetable.h"
#include "search/phrasematcher.h"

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
};
constexpr int PhraseStateCount = 6;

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
                 const PhraseKeyIndex &keys, RowPredicate statePredicate);

    // False for a regular expression that does not compile; errorText then says why.
    bool valid() const { return m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }

    bool accepts(int row) const;
    // The rows from..to-1 that match, appended to `rows`.
    void collect(int from, int to, std::vector<int> &rows) const;

private:
    bool textMatches(const QString &stored) const;

    const PhraseTable &m_table;
    FilterSettings m_settings;
    RowPredicate m_state;
    QRegularExpression m_regex;
    PhraseMatcher m_matcher;       // the plain text, lowered once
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
