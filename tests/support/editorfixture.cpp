/*
 * Drives the real main window against a small translation project written to a temporary folder.
 * SetUp only writes the files, so a test can overwrite them before start() builds the window from
 * that folder. Input then goes through key events or the window's toolkit, and TearDown destroys
 * the window before it checks that the dialog script was used up exactly.
 */
#include "editorfixture.h"

#include "core/editor/toolkit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

QByteArray EditorTest::GermanFile()
{
    // Six keys make five rows, because Open and Again hold the same text. The two f's are written
    // as \x66 since a plain f would be read as part of the hex escape before it.
    return CrLfLines({"[General]", "Tellora=2.4", "LangID=1031", "LangName=Deutsch", "", "[Menu]",
                      "Open=\xc3\x96\x66\x66nen", "Save=Speichern", "Quit=Beenden",
                      "Again=\xc3\x96\x66\x66nen", "", "[Msg]", "Two=Zeile eins\\nZeile zwei",
                      "Eq=a\\~b"});
}

QByteArray EditorTest::EnglishFile()
{
    return CrLfLines({"[General]", "LangID=1033", "LangName=English", "", "[Menu]", "Open=Open",
                      "Quit=Exit\\rNow", "", "[Msg]", "Eq=x\\~y"});
}

void EditorTest::SetUp()
{
    dir.write(QStringLiteral("German.lng"), GermanFile());
    dir.write(QStringLiteral("English.lng"), EnglishFile());
    dir.write(QStringLiteral("Glossmith.html"),
              "<html><body><h1>Glossmith Help</h1></body></html>");
    dir.write(QStringLiteral("glossmith.ini"),
              CrLfLines({"[General]", "SourceFile=German.lng", "TargetFile=English.lng"}));
}

void EditorTest::TearDown()
{
    // The window is null when a test never called start().
    if (window)
        window->hide();
    window.reset();
    EXPECT_TRUE(modals.unexpected.isEmpty())
        << modals.unexpected.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(modals.done()) << "a scripted dialog never opened";
}

void EditorTest::start()
{
    window = CreateEditorWindow(programFile());
    window->show();
    // A failed ASSERT leaves only start(), so the calling test still runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(WaitUntil([this] { return window->formShowDone(); }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void EditorTest::type(const QString &text)
{
    QTest::keyClicks(window->targetPane(), text);
}

void EditorTest::eraseTarget()
{
    QTest::keyClick(window->targetPane(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->targetPane(), Qt::Key_Delete);
}

void EditorTest::moveTo(int row)
{
    toolkit().setGridRow(row);
}

void EditorTest::keyRelease(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Without a focused widget the release goes to the window itself.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyRelease(focus ? focus : window.get(), key, modifiers);
}
