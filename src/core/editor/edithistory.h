#pragma once

#include "core/document/reviewstate.h"

#include <QHash>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

// One row's target text (as stored in the table) before and after a step.
struct RowTextChange
{
    int row = 0;
    QString before;
    QString after;
};

// One undoable step: what the user did, the rows it changed and the state around them.
struct EditStep
{
    QString what; // shown as "Undo <what>" / "Redo <what>"
    std::vector<RowTextChange> rows;
    int untranslatedBefore = 0;
    int untranslatedAfter = 0;
    // LangID and LangName of the target, before and after.
    int langIdBefore = 0;
    int langIdAfter = 0;
    QString langNameBefore;
    QString langNameAfter;
    // Keys confirmed (or unconfirmed) by the step.
    std::vector<ReviewChange> reviews;

    bool changesLanguage() const
    {
        return langIdBefore != langIdAfter || langNameBefore != langNameAfter;
    }
    bool changesAnything() const
    {
        return !rows.empty() || !reviews.empty() || changesLanguage() ||
               untranslatedBefore != untranslatedAfter;
    }
    // The smallest row it changed, or -1.
    int firstRow() const;
    // What the step keeps in memory, counting every text as its own copy.
    qint64 bytes() const;
};

// The undo history of the loaded file: a list of steps, the number of them in effect, and
// the point at which the file was last saved (the clean index). Steps never merge. Only data:
// applying a step to the editing state is the job of the undo commands.
//
// Memory stays bounded: past MaxSteps steps or MaxBytes bytes the oldest steps go; the newest
// step always stays, however large.
class EditHistory
{
public:
    static constexpr int MaxSteps = 1000;
    static constexpr qint64 MaxBytes = qint64(64) << 20;

    // Forgets every step; the state now counts as saved (a load).
    void clear();

    // Records a step done just now. The steps that could be redone are dropped.
    void push(EditStep step);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < count(); }
    // The step that Undo would take back, and the one Redo would do again.
    const EditStep &undoStep() const { return m_steps[size_t(m_index - 1)]; }
    const EditStep &redoStep() const { return m_steps[size_t(m_index)]; }
    QString undoText() const { return canUndo() ? undoStep().what : QString(); }
    QString redoText() const { return canRedo() ? redoStep().what : QString(); }
    // The save commits a typed text without counting it; the next commit counts it with no
    // text left to change. That count belongs to the step in effect, not to a new one.
    void settleCount(int untranslated)
    {
        if (canUndo())
            m_steps[size_t(m_index - 1)].untranslatedAfter = untranslated;
    }
    // A typed text committed without being counted (by the save, or a Replace in the shown
    // row) is counted at the next commit of that row. Until then UntranslatedCount is off by
    // this much from the table; steps record the count as it will be.
    int uncounted() const { return m_uncounted; }
    void setUncounted(int delta) { m_uncounted = delta; }
    // Moves one step back or forward (the caller applies the step).
    void stepBack() { --m_index; }
    void stepForward() { ++m_index; }

    int count() const { return int(m_steps.size()); }
    // The number of steps in effect.
    int index() const { return m_index; }

    // The file was saved at the current index.
    void setClean() { m_clean = m_index; }
    // The clean index, or nullopt once the saved state can no longer be reached.
    std::optional<int> cleanIndex() const { return m_clean; }
    bool isClean() const { return m_clean && *m_clean == m_index; }

    qint64 bytes() const { return m_bytes; }
    // Lower limits, for tests.
    void setLimits(int maxSteps, qint64 maxBytes);

    // A step being collected by RecordedEdit scopes; nested scopes join the outermost one.
    struct OpenStep
    {
        int depth = 0;
        EditStep step;
        QHash<int, size_t> rowPosition; // row -> its entry in step.rows
        QHash<QByteArray, size_t> reviewPosition; // key id -> its entry in step.reviews
    };
    OpenStep &openStep() { return m_open; }

private:
    void trim();

    std::deque<EditStep> m_steps;
    int m_index = 0;
    std::optional<int> m_clean = 0;
    qint64 m_bytes = 0;
    int m_uncounted = 0;
    int m_maxSteps = MaxSteps;
    qint64 m_maxBytes = MaxBytes;
    OpenStep m_open;
};
