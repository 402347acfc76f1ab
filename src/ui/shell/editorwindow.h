#pragma once

#include "ui/editor/editorshell.h"

#include <QMainWindow>

#include <memory>

// The main window as main() and the tests see it: a window that is the shell its features plug
// into, and the few steps of its own start. Its controls stay its own.
class EditorWindow : public QMainWindow, public EditorShell
{
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

    // True once the first showing has run; endedAtStartup when it loaded nothing and asked
    // the program to end.
    virtual bool formShowDone() const = 0;
    virtual bool endedAtStartup() const = 0;

    // Loads a pair; a file error is shown and counts as not loaded.
    virtual bool LoadPair(const QString &sourcePath, const QString &targetPath) = 0;

signals:
    // The first showing loaded no pair: the program is to end without the closing steps.
    void startupEnded();
};

// The main window of the program file `programFile` (the program folder, the settings file
// and the help file are found beside it) with the program's other windows, not yet shown.
std::unique_ptr<EditorWindow> CreateEditorWindow(const QString &programFile);
