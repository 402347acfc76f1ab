/*
 * Checks the TDoneForm box by itself and as the last step of an update run. WhenModal has to be
 * set up before the box opens, because exec() returns only once the box is closed. The last test
 * hands exec() to UpdateAllLanguageFiles as a callback and reads the updated file while the box is
 * still showing.
 */
#include "core/editor/editorsession.h"
#include "core/languages/updateall.h"
#include "faketoolkit.h"
#include "testfiles.h"
#include "ui/languages/doneform.h"
#include "whenmodal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(DoneForm, Layout)
{
    TDoneForm form;
    EXPECT_EQ(form.windowTitle(), "DONE!");
    EXPECT_EQ(form.size(), QSize(383, 184));
    // Equal limits mean the user cannot resize the box.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    EXPECT_EQ(form.Image1->geometry(), QRect(8, 8, 145, 121));
    const QImage picture = form.Image1->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(140, 118));
    ASSERT_TRUE(picture.hasAlphaChannel());
    // Two opposite corners must be fully transparent and a point on the drawing opaque, so a
    // picture that lost its alpha values fails.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(139, 117)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(64, 64)), 255); // the front face
    EXPECT_EQ(form.Image1->alignment(), Qt::AlignCenter);

    EXPECT_EQ(form.Label1->geometry(), QRect(168, 32, 206, 75));
    EXPECT_EQ(form.Label1->text(), "DONE!");
    EXPECT_EQ(form.Label1->font().family(), "Arial");
    EXPECT_EQ(form.Label1->font().pixelSize(), 64);
    EXPECT_TRUE(form.Label1->font().bold());

    EXPECT_EQ(form.Button1->geometry(), QRect(160, 152, 75, 25));
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_TRUE(form.Button1->isDefault());
}

// Enter, Esc, a click on OK and the close box all end the box with result 1.
TEST(DoneForm, EveryWayOutConfirms)
{
    TDoneForm form;
    // The click needs the form itself to reach its button; the other ways act on the widget they
    // are given.
    const std::function<void(QWidget *)> ways[] = {
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); },
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [&](QWidget *) { QTest::mouseClick(form.Button1, Qt::LeftButton); },
        [](QWidget *w) { w->close(); },
    };
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        WhenModal when(ways[i]);
        // A plain QDialog returns 0 after Esc or the close box, so the form has to turn these into
        // 1. The same form is run four times and must open again after each way out.
        EXPECT_EQ(form.exec(), 1);
        EXPECT_TRUE(when.seen);
    }
}

// The run ends with the real box, shown modally over the updated files.
TEST(DoneForm, ClosesTheUpdateRun)
{
    TestFolder dir;
    // Only the German file has the Tellora line, so finding it in the English one shows that the
    // run carried it over.
    const QByteArray german =
        CrLfLines({"[General]", "Tellora=3.5", "LangID=1031", "[Menu]", "Open=Oeffnen"});
    dir.write("German.lng", german);
    dir.write("English.lng", CrLfLines({"[General]", "LangID=1033", "[Menu]", "Open=Open"}));
    EditorSession state;
    state.ProgramFolder = dir.root();
    FakeToolkit toolkit(state);
    TDoneForm form;

    QString shownTitle;
    QByteArray englishWhenShown;
    WhenModal when([&](QWidget *modal) {
        shownTitle = modal->windowTitle();
        // Read inside the callback, because after the run it could no longer be told whether the
        // file was written before the box appeared.
        englishWhenShown = dir.read("English.lng");
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_TRUE(UpdateAllLanguageFiles(state, toolkit, [&] { form.exec(); }));
    EXPECT_TRUE(when.seen);
    EXPECT_EQ(shownTitle, "DONE!");
    EXPECT_TRUE(englishWhenShown.contains("Tellora=3.5\r\n"));
    EXPECT_EQ(dir.read("German.lng"), german);
}
