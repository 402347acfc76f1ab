/*
 * Plays the window's part for editing code that runs without one: what that code sets as the grid
 * row, the target pane text, its modified flag and the shown length is kept in plain members and
 * read back from them. Moving to another row runs the cell selection with this same object as its
 * toolkit, so that code can call back into these methods before the move is finished. The editing
 * state is held by reference and must outlive the toolkit.
 */
#pragma once

#include "app/selectcell.h"
#include "app/toolkit.h"
#include "langfiles/editingstate.h"

#include <cstdio>

// A window-less toolkit for command-line runs: every question gets one fixed answer, notices
// and errors go to stderr, and there is no save dialog.
class BenchToolkit : public Toolkit
{
public:
    BenchToolkit(EditingState &state, int answer) : m_state(state), m_answer(answer) {}

    int messageBox(const QString &text, int) override
    {
        std::fprintf(stderr, "question: %s -> %d\n", qPrintable(text), m_answer);
        return m_answer;
    }
    void showMessage(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void showError(const QString &text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void setBusy(bool) override {}
    void processMessages() override {}
    bool runSaveDialog(const QString &, QString &) override { return false; }
    QString englishLanguageName(int) override { return {}; }
    bool mainWindowVisible() const override { return true; }
    int gridRow() const override { return m_row; }
    // During the selection gridRow() still returns the row being left, because m_row changes only
    // afterwards. Asking for the current row does nothing.
    void setGridRow(int row) override
    {
        if (row == m_row)
            return;
        WideGridEditorSelectCell(m_state, *this, row);
        m_row = row;
    }
    // Sets the row without running a selection: after a reset with phrases, setGridRow(1) returns
    // at once, while setGridRow(2) selects. An empty table gives -1.
    void tableReset() override { m_row = m_state.PhraseTable.phraseCount() > 0 ? 1 : -1; }
    void rowChanged(int) override {}
    void setPaneCaptions(const QString &, const QString &) override {}
    void setSourcePaneText(const QString &) override {}
    QString targetPaneText() const override { return m_target; }
    void setTargetPaneText(const QString &text) override
    {
        m_target = text;
        // Text set by the program counts as unmodified, so a caller that wants the flag set must
        // call setTargetPaneModified(true) afterwards.
        m_modified = false;
    }
    bool targetPaneModified() const override { return m_modified; }
    void setTargetPaneModified(bool modified) override { m_modified = modified; }
    void focusTargetPane(int) override {}
    int shownTargetLength() const override { return m_tag; }
    void setShownTargetLength(int length) override { m_tag = length; }
    void setStatusText(int, const QString &) override {}
    void setMenuItemEnabled(MenuItem, bool) override {}

private:
    EditingState &m_state;
    int m_answer;
    int m_row = -1;
    QString m_target;
    bool m_modified = false;
    int m_tag = 0;
};
