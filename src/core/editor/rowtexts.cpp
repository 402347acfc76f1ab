#include "rowtexts.h"

#include "core/langfiles/phrasecodec.h"
#include "editingstate.h"
#include "recordededit.h"
#include "selectcell.h"
#include "toolkit.h"

void CountTargetChange(EditingState &state, const QString &before, const QString &after)
{
    state.UntranslatedCount += int(after.isEmpty()) - int(before.isEmpty());
}

namespace {

// `toolkit` is null where no window shows the table.
int SetRowTextsIn(EditingState &state, Toolkit *toolkit, const std::vector<RowText> &changes,
                  const RowUpdate &update)
{
    RecordedEdit edit(state, update.what);
    int changed = 0;
    const int rows = state.PhraseTable.rowCount();
    for (const RowText &change : changes) {
        if (change.row < 1 || change.row >= rows)
            continue;
        const QString old = state.PhraseTable.target(change.row);
        if (old == change.text)
            continue;
        const bool shown = change.row == state.CurrentRow;
        if (update.fillEmptyOnly) {
            if (change.text.isEmpty() || !old.isEmpty())
                continue;
            if (shown && toolkit &&
                (toolkit->targetPaneModified() || !toolkit->targetPaneText().isEmpty()))
                continue; // the translator is writing this one
        }
        SetTargetText(state, change.row, change.text);
        if (!update.keepCounters)
            CountTargetChange(state, old, change.text);
        ++changed;
        if (!toolkit)
            continue;
        toolkit->rowChanged(change.row);
        if (shown && !toolkit->targetPaneModified()) {
            // The pane shows the row: show the new text, counted as the program's own.
            toolkit->setTargetPaneText(change.paneText.isNull() ? DecodePhraseText(change.text)
                                                                : change.paneText);
            toolkit->setShownTargetLength(int(toolkit->targetPaneText().size()));
        }
    }
    if (changed > 0) {
        state.TargetModified = true;
        if (!update.keepCounters && toolkit)
            toolkit->setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    }
    return changed;
}

} // namespace

int SetRowTexts(EditingState &state, Toolkit &toolkit, const std::vector<RowText> &changes,
                const RowUpdate &update)
{
    return SetRowTextsIn(state, &toolkit, changes, update);
}

int SetRowTexts(EditingState &state, const std::vector<RowText> &changes, const RowUpdate &update)
{
    return SetRowTextsIn(state, nullptr, changes, update);
}
