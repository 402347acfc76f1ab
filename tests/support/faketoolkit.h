#pragma once

#include "core/editor/toolkit.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class EditorSession;

// A scripted stand-in for the windows. Questions take their answers from a queue (an
// unexpected question fails the test), notices are recorded, and the grid row runs the real
// select-cell step, as the main window does.
class FakeToolkit : public Toolkit
{
public:
    explicit FakeToolkit(EditorSession &state) : m_state(state) {}

    // Scripting.
    std::deque<int> answers;               // messageBox results, in order
    std::deque<QString> saveDialogAnswers; // chosen paths; an empty string cancels
    QHash<int, QString> englishNames;      // langId -> English name
    bool visible = true;

    // Recording.
    struct Question
    {
        QString text;
        int flags;
    };
    std::vector<Question> questions;
    QStringList messages;
    QStringList errors;
    struct SaveDialogCall
    {
        QString initialDir;
        QString fileName;
    };
    std::vector<SaveDialogCall> saveDialogCalls;
    int busyDepth = 0;
    int maxBusyDepth = 0;
    int processMessagesCalls = 0;
    int tableResets = 0;
    QString status[3];
    QString sourcePane, targetPane;
    bool targetModified = false;
    int targetTag = 0;
    int caret = -1;
    QString sourceCaption, targetCaption;
    QHash<MenuItem, bool> menuEnabled;
    int row = -1;
    // A load's reports: "started S T", "<stage> done/total", "ended".
    QStringList loadReports;

    // The user types into the target pane: sets its text and its modified flag.
    void type(const QString &text)
    {
        targetPane = text;
        targetModified = true;
    }

    int messageBox(const QString &text, int flags) override;
    void showMessage(const QString &text) override { messages << text; }
    void showError(const QString &text) override { errors << text; }
    void setBusy(bool busy) override;
    void processMessages() override { ++processMessagesCalls; }
    bool runSaveDialog(const QString &initialDir, QString &fileName) override;
    QString englishLanguageName(int langId) override { return englishNames.value(langId); }
    bool mainWindowVisible() const override { return visible; }
    int gridRow() const override { return row; }
    void setGridRow(int newRow) override;
    void tableReset() override;
    void rowChanged(int) override {}
    void setPaneCaptions(const QString &source, const QString &target) override
    {
        sourceCaption = source;
        targetCaption = target;
    }
    void setSourcePaneText(const QString &text) override { sourcePane = text; }
    QString targetPaneText() const override { return targetPane; }
    void setTargetPaneText(const QString &text) override
    {
        targetPane = text;
        targetModified = false;
    }
    bool targetPaneModified() const override { return targetModified; }
    void setTargetPaneModified(bool modified) override { targetModified = modified; }
    void focusTargetPane(int position) override { caret = position; }
    int shownTargetLength() const override { return targetTag; }
    void setShownTargetLength(int length) override { targetTag = length; }
    void setStatusText(int panel, const QString &text) override { status[panel] = text; }
    void setMenuItemEnabled(MenuItem item, bool enabled) override { menuEnabled[item] = enabled; }
    void loadStarted(const QString &source, const QString &target) override
    {
        loadReports << QStringLiteral("started %1 %2").arg(source, target);
    }
    void loadProgress(LoadStage stage, qint64 done, qint64 total) override
    {
        static const char *const names[] = {"reading", "merging", "showing"};
        loadReports << QStringLiteral("%1 %2/%3").arg(names[int(stage)]).arg(done).arg(total);
    }
    void loadEnded() override { loadReports << QStringLiteral("ended"); }

private:
    EditorSession &m_state;
};
