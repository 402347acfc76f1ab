// The Suggestions panel, Ctrl+1..9 and the fill command through the main window.
#include "core/editor/reviewmarks.h"
#include "core/editor/toolkit.h"
#include "core/memory/referencetranslations.h"
#include "core/memory/translationmemory.h"
#include "editorfixture.h"
#include "ui/editor/menumnemonics.h"
#include "ui/memory/concordancedock.h"
#include "ui/memory/memorypanel.h"
#include "ui/memory/suggestionsdock.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Gives each test a translation memory of its own. Pairs are put in with remember() before
// start(), so the main window finds them there; panel() and shownText() need the window and work
// only after start().
class SuggestionsTest : public EditorTest
{
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        memoryPath = dir.path(QStringLiteral("memory.sqlite"));
        // The variable leads the program to this file instead of a user's own memory. It belongs
        // to the whole process, so TearDown removes it again for the tests that follow.
        qputenv("GLOSSMITH_MEMORY", memoryPath.toUtf8());
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        qunsetenv("GLOSSMITH_MEMORY");
    }
    void remember(std::vector<MemoryPair> pairs)
    {
        // The pairs go from German (1031) into English (1033). The memory object is a temporary
        // and is gone before the window starts using the file.
        TranslationMemory(memoryPath).import({1031, 1033, dir.path("Old.lng"), std::move(pairs)});
    }
    MemoryPanel &panel() { return *Child<MemoryPanel>(*window, "MemoryPanel"); }
    QString shownText() { return panel().dock()->view()->toPlainText(); }

    QString memoryPath;
};

} // namespace

