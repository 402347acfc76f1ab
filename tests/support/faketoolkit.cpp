/*
 * Plays the window's part for editor code: questions and save dialogs take scripted answers, and
 * calls are recorded for the test to inspect. An answer queue that has run dry fails the test but
 * still returns a cancelling result, so the code under test can finish.
 */
#include "faketoolkit.h"

#include "core/editor/editorsession.h"
#include "core/editor/selectcell.h"

#include <gtest/gtest.h>

int FakeToolkit::messageBox(const QString &text, int flags)
{
    questions.push_back({text, flags});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return MessageBox::Cancel;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeToolkit::setBusy(bool busy)
{
    busyDepth += busy ? 1 : -1;
    maxBusyDepth = std::max(maxBusyDepth, busyDepth);
}

bool FakeToolkit::runSaveDialog(const QString &initialDir, QString &fileName)
{
    saveDialogCalls.push_back({initialDir, fileName});
    if (saveDialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return false;
    }
    const QString answer = saveDialogAnswers.front();
    saveDialogAnswers.pop_front();
    // Cancelling leaves the caller's fileName untouched.
    if (answer.isEmpty())
        return false;
    fileName = answer;
    return true;
}

void FakeToolkit::setGridRow(int newRow)
{
    if (newRow == row)
        return;
    // While this step runs, gridRow() still reports the row being left.
    WideGridEditorSelectCell(m_state, *this, newRow);
    row = newRow;
}

void FakeToolkit::tableReset()
{
    ++tableResets;
    // Sets the row directly, without the select-cell step; an empty table gives -1.
    row = m_state.doc().PhraseTable().phraseCount() > 0 ? 1 : -1;
}
