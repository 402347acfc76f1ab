/*
 * Decides which table rows a filter lets through. The constructor does the work that is needed
 * once: it compiles the expression or prepares the plain matcher, and marks the rows of the chosen
 * section. After that accepts runs the cheap tests first and compares texts last, and collect
 * applies it to a range so a long scan can be done in pieces. The filter refers to the table and
 * the decoded-text cache without owning them, so both must outlive it.
 */
#include "phrasefilter.h"

#include "core/langfiles/phrasecodec.h"

#include <QSet>

PhraseFilter::PhraseFilter(const FilterSettings &settings, const PhraseTable &table,
                           const PhraseKeyIndex &keys, RowPredicate statePredicate,
                           DecodedTexts *decoded)
    : m_table(table), m_settings(settings), m_state(std::move(statePredicate)),
      m_matcher(settings.regex ? QString() : settings.text, false), m_decoded(decoded)
{
    // A failed compilation leaves its message in m_error, which makes valid() false and accepts
    // refuse every row.
    if (m_settings.regex && !m_settings.text.isEmpty()) {
        m_regex = QRegularExpression(m_settings.text, QRegularExpression::CaseInsensitiveOption);
        if (!m_regex.isValid())
            m_error = m_regex.errorString();
        else
            m_regex.optimize();
    }
    // The mask is filled only when a section is chosen, and accepts reads an empty mask as no
    // restriction. One key in the section is enough to mark a row, whatever other sections share
    // its phrase. Names are compared exactly, including case.
    if (!m_settings.section.isEmpty()) {
        m_inSection.assign(size_t(table.rowCount()), 0);
        for (const PhraseKey &key : keys) {
            const int row = key.phrase + 1;
            if (row < table.rowCount() && key.section == m_settings.section)
                m_inSection[size_t(row)] = 1;
        }
    }
}

const QString &DecodedTexts::decoded(int row, int column, const QString &stored)
{
    // Two slots per row, source then target: the target of row 5 is entry 11.
    const size_t at = size_t(row) * 2 + size_t(column);
    // Growing the vector can move its entries, so a reference returned by an earlier call must not
    // be kept across this one.
    if (at >= m_entries.size())
        m_entries.resize(at + 1);
    Entry &entry = m_entries[at];
    // The entry keeps its stored text alive, so the same data pointer is the same text.
    if (entry.stored.isNull() || entry.stored.constData() != stored.constData() ||
        entry.stored.size() != stored.size()) {
        entry.stored = stored;
        entry.decoded = DecodePhraseText(stored);
    }
    return entry.decoded;
}

bool PhraseFilter::textMatches(int row, int column, const QString &stored) const
{
    // Decoding changes only texts with a backslash; the others are matched in place, so a
    // filter over a large table allocates for few rows.
    const bool escaped = stored.contains(QLatin1Char('\\'));
    QString local;
    if (escaped && !m_decoded)
        local = DecodePhraseText(stored);
    // Each branch names an existing string, so the reference binds without a copy; local is
    // declared outside the condition to live long enough.
    const QString &text =
        !escaped ? stored : (m_decoded ? m_decoded->decoded(row, column, stored) : local);
    if (m_settings.regex)
        return m_regex.match(text).hasMatch();
    return m_matcher.containedIn(text);
}

bool PhraseFilter::accepts(int row) const
{
    // Row 0 holds no phrase and is never accepted.
    if (row < 1 || row >= m_table.rowCount() || !valid())
        return false;
    if (!m_inSection.empty() && !m_inSection[size_t(row)])
        return false;
    // A state without a predicate matches no row, rather than quietly showing all of them.
    if (m_settings.state != PhraseState::All && (!m_state || !m_state(row)))
        return false;
    if (m_settings.text.isEmpty())
        return true;
    return textMatches(row, 0, m_table.source(row)) || textMatches(row, 1, m_table.target(row));
}

void PhraseFilter::collect(int from, int to, std::vector<int> &rows) const
{
    // The range is clipped to real phrase rows: 0 to 500 on a table of 200 rows visits 1 to 199.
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

// The returned function captures the table by reference and must not outlive it.
RowPredicate TargetStatePredicate(PhraseState state, const PhraseTable &table)
{
    switch (state) {
    case PhraseState::Untranslated:
        return [&table](int row) { return !table.hasTarget(row); };
    case PhraseState::Translated:
        return [&table](int row) { return table.hasTarget(row); };
    default:
        return {};
    }
}

QList<QByteArray> SectionsInOrder(const PhraseKeyIndex &keys)
{
    QList<QByteArray> sections;
    // The set only answers whether a name was met; the list carries the order. Names differing in
    // case count as separate sections.
    QSet<QByteArray> seen;
    for (const PhraseKey &key : keys) {
        if (!seen.contains(key.section)) {
            seen.insert(key.section);
            sections << key.section;
        }
    }
    return sections;
}
