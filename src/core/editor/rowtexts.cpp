#include "rowtexts.h"

#include "selectcell.h"
#include "toolkit.h"
#include "editingstate.h"
#include "core/langfiles/phrasecodec.h"
#include "recordededit.h"

int ApplyRowTexts(EditingState &state, Toolkit &toolkit, const std::vector<RowText> &changes,
                  const QString &what)
{
    RecordedEdit edit(state, what);
    int changed = 0;
    const int rows = state.PhraseTable.rowCount();
    for (const RowText &change : changes) {
        if (change.row < 1 || change.row >= rows)
            continue;
        const QString old = state.PhraseTable.target(change.row);
        if (old == change.text)
            continue;
        SetTargetText(state, change.row, change.text);
        if (old.isEmpty())
            --state.UntranslatedCount;
        else if (change.text.isEmpty())
            ++state.UntranslatedCount;
        ++changed;
        toolkit.rowChanged(change.row);
        if (change.row == state.CurrentRow && !toolkit.targetPaneModified()) {
            // The pane shows the row: show the new text, counted as the program's own.
            toolkit.setTargetPaneText(DecodePhraseText(change.text));
            toolkit.setShownTargetLength(int(toolkit.targetPaneText().size()));
        }
    }
    if (changed > 0) {
        state.TargetModified = true;
        toolkit.setStatusText(1, StillToTranslateText(state.UntranslatedCount));
    }
    return changed;
}
