#include "selectcell.h"

#include "core/document/ownvalues.h"
#include "core/langfiles/phrasecodec.h"
#include "editorsession.h"
#include "recordededit.h"
#include "toolkit.h"

namespace {

// The commit; returns what the user is to be told about the keys of the row, if anything.
QString commitShownRow(EditorSession &state, Toolkit &toolkit, Counting counting)
{
    if (state.CurrentRow < 0)
        return {};
    const bool typed = toolkit.targetPaneModified();
    const bool now = counting == Counting::Now;
    if (!now && (state.CurrentRow < 1 || !typed))
        return {};
    state.TargetModified = state.TargetModified || typed;
    const QString paneText = toolkit.targetPaneText();
    {
        RecordedEdit edit(state, StepName::Typing());
        SetTargetText(state, state.CurrentRow, EncodePhraseText(paneText));
        toolkit.rowChanged(state.CurrentRow);
        // The step records the count as it will be once the row is counted.
        if (now)
            state.doc().addToUntranslatedCount(UncountedChange(toolkit));
        state.History.setUncounted(now ? 0 : UncountedChange(toolkit));
    }
    toolkit.setTargetPaneModified(false);
    if (!now)
        return {};
    // The row may stay on show (Replace All, a translation run): from now on the pane
    // counts against what was just committed, so a second commit does not count it again.
    toolkit.setShownTargetLength(int(paneText.size()));
    toolkit.setStatusText(1, StillToTranslateText(state.doc().UntranslatedCount()));
    return state.doc().ownValuesNotice(state.CurrentRow);
}

} // namespace

int UncountedChange(const Toolkit &toolkit)
{
    const int shown = toolkit.shownTargetLength();
    const bool empty = toolkit.targetPaneText().isEmpty();
    return shown == 0 && !empty ? -1 : shown > 0 && empty ? 1 : 0;
}

void CommitShownRow(EditorSession &state, Toolkit &toolkit, Counting counting)
{
    const QString notice = commitShownRow(state, toolkit, counting);
    if (!notice.isEmpty())
        toolkit.setStatusText(2, notice);
}

void WideGridEditorSelectCell(EditorSession &state, Toolkit &toolkit, int row)
{
    if (!toolkit.mainWindowVisible())
        return;
    const QString notice = commitShownRow(state, toolkit, Counting::Now);
    toolkit.setStatusText(1, StillToTranslateText(state.doc().UntranslatedCount()));
    // A notice about the row just left stays in sight until the next row change; otherwise
    // the panel tells about the keys of the row now shown (empty for most rows).
    toolkit.setStatusText(2, notice.isEmpty() ? OwnValuesContext(state.doc(), row) : notice);
    toolkit.setSourcePaneText(DecodePhraseText(state.doc().PhraseTable().cell(0, row)));
    toolkit.setTargetPaneText(DecodePhraseText(state.doc().PhraseTable().cell(1, row)));
    const int length = int(toolkit.targetPaneText().size());
    toolkit.setShownTargetLength(length);
    toolkit.focusTargetPane(length);
    state.CurrentRow = row;
}
