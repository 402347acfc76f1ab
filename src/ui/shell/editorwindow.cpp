/*
 * Builds the main form first, because the other windows need it as parent.
 */
#include "editorwindow.h"

#include "applicationwindows.h"
#include "mainwindow.h"

std::unique_ptr<EditorWindow> CreateEditorWindow(const QString &programFile)
{
    auto window = std::make_unique<TMainForm>(programFile);
    CreateApplicationWindows(*window);
    return window;
}
