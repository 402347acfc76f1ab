#pragma once

#include <cstddef>
#include <vector>

// The rows whose target text was set since the recovery journal last looked, so that its
// sync every second compares only those instead of every row of the table. A new table (a
// load) counts as a change of every row.
//
// The journal reads the editing state as const and drains this record as it goes, hence the
// mutable members; it lives on the window thread with the state.
class ChangedRows
{
public:
    void note(int row)
    {
        ++m_changes;
        if (m_all || row < 0)
            return;
        if (size_t(row) >= m_marked.size())
            m_marked.resize(size_t(row) + 1, false);
        if (!m_marked[size_t(row)]) {
            m_marked[size_t(row)] = true;
            m_rows.push_back(row);
        }
    }
    void noteAll()
    {
        ++m_changes;
        m_all = true;
    }
    // Counts every note since the table was made, and is never cleared: work that ran while
    // the window went on sees from it whether the table changed meanwhile.
    unsigned long long changes() const { return m_changes; }

    // True when every row may have changed (the rows listed say nothing then).
    bool all() const { return m_all; }
    // The rows noted, each once, in the order of their first change.
    const std::vector<int> &rows() const { return m_rows; }
    void clear() const
    {
        for (const int row : m_rows)
            m_marked[size_t(row)] = false;
        m_rows.clear();
        m_all = false;
    }

private:
    mutable std::vector<bool> m_marked;
    mutable std::vector<int> m_rows;
    mutable bool m_all = false;
    unsigned long long m_changes = 0;
};
