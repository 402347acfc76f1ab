#include "recordededit.h"

#include "editorsession.h"
#include "reviewtracking.h"

#include "core/langfiles/phrasecodec.h"

RecordedEdit::RecordedEdit(EditorSession &state, const QString &what) : m_state(state)
{
    EditHistory::OpenStep &open = m_state.History.openStep();
    if (open.depth++ > 0)
        return;
    open.step = EditStep();
    open.rowPosition.clear();
    open.reviewPosition.clear();
    open.step.what = what;
    open.step.untranslatedBefore = state.doc().UntranslatedCount() + state.History.uncounted();
    open.step.langIdBefore = state.doc().TargetLangID();
    open.step.langNameBefore = state.doc().TargetLangName();
}

RecordedEdit::~RecordedEdit()
{
    EditHistory::OpenStep &open = m_state.History.openStep();
    if (--open.depth > 0)
        return;
    EditStep step = std::move(open.step);
    open.step = EditStep();
    open.rowPosition.clear();
    open.reviewPosition.clear();
    step.untranslatedAfter = m_state.doc().UntranslatedCount() + m_state.History.uncounted();
    step.langIdAfter = m_state.doc().TargetLangID();
    step.langNameAfter = m_state.doc().TargetLangName();
    // A row set back to the text it had when the step began is no change.
    std::erase_if(step.rows, [](const RowTextChange &c) { return c.before == c.after; });
    std::erase_if(step.reviews, [](const ReviewChange &c) { return c.before == c.after; });
    if (!step.rows.empty() || !step.reviews.empty() || step.changesLanguage())
        m_state.History.push(std::move(step));
    else if (step.untranslatedBefore != step.untranslatedAfter)
        m_state.History.settleCount(step.untranslatedAfter);
}

void SetTargetText(EditorSession &state, int row, const QString &text, const QString &what)
{
    const QString present = state.doc().PhraseTable().target(row);
    if (present == text)
        return;
    RecordedEdit edit(state, what);
    EditHistory::OpenStep &open = state.History.openStep();
    const auto known = open.rowPosition.constFind(row);
    if (known == open.rowPosition.cend()) {
        open.rowPosition.insert(row, open.step.rows.size());
        open.step.rows.push_back({row, present, text});
    } else {
        open.step.rows[*known].after = text;
    }
    StoreTargetText(state, row, text);
    // A text the pane cannot hold as stored (a lone "\r" escape) comes back from a row only
    // shown and left in the pane's form: nobody edited it, so it confirms nothing.
    if (state.doc().Review().tracking && text == EncodePhraseText(DecodePhraseText(present)))
        RejudgeRow(state.doc(), row);
    else
        ConfirmEditedRow(state, row);
}

void StoreTargetText(EditorSession &state, int row, const QString &text)
{
    state.doc().setRowTarget(row, text); // the session notes the row for the journal
}
