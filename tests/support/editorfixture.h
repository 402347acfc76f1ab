#pragma once

#include "core/editor/editorsession.h"
#include "modaldriver.h"
#include "testfiles.h"
#include "ui/shell/editorwindow.h"
#include "windowchild.h"

#include <gtest/gtest.h>

#include <memory>

// A program folder with a German source, an English target, the help document and a settings
// file naming the pair; and the main window started on it. Tests reach the window's controls
// through the shell (grid(), targetPane()) or by object name (Child, Action).
//
// The pair's rows: 1 Öffnen/Open, 2 Speichern/(empty), 3 Beenden/Exit\rNow,
// 4 Zeile eins\nZeile zwei/(empty), 5 a\~b/x\~y. Two rows untranslated.
class EditorTest : public ::testing::Test
{
public:
    static QByteArray GermanFile();
    static QByteArray EnglishFile();

    void SetUp() override;
    void TearDown() override;

    QString programFile() const { return dir.path(QStringLiteral("glossmith")); }
    // Creates and shows the window and waits until its first showing has run.
    void start();

    EditorSession &state() { return window->state(); }
    Toolkit &toolkit() { return window->toolkit(); }
    // Types into the target pane as a user would (keys, so the pane's modified flag is set).
    void type(const QString &text);
    void eraseTarget();
    void moveTo(int row);
    void keyRelease(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    TestFolder dir;
    ModalDriver modals;
    std::unique_ptr<EditorWindow> window;
};
