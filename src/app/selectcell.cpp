#include "selectcell.h"

#include "app/toolkit.h"
#include "langfiles/editingstate.h"
#include "langfiles/ownvalues.h"
#include "langfiles/phrasecodec.h"
#include "undo/recordededit.h"
#include "undo/undocommands.h"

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
        // An unmodified pane holds what the program put there, which the table has already;
        // reading it back is not exact for every text (a lone CR), so it is not written.
        if (toolkit.targetPaneModified())
            SetTargetText(state, state.CurrentRow, EncodePhraseText(paneText));
        toolkit.rowChanged(state.CurrentRow);
        const int shown = toolkit.shownTargetLength();
        if (shown == 0 && !paneText.isEmpty())
            --state.UntranslatedCount;
        else if (shown > 0 && paneText.isEmpty())
            ++state.UntranslatedCount;
    }
    // The row may stay on show (Replace All, a translation run): from now on the pane
    // counts against what was just committed, so a second commit does not count it again.
    toolkit.setShownTargetLength(int(paneText.size()));
    toolkit.setTargetPaneModified(false);
    toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    return OwnValuesNotice(state, state.CurrentRow);
}

} // namespace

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
