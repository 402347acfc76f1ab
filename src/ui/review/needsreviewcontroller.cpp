/*
 * Lets the user mark the shown translation as unsure and step from one marked row to the next. The
 * marks belong to the document: toggle() commits pending typing, sets or clears the row's marks
 * and has the grid redrawn, while next() and previous() share the wrapping search in go().
 * showRowState() brings the menu entry back in line with the current row after selection, data,
 * history and lock signals. Phrases are taken to lie in rows 1 to rowCount() - 1; row 0 is left
 * out throughout.
 */
#include "needsreviewcontroller.h"

#include "core/editor/counted.h"
#include "core/editor/editorevents.h"
#include "core/editor/editorsession.h"
#include "core/editor/reviewmarks.h"
#include "core/editor/selectcell.h"
#include "core/editor/toolkit.h"
#include "core/navigation/phrasefilter.h"
#include "ui/editor/editorshell.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

NeedsReviewController::NeedsReviewController(EditorShell &shell, QObject *parent)
    : QObject(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("NeedsReview"));
    // The predicate asks the document each time it is called, so no copy of the marks has to be
    // kept up to date here.
    shell.addRowState(PhraseState::NeedsReview,
                      [this](int row) { return RowNeedsReview(m_shell.state().doc(), row); });

    QMenu *menu = shell.menu(QStringLiteral("Search1"));
    NeedsReview1 = menu->addAction(QStringLiteral("Needs Review"));
    NeedsReview1->setObjectName(QStringLiteral("NeedsReview1"));
    NeedsReview1->setCheckable(true);
    NeedsReview1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    NeedsReview1->setToolTip(QStringLiteral("Marks the translation of the shown row as unsure, "
                                            "in the review record, until it is edited or "
                                            "confirmed"));
    // The menu checks the entry before the command runs: the row's mark decides.
    connect(NeedsReview1, &QAction::triggered, this, &NeedsReviewController::toggle);
    NextNeedsReview1 =
        menu->addAction(QStringLiteral("Next Needs Review"), this, &NeedsReviewController::next);
    NextNeedsReview1->setObjectName(QStringLiteral("NextNeedsReview1"));
    NextNeedsReview1->setShortcut(QKeySequence(Qt::Key_F6));
    PreviousNeedsReview1 = menu->addAction(QStringLiteral("Previous Needs Review"), this,
                                           &NeedsReviewController::previous);
    PreviousNeedsReview1->setObjectName(QStringLiteral("PreviousNeedsReview1"));
    PreviousNeedsReview1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));

    connect(shell.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &NeedsReviewController::showRowState);
    connect(shell.grid()->model(), &QAbstractItemModel::dataChanged, this,
            &NeedsReviewController::showRowState);
    connect(shell.grid()->model(), &QAbstractItemModel::modelReset, this,
            &NeedsReviewController::showRowState);
    connect(&shell.events(), &EditorEvents::historyStepped, this,
            &NeedsReviewController::showRowState);
    connect(&shell.events(), &EditorEvents::tableLocked, this,
            &NeedsReviewController::showRowState);
    // None of the signals above has come yet, so the entry is set once by hand.
    showRowState();
}

void NeedsReviewController::toggle()
{
    EditorSession &state = m_shell.state();
    Toolkit &toolkit = m_shell.toolkit();
    const int row = toolkit.gridRow();
    if (row < 1 || row >= state.doc().PhraseTable().rowCount() || m_shell.tableLocked()) {
        // The click has already flipped the check mark; a toggle that is refused has to put it
        // back.
        showRowState();
        return;
    }
    // Typing in the pane is committed first: the mark is for the text as it stands.
    CommitShownRow(state, toolkit);
    PairDocument &doc = state.doc();
    QString note;
    // Asked after the commit, so the row's state as it stands now decides, and not the check mark
    // the click left behind.
    if (RowNeedsReview(doc, row)) {
        ClearReviewMarks(doc, row);
        note = QStringLiteral("The translation no longer needs review.");
    } else if (MarkRowForReview(doc, row) == 0) {
        note = QStringLiteral("An empty translation needs no mark: it is still to translate.");
    } else {
        note = QStringLiteral("Marked: the translation needs review.");
        // The mark holds for the session even without a record; the note then adds what is missing
        // for it to last.
        if (!ReviewRecordKept(doc))
            note = QStringLiteral("Marked for this session only. ") + ReviewMarkNeedsRecord(doc);
    }
    // Setting a mark writes no text to the row, so the row and the view are told of the change
    // explicitly.
    toolkit.rowChanged(row);
    m_shell.grid()->viewport()->update();
    m_shell.showStatus(note);
    showRowState();
}

void NeedsReviewController::next()
{
    go(true);
}

void NeedsReviewController::previous()
{
    go(false);
}

// Looks from the neighbouring row to the end of the table, then from the other end up to and
// including the current row. In a table of 10 rows with marks on 3 and 7 and row 7 current, the
// way forward is 8, 9, then 1, 2, 3; were 7 the only marked row, the search would come back to it.
void NeedsReviewController::go(bool forward)
{
    const PairDocument &doc = m_shell.state().doc();
    Toolkit &toolkit = m_shell.toolkit();
    const int rows = doc.PhraseTable().rowCount();
    // Without a current row the start lies just outside the phrases: 0 going forward, so row 1 is
    // looked at first, or rowCount() going back, so the last row is. The first pass then covers
    // the whole table and the second finds nothing left to do.
    const int current = toolkit.gridRow() >= 1 ? toolkit.gridRow() : (forward ? 0 : rows);
    int found = -1;
    const int step = forward ? 1 : -1;
    for (int row = current + step; row >= 1 && row < rows && found < 0; row += step)
        if (RowNeedsReview(doc, row))
            found = row;
    QString note;
    if (found < 0) {
        // Past the end the search goes round, and says so.
        for (int row = forward ? 1 : rows - 1;
             found < 0 && (forward ? row <= current : row >= current) && row >= 1 && row < rows;
             row += step)
            if (RowNeedsReview(doc, row))
                found = row;
        note = forward ? QStringLiteral("Next Needs Review went on from the first row.")
                       : QStringLiteral("Previous Needs Review went on from the last row.");
    }
    if (found < 0) {
        // The note about going on from the other end is dropped here, as there is no row to go to.
        m_shell.showStatus(QStringLiteral("No translation is marked Needs Review."));
        return;
    }
    toolkit.setGridRow(found);
    m_shell.showStatus(note);
}

void NeedsReviewController::showRowState()
{
    const EditorSession &state = m_shell.state();
    const int row = m_shell.toolkit().gridRow();
    const bool hasRow = row >= 1 && row < state.doc().PhraseTable().rowCount();
    NeedsReview1->setEnabled(hasRow && !m_shell.tableLocked());
    // setChecked() does not emit triggered(), so showing the state cannot start toggle(). Testing
    // hasRow first keeps RowNeedsReview() from being asked about a row outside the phrases.
    NeedsReview1->setChecked(hasRow && RowNeedsReview(state.doc(), row));
}
