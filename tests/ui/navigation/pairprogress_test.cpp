#include "editorfixture.h"

#include "core/editor/toolkit.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

namespace {

class PairProgressWindow : public EditorTest
{
protected:
    QLabel &progress() { return *Child<QLabel>(*window, "PairProgress"); }
    QString note() { return Child<QLabel>(*window, "StatusNote")->text(); }
    void save() { Action(*window, QStringLiteral("SaveTargetLanguage1"))->trigger(); }
};

} // namespace

// The status bar names the pair, the share translated and whether changes are unsaved, right
// of the window's own panels; the save's note goes with the next edit. The fixture's pair:
// five phrases, two untranslated.
TEST_F(PairProgressWindow, ShowsThePairItsShareTranslatedAndUnsavedChanges)
{
    const QString title = [&] {
        start();
        return window->windowTitle();
    }();
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 60 % translated, saved"));
    ASSERT_FALSE(progress().isHidden());
    // Right of the window's own panels and its note.
    for (const char *name : {"StatusPanel0", "StatusPanel1", "StatusPanel2", "StatusNote"}) {
        QWidget *other = Child<QWidget>(*window, name);
        QTRY_VERIFY2(other->geometry().right() < progress().geometry().left(), name);
    }
    moveTo(2);
    type(QStringLiteral("Save"));
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 60 % translated, unsaved changes"));
    moveTo(1); // the commit
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 80 % translated, unsaved changes"));

    save();
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 80 % translated, saved"));
    EXPECT_TRUE(note().startsWith(QStringLiteral("Saved English.lng"))) << note().toStdString();
    // A later edit: the note that the file is saved goes, the place says so.
    type(QStringLiteral(" it"));
    EXPECT_EQ(note(), QString());
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 80 % translated, unsaved changes"));
    // Undone to the saved text: saved again.
    moveTo(2);
    Action(*window, QStringLiteral("Undo1"))->trigger();
    QTRY_COMPARE(progress().text(),
                 QStringLiteral("German.lng \u2192 English.lng: 80 % translated, saved"));
    EXPECT_EQ(window->windowTitle(), title);
}