TEST_F(SuggestionsTest, PanelListsReferencesThenMatchesAndCtrlDigitTypesOne)
{
    remember({{"Speichern!", "Save!", "Menu:Store"}, {"Speichern unter", "Save as", "Menu:As"}});
    // This file holds a key and a French text but no German one, so the suggestion can be found
    // only through the section and key of the current phrase.
    dir.write("French.lng", CrLfLines({"[General]", "LangID=1036", "LangName=Français", "[Menu]",
                                       "Save=Enregistrer"}));
    start();
    ASSERT_FALSE(panel().dock()->isVisible()); // hidden at first
    panel().ShowSuggestions1->trigger();
    ASSERT_TRUE(panel().dock()->isVisible());
    // The choice is written to the settings at once, not only when the window closes.
    EXPECT_TRUE(ReadFileBytes(dir.path("glossmith.ini")).contains("SuggestionsPanel=1"));

    moveTo(2); // Speichern, untranslated
    // Suggestions arrive some time after the move, so the test waits for all three: one from the
    // reference file and two from the memory.
    ASSERT_TRUE(WaitUntil([&] { return panel().dock()->count() == 3; }, 10000))
        << shownText().toStdString();
    const QString text = shownText();
    const qsizetype reference = text.indexOf(QStringLiteral("Enregistrer"));
    const qsizetype best = text.indexOf(QStringLiteral("Save!"));
    const qsizetype other = text.indexOf(QStringLiteral("Save as"));
    // Needed for the order check below: a missing text has index -1, which would pass as "before"
    // the best match.
    EXPECT_GE(reference, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Français")));
    // "Speichern!" differs from "Speichern" in one of its ten characters.
    EXPECT_TRUE(text.contains(QStringLiteral("90 %"))) << text.toStdString();
    EXPECT_LT(reference, best);
    EXPECT_LT(best, other);

    window->targetPane()->setFocus();
    // The digits follow the order in the panel: 1 is "Enregistrer", 2 is "Save!" and 3 is "Save
    // as". A digit beyond the last one does nothing.
    QTest::keyClick(window->targetPane(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save!"));
    EXPECT_TRUE(toolkit().targetPaneModified());
    QTest::keyClick(window->targetPane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->targetPane()->toPlainText(), QString());             // one step
    QTest::keyClick(window->targetPane(), Qt::Key_9, Qt::ControlModifier); // no such one
    EXPECT_EQ(window->targetPane()->toPlainText(), QString());
    // A suggestion takes the place of the whole translation; one Ctrl+Z brings it back.
    type(QStringLiteral("Save now"));
    QTest::keyClick(window->targetPane(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save as"));
    QTest::keyClick(window->targetPane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->targetPane()->toPlainText(), QStringLiteral("Save now"));

    QTest::keyClick(window->targetPane(), Qt::Key_1, Qt::ControlModifier);
    // Leaving the row is what moves the pane's text into the phrase table. Of the two untranslated
    // rows, 2 and 4, only row 4 is then left.
    moveTo(3);
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Enregistrer"));
    EXPECT_EQ(state().doc().UntranslatedCount(), 1);
}

TEST_F(SuggestionsTest, FillEmptyPhrasesTakesExactMatchesOnlyAndSaysHowMany)
{
    // One pair for each outcome: rows 2 and 4 are empty and match exactly, row 1 already has
    // "Open" and keeps it, and "Beenden!" is merely similar to a phrase. That makes the 2 in the
    // message. A line break is kept as a backslash and an n, in the memory as in the table.
    remember({{"Speichern", "Save", "Menu:Save"},
              {"Zeile eins\\nZeile zwei", "Line one\\nLine two", "Msg:Two"},
              {QString::fromUtf8("Öffnen"), "Open up", "Menu:Open"}, // the row has a text
              {"Beenden!", "Quit!", "Menu:Quit"}});                  // not exact
    start();
    // The answer is lined up before the command, since the message that reports the count is modal
    // and would otherwise wait for a user.
    modals.answer(QMessageBox::Ok);
    panel().FillEmptyFromMemory1->trigger();
    ASSERT_TRUE(WaitUntil([&] { return modals.done(); }, 10000));
    // Without this check back() would be called on an empty list.
    ASSERT_FALSE(modals.seen.empty());
    // Marked Needs Review, which without a review record lasts this session only.
    EXPECT_TRUE(modals.seen.back().text.startsWith(
        QStringLiteral("2 phrases filled from memory. They need review for this session only.")))
        << modals.seen.back().text.toStdString();
    EXPECT_TRUE(RowNeedsReview(state().doc(), 2));
    EXPECT_TRUE(RowNeedsReview(state().doc(), 4));
    EXPECT_FALSE(RowNeedsReview(state().doc(), 1));
    EXPECT_EQ(state().doc().PhraseTable().target(1), QStringLiteral("Open"));
    EXPECT_EQ(state().doc().PhraseTable().target(2), QStringLiteral("Save"));
    EXPECT_EQ(state().doc().PhraseTable().target(4), QStringLiteral("Line one\\nLine two"));
    EXPECT_EQ(state().doc().UntranslatedCount(), 0);
    EXPECT_TRUE(state().TargetModified);

    // Filled rows want a review until edited, or shown and left.
    EXPECT_FALSE(panel().filledFromMemory(1));
    EXPECT_TRUE(panel().filledFromMemory(2));
    EXPECT_TRUE(panel().filledFromMemory(4));
    moveTo(2);
    // Row 2 was shown and is now left, which counts as reviewed even without an edit. Row 4 has
    // not been visited and keeps its mark.
    moveTo(3);
    EXPECT_FALSE(panel().filledFromMemory(2));
    EXPECT_TRUE(panel().filledFromMemory(4));
    moveTo(4);
    type(QStringLiteral("!"));
    EXPECT_TRUE(panel().filledFromMemory(4)); // still in the pane
    moveTo(5);
    EXPECT_FALSE(panel().filledFromMemory(4));
}

TEST_F(SuggestionsTest, SearchMemoryListsThePhraseFromMemoryAndReferenceLanguages)
{
    remember({{"Speichern!", "Save!", "Menu:Store"},
              {"Speichern unter", "Save as", "Menu:As"},
              {"Speicherplatz", "Storage", "Menu:Room"}});
    // A later pair into French: the memory's newest first, yet after the pairs into English.
    TranslationMemory(memoryPath)
        .import({1031,
                 1036,
                 dir.path("Alt.lng"),
                 {{"Speichern unter", "Enregistrer sous", "Menu:As"}}});
    dir.write("French.lng", CrLfLines({"[General]", "LangID=1036", "LangName=Français", "[Menu]",
                                       "Save=Enregistrer"}));
    start();
    // A known width makes the share checked at the end a fixed number: a third of 1024 is 341
    // pixels.
    window->resize(1024, 768);
    // With the Problems panel at the bottom too, the search still gets a fair share of the row.
    window->findChild<QAction *>("Problems1")->trigger();
    auto *dock = panel().concordance();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isHidden()); // hidden at first
    // The reference files are read in the background. A search started before that is done could
    // miss the French row.
    ASSERT_TRUE(
        WaitUntil([&] { return !panel().references().reading() && panel().references().table(); }));

    // Seeded with the selected source text.
    moveTo(2);
    auto *source = window->findChild<QPlainTextEdit *>("WideMemoLang1");
    // The whole source text, "Speichern", becomes the search phrase, so nothing has to be typed
    // into the search panel.
    source->selectAll();
    EXPECT_EQ(WithoutMnemonic(panel().SearchMemory1->text()), QStringLiteral("Search Memory…"));
    panel().SearchMemory1->trigger();
    EXPECT_TRUE(dock->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !dock->searching(); }, 10000));
    QStringList rows;
    for (int i = 0; i < dock->results()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = dock->results()->topLevelItem(i);
        rows << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
    }
    // Pairs into the target language (English) first.
    ASSERT_EQ(rows.size(), 4);
    // Checked before the sort below, which would destroy the order under test. Which of the two
    // English rows comes first is left open.
    EXPECT_TRUE(rows[0].endsWith(" | 1033") && rows[1].endsWith(" | 1033"))
        << rows.join("\n").toStdString();
    rows.sort();
    // Whole words: "Speicherplatz" is not "Speichern".
    EXPECT_EQ(rows,
              (QStringList{"Speichern unter | Enregistrer sous | 1036",
                           "Speichern unter | Save as | 1033", "Speichern | Enregistrer | Français",
                           "Speichern! | Save! | 1033"}));
    EXPECT_TRUE(WaitUntil([&] { return dock->width() >= window->width() / 3; }))
        << dock->width() << " of " << window->width();

    // Double-clicking copies the target.
    emit dock->results()->itemDoubleClicked(dock->results()->topLevelItem(0), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dock->results()->topLevelItem(0)->text(1));
}

// A screen reader reads the suggestions as they show: the view's tables and line breaks are
// line breaks, not the document's internal characters, at every offset it may ask for.
TEST(SuggestionsDockTest, ScreenReaderGetsNoInternalCharacters)
{
    // The dock is used alone, without a main window or a memory file; the terms, the reference and
    // the match are handed to it directly.
    SuggestionsDock dock;
    dock.setTerms({{QStringLiteral("Datei"), {QStringLiteral("file")}}});
    MemoryMatch match;
    match.source = QStringLiteral("Zeile eins\\nZeile zwei");
    match.target = QStringLiteral("Line one\\nLine two");
    match.similarity = 90;
    match.file = QStringLiteral("/x/English.lng");
    match.key = QStringLiteral("Menu:Lines");
    dock.showSuggestions(QStringLiteral("Zeile eins\\nZeile drei"),
                         {{QStringLiteral("Français"), QStringLiteral("Menu:Lines"),
                           QStringLiteral("Ligne un\\nLigne deux")}},
                         {match}, false);
    dock.show();
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(dock.view());
    ASSERT_NE(reader, nullptr);
    QAccessibleTextInterface *text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = text->characterCount();
    const QString whole = text->text(0, count);
    // The reported count and the text must agree, as a reader uses offsets up to this count to ask
    // for pieces.
    ASSERT_EQ(whole.size(), count);
    // QTextDocument marks the start and end of frames, tables among them, with the first two and
    // breaks lines and paragraphs with the other two. Read out as they are, they would be noise.
    for (const QChar internal : {QChar(0xFDD0), QChar(0xFDD1), QChar(QChar::LineSeparator),
                                 QChar(QChar::ParagraphSeparator)})
        EXPECT_FALSE(whole.contains(internal)) << std::hex << int(internal.unicode());
    // Line breaks stored as a backslash and an n must come out as real ones, in the reference and
    // in the match alike.
    for (const char *shown : {"Ligne un\nLigne deux", "Line one\nLine two", "Datei", "90 %"})
        EXPECT_TRUE(whole.contains(QString::fromUtf8(shown))) << shown;
    // A piece and a line as a reader asks for them.
    const qsizetype at = whole.indexOf(QStringLiteral("Ligne deux"));
    // The end offset is exclusive: the ten characters of "Ligne deux" run from `at` to just before
    // `at` + 10.
    EXPECT_EQ(text->text(int(at), int(at) + 10), QStringLiteral("Ligne deux"));
    int start = 0;
    int end = 0;
    // Asked from the middle of the line, two characters in, the reader must still get the whole
    // line. Trimming allows for a line break at its end.
    EXPECT_EQ(text->textAtOffset(int(at) + 2, QAccessible::LineBoundary, &start, &end).trimmed(),
              QStringLiteral("Ligne deux"));
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Suggestions"));
}
