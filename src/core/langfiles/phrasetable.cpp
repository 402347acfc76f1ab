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

void PhraseTable::setTarget(int row, const QString &text)
{
    QString &target = m_rows[size_t(row)].target;
    if (row < m_loadedRows) {
        if (m_written.empty()) {
            m_loaded.resize(size_t(m_loadedRows));
            m_written.resize(size_t(m_loadedRows));
        }
        if (!m_written[size_t(row)]) {
            m_loaded[size_t(row)] = target;
            m_written[size_t(row)] = true;
        }
    }
    target = text;
}

const QString &PhraseTable::loadedTarget(int row) const
{
    static const QString none;
    if (row >= m_loadedRows)
        return none;
    return !m_written.empty() && m_written[size_t(row)] ? m_loaded[size_t(row)] : target(row);
}

void PhraseTable::clearPhrases()
{
    m_rows.resize(1);
    m_loaded.clear();
    m_written.clear();
    m_loadedRows = 0;
}

int PhraseTable::appendPhrase(const QString &source, const QString &target)
{
    const int row = rowCount();
    m_rows.push_back({source, target});
    return row;
}

void PhraseTable::reserve(int phrases)
{
    m_rows.reserve(size_t(phrases) + 1);
}

void PhraseTable::markLoaded()
{
    m_loaded = {};
    m_written = {};
    m_loadedRows = rowCount();
}
