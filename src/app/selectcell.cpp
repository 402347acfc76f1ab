#include "selectcell.h"

#include "app/toolkit.h"
#include "langfiles/editingstate.h"
#include "langfiles/phrasecodec.h"

void CommitShownRow(EditingState &state, Toolkit &toolkit)
{
    if (state.CurrentRow < 0)
        return;
    state.TargetModified = state.TargetModified || toolkit.targetPaneModified();
    const QString paneText = toolkit.targetPaneText();
    state.PhraseTable.setTarget(state.CurrentRow, EncodePhraseText(paneText));
    toolkit.rowChanged(state.CurrentRow);
    const int shown = toolkit.shownTargetLength();
    if (shown == 0 && !paneText.isEmpty())
        --state.UntranslatedCount;
    else if (shown > 0 && paneText.isEmpty())
        ++state.UntranslatedCount;
    // The row may stay on show (Replace All, a translation run): from now on the pane
    // counts against what was just committed, so a second commit does not count it again.
    toolkit.setShownTargetLength(int(paneText.size()));
    toolkit.setTargetPaneModified(false);
    toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
}

void WideGridEditorSelectCell(EditingState &state, Toolkit &toolkit, int row)
{
    if (!toolkit.mainWindowVisible())
        return;
    CommitShownRow(state, toolkit);
    toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    toolkit.setStatusText(2, QString());
    toolkit.setSourcePaneText(DecodePhraseText(state.PhraseTable.cell(0, row)));
    toolkit.setTargetPaneText(DecodePhraseText(state.PhraseTable.cell(1, row)));
    const int length = int(toolkit.targetPaneText().size());
    toolkit.setShownTargetLength(length);
    toolkit.focusTargetPane(length);
    state.CurrentRow = row;
}
