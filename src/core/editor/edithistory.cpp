/*
 * Keeps undone and effective steps in one deque, split at m_index. Recording a step first cuts off
 * the redo part, then trims the oldest steps; every removal keeps m_bytes equal to the sum of the
 * remaining steps' sizes.
 */
#include "edithistory.h"

#include <algorithm>

int EditStep::firstRow() const
{
    int first = -1;
    for (const RowTextChange &change : rows) {
        if (first < 0 || change.row < first)
            first = change.row;
    }
    return first;
}

qint64 EditStep::bytes() const
{
    // QString sizes count UTF-16 units of two bytes, hence the doubling; keyId is already in
    // bytes.
    qint64 total =
        qint64(sizeof(EditStep)) + 2 * (what.size() + langNameBefore.size() + langNameAfter.size());
    for (const RowTextChange &change : rows)
        total += qint64(sizeof(RowTextChange)) + 2 * (change.before.size() + change.after.size());
    for (const ReviewChange &change : reviews)
        total += qint64(sizeof(ReviewChange)) + change.keyId.size();
    return total;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    m_bytes = 0;
    m_uncounted = 0;
    m_open = OpenStep();
}

void EditHistory::push(EditStep step)
{
    while (count() > m_index) {
        m_bytes -= m_steps.back().bytes();
        m_steps.pop_back();
    }
    // The saved state lay in the dropped part: no undo or redo leads back to it now.
    if (m_clean && *m_clean > m_index)
        m_clean.reset();
    // Measured before the move below takes the step's texts.
    m_bytes += step.bytes();
    m_steps.push_back(std::move(step));
    ++m_index;
    trim();
}

void EditHistory::setLimits(int maxSteps, qint64 maxBytes)
{
    m_maxSteps = std::max(maxSteps, 1);
    m_maxBytes = maxBytes;
    trim();
}

void EditHistory::trim()
{
    // At index 0 the front step is the next redo, so it stays even over the limits.
    while (count() > 1 && m_index > 0 && (count() > m_maxSteps || m_bytes > m_maxBytes)) {
        m_bytes -= m_steps.front().bytes();
        m_steps.pop_front();
        --m_index;
        if (m_clean) {
            // Clean 0 lies before the dropped step and becomes unreachable; otherwise clean 3 at
            // index 5 becomes 2 at 4.
            if (*m_clean == 0)
                m_clean.reset();
            else
                --*m_clean;
        }
    }
}
