#include "selectcell.h"

#include "toolkit.h"
#include "editingstate.h"
#include "core/editor/ownvalues.h"
#include "core/langfiles/phrasecodec.h"
#include "recordededit.h"

namespace {

// The commit; returns what the user is to be told about the keys of the row, if anything.
QString commitShownRow(EditingState &state, Toolkit &toolkit)
{
    if (state.CurrentRow < 0)
        return {};
    state.TargetModified = state.TargetModified || toolkit.targetPaneModified();
    const QString paneText = toolkit.targetPaneText();
    {
        RecordedEdit edit(state, StepName::Typing());
        SetTargetText(state, state.CurrentRow, EncodePhraseText(paneText));
        toolkit.rowChanged(state.CurrentRow);
        state.UntranslatedCount += UncountedChange(toolkit);
        state.History.setUncounted(0);
    }
    // The row may stay on show (Replace All, a translation run): from now on the pane
    // counts against what was just committed, so a second commit does not count it again.
    toolkit.setShownTargetLength(int(paneText.size()));
    toolkit.setTargetPaneModified(false);
    toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    return OwnValuesNotice(state, state.CurrentRow);
}

} // namespace

int UncountedChange(const Toolkit &toolkit)
{
    const int shown = toolkit.shownTargetLength();
    const bool empty = toolkit.targetPaneText().isEmpty();
    return shown == 0 && !empty ? -1 : shown > 0 && empty ? 1 : 0;
}

void CommitShownRow(EditingState &state, Toolkit &toolkit)
{
    const QString notice = commitShownRow(state, toolkit);
    if (!notice.isEmpty())
        toolkit.setStatusText(2, notice);
}

void WideGridEditorSelectCell(EditingState &state, Toolkit &toolkit, int row)
{
    if (!toolkit.mainWindowVisible())
        return;
    const QString notice = commitShownRow(state, toolkit);
    toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    // A notice about the row just left stays in sight until the next row change; otherwise
    // the panel tells about the keys of the row now shown (empty for most rows).
    toolkit.setStatusText(2, notice.isEmpty() ? OwnValuesContext(state, row) : notice);
    toolkit.setSourcePaneText(DecodePhraseText(state.PhraseTable.cell(0, row)));
    toolkit.setTargetPaneText(DecodePhraseText(state.PhraseTable.cell(1, row)));
    const int length = int(toolkit.targetPaneText().size());
    toolkit.setShownTargetLength(length);
    toolkit.focusTargetPane(length);
    state.CurrentRow = row;
}
