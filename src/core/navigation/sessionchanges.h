#pragma once

#include <QString>

#include <vector>

class PhraseTable;

// The target texts as they were loaded, to tell the rows changed in this session. Keeping
// them costs one reference per row: the texts themselves are shared with the table.
class SessionChanges
{
public:
    void remember(const PhraseTable &table);
    // True when the row's target differs from the loaded one in what the panes show; a text
    // only rewritten by moving through it (a dropped "\r") does not count.
    bool changed(const PhraseTable &table, int row) const;

private:
    std::vector<QString> m_loaded;
};
