#include "sessionchanges.h"

#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/phrasetable.h"

void SessionChanges::remember(const PhraseTable &table)
{
    m_loaded.clear();
    m_loaded.reserve(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row)
        m_loaded.push_back(table.target(row));
}

bool SessionChanges::changed(const PhraseTable &table, int row) const
{
    if (row < 1 || row >= table.rowCount())
        return false;
    const QString &now = table.target(row);
    if (size_t(row) >= m_loaded.size())
        return !now.isEmpty();
    const QString &loaded = m_loaded[size_t(row)];
    if (now == loaded)
        return false;
    // The select-cell step stores the pane's text encoded again.
    return now != EncodePhraseText(DecodePhraseText(loaded));
}
