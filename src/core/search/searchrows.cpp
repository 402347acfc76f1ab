#include "searchrows.h"

#include "core/editor/editorsession.h"
#include "core/editor/recordededit.h"
#include "core/editor/rowtexts.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/phrasecodec.h"
#include "core/undo/undocommands.h"
#include "phrasematcher.h"
#include "replaceinphrase.h"

#include <algorithm>

namespace {

// Searches start with the row after the grid's current one; a row before the first phrase
// row starts at row 1.
int FirstRowToSearch(const Toolkit &toolkit)
{
    return std::max(toolkit.gridRow(), 0) + 1;
}

// Backwards: from the row before the grid's current one down to row 1.
template <typename Matches>
bool SelectNextRow(EditorSession &state, Toolkit &toolkit, Matches matches, const QString &none,
                   int step = 1)
{
    const PhraseTable &table = state.doc().PhraseTable();
    const int first =
        step > 0 ? FirstRowToSearch(toolkit) : std::min(toolkit.gridRow(), table.rowCount()) - 1;
    for (int row = first; row >= 1 && row < table.rowCount(); row += step) {
        if (matches(table, row)) {
            toolkit.setGridRow(row);
            return true;
        }
    }
    toolkit.showMessage(none);
    return false;
}

} // namespace

bool FindNextPhrase(EditorSession &state, Toolkit &toolkit, const QString &findText, bool matchCase)
{
    const PhraseMatcher matcher(findText, matchCase);
    return SelectNextRow(
        state, toolkit,
        [&](const PhraseTable &table, int row) {
            return matcher.containedIn(table.source(row)) || matcher.containedIn(table.target(row));
        },
        NoMatchFoundText());
}

bool FindNextEmptyTarget(EditorSession &state, Toolkit &toolkit)
{
    return SelectNextRow(
        state, toolkit,
        [](const PhraseTable &table, int row) { return !table.hasTarget(row); },
        NoEmptyFieldFoundText());
}

bool FindPreviousPhrase(EditorSession &state, Toolkit &toolkit, const QString &findText,
                        bool matchCase)
{
    const PhraseMatcher matcher(findText, matchCase);
    return SelectNextRow(
        state, toolkit,
        [&](const PhraseTable &table, int row) {
            return matcher.containedIn(table.source(row)) || matcher.containedIn(table.target(row));
        },
        NoMatchFoundText(), -1);
}

bool FindPreviousEmptyTarget(EditorSession &state, Toolkit &toolkit)
{
    return SelectNextRow(
        state, toolkit,
        [](const PhraseTable &table, int row) { return !table.hasTarget(row); },
        NoEmptyFieldFoundText(), -1);
}

bool FindNextTarget(EditorSession &state, Toolkit &toolkit, const QString &findText, bool matchCase)
{
    const PhraseMatcher matcher(findText, matchCase);
    return SelectNextRow(
        state, toolkit,
        [&](const PhraseTable &table, int row) { return matcher.containedIn(table.target(row)); },
        NoMatchFoundText());
}

void ReplaceInGridRow(EditorSession &state, Toolkit &toolkit, const QString &findText,
                      const QString &replacement, bool matchCase)
{
    const int row = toolkit.gridRow();
    const PhraseTable &table = state.doc().PhraseTable();
    if (row >= 1 && row < table.rowCount()) {
        const bool shown = state.CurrentRow == row;
        if (shown)
            CommitShownRow(state, toolkit);
        if (PhraseContains(table.target(row), findText, matchCase)) {
            RecordedEdit edit(state, StepName::Replace());
            SetTargetText(state, row,
                          ReplaceInPhrase(table.target(row), findText, replacement, matchCase));
            toolkit.rowChanged(row);
            // Only the row on show owns the pane; after Replace All no row does.
            if (shown) {
                toolkit.setTargetPaneText(DecodePhraseText(table.target(row)));
                // Counted when the row is left, as a typed text is.
                state.History.setUncounted(UncountedChange(toolkit));
            }
            state.TargetModified = true;
        }
    }
    FindNextTarget(state, toolkit, findText, matchCase);
}

int ReplaceAllTargets(EditorSession &state, Toolkit &toolkit, const QString &findText,
                      const QString &replacement, bool matchCase)
{
    // An edit still in the target pane goes into the table first, so it is replaced like
    // every other text instead of being dropped with the panes below.
    CommitShownRow(state, toolkit);

    const PhraseMatcher matcher(findText, matchCase);
    const PhraseTable &table = state.doc().PhraseTable();
    std::vector<RowText> replaced;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (matcher.containedIn(table.target(row)))
            replaced.push_back({row, ReplaceInPhrase(table.target(row), matcher, replacement)});
    }
    // One step for all rows. A text left empty is not counted again: the counters and the
    // status bar stay as they were.
    const int changed =
        SetRowTexts(state, toolkit, replaced, {StepName::ReplaceAll(), false, true});
    if (changed > 0) {
        toolkit.setSourcePaneText(QString());
        toolkit.setTargetPaneText(QString());
        state.CurrentRow = -1;
    }
    toolkit.showMessage(SearchFinishedText());
    // Until the next row change.
    toolkit.setStatusText(2, PhrasesChangedText(changed));
    return changed;
}
