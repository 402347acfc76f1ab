#pragma once

#include "editorsession.h"
#include "selectcell.h"
#include "toolkit.h"

#include <QStringList>

#include <cstdio>

// The windows for runs without any (the command-line tool, benchmarks, fuzz targets): every
// question gets one fixed answer, notices and errors are kept (and echoed to stderr when asked),
// the save dialog answers with a set path, and the grid row runs the real select-cell step.
class HeadlessToolkit : public Toolkit
{
public:
    HeadlessToolkit(EditorSession &state, int answer) : m_state(state), m_answer(answer) {}

    QStringList messages;
    QStringList errors;
    QString savePath; // what the save dialog answers; empty cancels
    QString englishName;
    bool echo = false; // print questions, notices and errors to stderr
    int questions = 0;
    int busyDepth = 0;

    int messageBox(const QString &text, int) override
    {
        ++questions;
        if (echo)
            std::fprintf(stderr, "question: %s -> %d\n", qPrintable(text), m_answer);
        return m_answer;
    }
    void showMessage(const QString &text) override
    {
        messages << text;
        if (echo)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void showError(const QString &text) override
    {
        errors << text;
        if (echo)
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void processMessages() override {}
    bool runSaveDialog(const QString &, QString &fileName) override
    {
        fileName = savePath;
        return !savePath.isEmpty();
    }
    QString englishLanguageName(int) override { return englishName; }
    bool mainWindowVisible() const override { return true; }
    int gridRow() const override { return m_row; }
    void setGridRow(int row) override
    {
        if (row == m_row)
            return;
        WideGridEditorSelectCell(m_state, *this, row);
        m_row = row;
    }
    void tableReset() override { m_row = m_state.doc().PhraseTable().phraseCount() > 0 ? 1 : -1; }
    void rowChanged(int) override {}
    void setPaneCaptions(const QString &, const QString &) override {}
    void setSourcePaneText(const QString &) override {}
    QString targetPaneText() const override { return m_target; }
    void setTargetPaneText(const QString &text) override
    {
        m_target = text;
        m_modified = false;
    }
    bool targetPaneModified() const override { return m_modified; }
    void setTargetPaneModified(bool modified) override { m_modified = modified; }
    void focusTargetPane(int) override {}
    int shownTargetLength() const override { return m_shownLength; }
    void setShownTargetLength(int length) override { m_shownLength = length; }
    void setStatusText(int, const QString &) override {}
    void setMenuItemEnabled(MenuItem, bool) override {}

    // The user types into the target pane.
    void type(const QString &text)
    {
        m_target = text;
        m_modified = true;
    }

private:
    EditorSession &m_state;
    int m_answer;
    int m_row = -1;
    QString m_target;
    bool m_modified = false;
    int m_shownLength = 0;
};
