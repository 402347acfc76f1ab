/*
 * Decides row by row whether a phrase passes the section, state and text conditions, which must
 * all hold. The constructor does the costly part once: it compiles the expression or prepares the
 * plain text, and marks the rows of the wanted section. The filter keeps a reference to the table,
 * so the table must outlive it, and a changed table needs a new filter because the section marks
 * are laid out by row.
 */
#include "phrasefilter.h"

#include "langfiles/phrasecodec.h"

#include <QSet>

PhraseFilter::PhraseFilter(const FilterSettings &settings, const PhraseTable &table,
                           const PhraseKeyIndex &keys, RowPredicate statePredicate)
    : m_table(table), m_settings(settings), m_state(std::move(statePredicate)),
      m_matcher(settings.regex ? QString() : settings.text, false)
{
    if (m_settings.regex && !m_settings.text.isEmpty()) {
        m_regex = QRegularExpression(m_settings.text, QRegularExpression::CaseInsensitiveOption);
        if (!m_regex.isValid())
            m_error = m_regex.errorString();
        else
            m_regex.optimize();
    }
    if (!m_settings.section.isEmpty()) {
        m_inSection.assign(size_t(table.rowCount()), 0);
        for (const PhraseKey &key : keys) {
            // A phrase may have several keys; one in the section is enough to mark its row.
            const int row = key.phrase + 1;
            if (row < table.rowCount() && key.section == m_settings.section)
                m_inSection[size_t(row)] = 1;
        }
    }
}

bool PhraseFilter::textMatches(const QString &stored) const
{
    // Decoding changes only texts with a backslash; the others are matched in place, so a
    // filter over a large table allocates for few rows.
    const bool escaped = stored.contains(QLatin1Char('\\'));
    const QString decoded = escaped ? DecodePhraseText(stored) : QString();
    const QString &text = escaped ? decoded : stored;
    if (m_settings.regex)
        return m_regex.match(text).hasMatch();
    return m_matcher.containedIn(text);
}

bool PhraseFilter::accepts(int row) const
{
    // Row 0 is no phrase. An expression that does not compile matches nothing, rather than
    // everything.
    if (row < 1 || row >= m_table.rowCount() || !valid())
        return false;
    if (!m_inSection.empty() && !m_inSection[size_t(row)])
        return false;
    // A state without a predicate to answer it rejects each row.
    if (m_settings.state != PhraseState::All && (!m_state || !m_state(row)))
        return false;
    if (m_settings.text.isEmpty())
        return true;
    // The text may be in either language. This costliest test comes last, so the checks above
    // spare it for many rows.
    return textMatches(m_table.source(row)) || textMatches(m_table.target(row));
}

void PhraseFilter::collect(int from, int to, std::vector<int> &rows) const
{
    // The range is clamped to the phrase rows: from 0 to 500 tests rows 1 to 499.
    for (int row = std::max(from, 1); row < std::min(to, m_table.rowCount()); ++row) {
        if (accepts(row))
            rows.push_back(row);
    }
}

std::vector<int> MatchingRows(const PhraseFilter &filter, const PhraseTable &table)
{
    std::vector<int> rows;
    filter.collect(1, table.rowCount(), rows);
    return rows;
}

RowPredicate TargetStatePredicate(PhraseState state, const PhraseTable &table)
{
    switch (state) {
    case PhraseState::Untranslated:
        // The predicate reads the table at each call, so it sees later edits, but must not outlive
        // the table.
        return [&table](int row) { return table.target(row).isEmpty(); };
    case PhraseState::Translated:
        return [&table](int row) { return !table.target(row).isEmpty(); };
    default:
        return {};
    }
}

QList<QByteArray> SectionsInOrder(const PhraseKeyIndex &keys)
{
    QList<QByteArray> sections;
    // The set answers whether a section was met; the list keeps the order, which a QSet does not.
    QSet<QByteArray> seen;
    for (const PhraseKey &key : keys) {
        if (!seen.contains(key.section)) {
            seen.insert(key.section);
            sections << key.section;
        }
    }
    return sections;
}
