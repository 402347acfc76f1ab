#include "undocommands.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/recordededit.h"
#include "core/editor/reviewtracking.h"
#include "core/editor/rowtexts.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"

#include <QFileInfo>

namespace {

enum class Direction
{
    Back,
    Forward
};

// Puts the step's texts and values of one side into the state; the grid cells follow.
void applyStep(EditorSession &state, Toolkit &toolkit, const EditStep &step, Direction direction)
{
    const bool back = direction == Direction::Back;
    for (const RowTextChange &change : step.rows) {
        StoreTargetText(state, change.row, back ? change.before : change.after);
        toolkit.rowChanged(change.row);
    }
    ApplyReviewChanges(state.doc(), step.reviews, back);
    state.doc().setUntranslatedCount(back ? step.untranslatedBefore : step.untranslatedAfter);
    state.doc().setTargetLanguage(back ? step.langIdBefore : step.langIdAfter,
                                  back ? step.langNameBefore : step.langNameAfter);
    // The shown row is shown anew below: nothing is left to count.
    state.History.setUncounted(0);
}

// The shown row's pane shows the row's text anew, so moving away commits nothing stale.
void refreshShownRow(EditorSession &state, Toolkit &toolkit)
{
    if (state.CurrentRow < 1)
        return;
    toolkit.setTargetPaneText(DecodePhraseText(state.doc().PhraseTable().target(state.CurrentRow)));
    toolkit.setShownTargetLength(int(toolkit.targetPaneText().size()));
}

// After the table changed under the panes: counters and flags on show, then `row` shown
// through the normal row change (also when the grid already stands on it but nothing is
// shown, as after Replace All).
void showResult(EditorSession &state, Toolkit &toolkit, int row)
{
    state.TargetModified = !state.History.isClean();
    RejudgeStaleKeys(state.doc());
    refreshShownRow(state, toolkit);
    toolkit.setStatusText(1, StillToTranslateText(state.doc().UntranslatedCount()));
    if (row < 1 || row >= state.doc().PhraseTable().rowCount())
        return;
    if (toolkit.gridRow() != row)
        toolkit.setGridRow(row);
    else if (state.CurrentRow != row)
        WideGridEditorSelectCell(state, toolkit, row);
}

bool move(EditorSession &state, Toolkit &toolkit, Direction direction)
{
    CommitShownRow(state, toolkit);
    EditHistory &history = state.History;
    const bool back = direction == Direction::Back;
    if (back ? !history.canUndo() : !history.canRedo())
        return false;
    const EditStep &step = back ? history.undoStep() : history.redoStep();
    if (back)
        history.stepBack();
    else
        history.stepForward();
    applyStep(state, toolkit, step, direction);
    showResult(state, toolkit, step.firstRow());
    return true;
}

QString caption(const QString &verb, const QString &what)
{
    return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
}

} // namespace

QString UndoCaption(const EditorSession &state)
{
    return caption(QStringLiteral("Undo"), state.History.undoText());
}

QString RedoCaption(const EditorSession &state)
{
    return caption(QStringLiteral("Redo"), state.History.redoText());
}

bool UndoEdit(EditorSession &state, Toolkit &toolkit)
{
    return move(state, toolkit, Direction::Back);
}

bool RedoEdit(EditorSession &state, Toolkit &toolkit)
{
    return move(state, toolkit, Direction::Forward);
}

bool RevertRow(EditorSession &state, Toolkit &toolkit)
{
    const int row = state.CurrentRow;
    if (row < 1)
        return false;
    const int steps = state.History.index();
    {
        // What was typed into the pane goes into the same step, so Undo brings it back.
        RecordedEdit edit(state, StepName::RevertRow());
        CommitShownRow(state, toolkit);
        SetRowTexts(state, toolkit, {{row, state.doc().PhraseTable().loadedTarget(row)}},
                    {StepName::RevertRow()});
    }
    if (state.History.index() == steps)
        return false;
    showResult(state, toolkit, row);
    return true;
}

QString RevertToSavedQuestion()
{
    return QStringLiteral("Revert to Saved?\n\nEvery change since the target file was last "
                          "saved is undone.");
}

bool RevertToSaved(EditorSession &state, Toolkit &toolkit)
{
    CommitShownRow(state, toolkit);
    EditHistory &history = state.History;
    const std::optional<int> clean = history.cleanIndex();
    if (history.isClean() && !state.TargetModified)
        return false;
    if (toolkit.messageBox(RevertToSavedQuestion(), MessageBox::YesNoDefaultNoQuestion) !=
        MessageBox::Yes)
        return false;
    if (!clean) {
        // The saved state has left the history: read it again.
        if (state.doc().TargetFileName().isEmpty() ||
            !QFileInfo(state.doc().TargetFileName()).isFile())
            return false;
        return LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                 state.doc().TargetFileName());
    }
    int first = -1;
    while (history.index() != *clean) {
        const bool back = history.index() > *clean;
        const EditStep &step = back ? history.undoStep() : history.redoStep();
        if (back)
            history.stepBack();
        else
            history.stepForward();
        applyStep(state, toolkit, step, back ? Direction::Back : Direction::Forward);
        const int row = step.firstRow();
        if (row >= 1 && (first < 0 || row < first))
            first = row;
    }
    showResult(state, toolkit, first);
    return true;
}
