/*
 * Puts a batch of target texts into table rows, either in a running editor or on a document alone.
 * Both forms pass each change through takesText, then write, mark and count it before looking at
 * the next, so a change is judged against the table as the earlier ones left it. The editor form
 * also keeps the undo step, the grid and the shown pane in line.
 */
#include "rowtexts.h"

#include "core/langfiles/phrasecodec.h"
#include "editorsession.h"
#include "recordededit.h"
#include "reviewmarks.h"
#include "selectcell.h"
#include "toolkit.h"

namespace {

// Whether a change goes into its row under the update's rule; `typing`: the translator is
// writing in the row's pane.
bool takesText(const PhraseTable &table, const RowText &change, const RowUpdate &update,
               bool typing)
{
    if (change.row < 1 || change.row >= table.rowCount())
        return false;
    const QString &old = table.target(change.row);
    if (old == change.text)
        return false;
    // When filling, the first text for an empty row makes it non-empty, so a second one for that
    // row is refused.
    return !update.fillEmptyOnly || (!change.text.isEmpty() && old.isEmpty() && !typing);
}

} // namespace

int SetRowTexts(EditorSession &state, Toolkit &toolkit, const std::vector<RowText> &changes,
                const RowUpdate &update)
{
    RecordedEdit edit(state, update.what);
    int changed = 0;
    for (const RowText &change : changes) {
        const bool shown = change.row == state.CurrentRow;
        // Text in the pane counts as typing even when unmodified, since the table may not hold it
        // yet.
        const bool typing =
            shown && (toolkit.targetPaneModified() || !toolkit.targetPaneText().isEmpty());
        if (!takesText(state.doc().PhraseTable(), change, update, typing))
            continue;
        // Copied before the write, because the count needs both the old and the new text.
        const QString old = state.doc().PhraseTable().target(change.row);
        SetTargetText(state, change.row, change.text);
        // Follows the write, as a mark holds the hash of the translation it was set on.
        if (update.markForReview)
            MarkRowForReview(state.doc(), change.row);
        if (!update.keepCounters)
            state.doc().countTargetChange(old, change.text);
        ++changed;
        toolkit.rowChanged(change.row);
        // Tests isNull and not isEmpty, so an empty pane text given on purpose is shown as empty.
        if (shown && !toolkit.targetPaneModified()) {
            // The pane shows the row: show the new text, counted as the program's own.
            toolkit.setTargetPaneText(change.paneText.isNull() ? DecodePhraseText(change.text)
                                                               : change.paneText);
            toolkit.setShownTargetLength(int(toolkit.targetPaneText().size()));
        }
    }
    if (changed > 0) {
        state.TargetModified = true;
        if (!update.keepCounters)
            toolkit.setStatusText(1, StillToTranslateText(state.doc().UntranslatedCount()));
    }
    return changed;
}

int SetRowTexts(PairDocument &doc, const std::vector<RowText> &changes, const RowUpdate &update)
{
    int changed = 0;
    for (const RowText &change : changes) {
        if (!takesText(doc.PhraseTable(), change, update, false))
            continue;
        const QString old = doc.PhraseTable().target(change.row);
        doc.setRowTarget(change.row, change.text);
        if (update.markForReview)
            MarkRowForReview(doc, change.row);
        if (!update.keepCounters)
            doc.countTargetChange(old, change.text);
        ++changed;
    }
    return changed;
}
