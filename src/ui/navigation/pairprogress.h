#pragma once

#include <QLabel>
#include <QTimer>

class EditorShell;

// Progress in sight: a permanent place of ours in the status bar, right of the window's own
// panels, that names the open pair (file names), the share of phrases translated and whether
// there are unsaved changes. It follows the document's and the editor's signals; a command's
// many row changes come together in one update once the command is done.
class PairProgress : public QLabel
{
    Q_OBJECT

public:
    PairProgress(EditorShell &shell, QWidget *parent);

    // The text for a pair: file names, percentage translated, saved or not.
    static QString progressText(const QString &sourceFile, const QString &targetFile, int phrases,
                                int untranslated, bool unsaved);

private:
    void update();

    EditorShell &m_shell;
    QTimer m_pending;
};
