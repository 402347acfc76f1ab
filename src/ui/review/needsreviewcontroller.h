#pragma once

#include <QObject>

class EditorShell;
class QAction;

// "Needs Review" in the main window: the toggle of the shown row's mark (Ctrl+U, as
// translation editors mark a translation that needs work), Next and Previous Needs Review
// (F6, Shift+F6), and the filter state. The marks live in the review record
// (src/core/editor/reviewmarks.h); where none is kept, the toggle says what a mark needs.
class NeedsReviewController : public QObject
{
    Q_OBJECT

public:
    NeedsReviewController(EditorShell &shell, QObject *parent);

    // Menu commands.
    void toggle();
    void next();
    void previous();

    QAction *NeedsReview1 = nullptr;
    QAction *NextNeedsReview1 = nullptr;
    QAction *PreviousNeedsReview1 = nullptr;

private:
    void go(bool forward);
    void showRowState();

    EditorShell &m_shell;
};
