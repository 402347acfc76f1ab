/*
 * Keeps the phrase rows in a vector behind a header in row 0, with a lookup from source text to
 * row. Phrase rows therefore start at 1, and the header row must exist before setHeader runs.
 */
#include "phrasetable.h"

QString PhraseTable::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return column == 0 ? m_rows[size_t(row)].source : m_rows[size_t(row)].target;
}

void PhraseTable::setHeader(const QString &sourceName, const QString &targetName)
{
    m_rows[0].source = sourceName;
    m_rows[0].target = targetName;
}

void PhraseTable::clearPhrases()
{
    // Cuts back to the header row, which keeps its captions.
    m_rows.resize(1);
    m_bySource.clear();
}

int PhraseTable::appendPhrase(const QString &source, const QString &target)
{
    const int row = rowCount();
    m_rows.push_back({source, target, {}});
    // For a repeated source text the lookup keeps the first row.
    if (!m_bySource.contains(source))
        m_bySource.insert(source, row);
    return row;
}

void PhraseTable::reserve(int phrases)
{
    // One more than the phrases, for the header.
    m_rows.reserve(size_t(phrases) + 1);
    m_bySource.reserve(phrases);
}

void PhraseTable::markLoaded()
{
    // Remembers each present target as the row's text at load.
    for (Row &row : m_rows)
        row.loaded = row.target;
}
