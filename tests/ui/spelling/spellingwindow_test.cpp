/*
 * Checks spelling in the target pane at two levels: through the whole editor window, with its
 * menus and remembered settings, and through a controller on a bare pane. In both, switching
 * spelling on only starts the loading of a dictionary, so the tests wait for a checker or a signal
 * before they look at the text. The result is then read back from the underlines in the pane's
 * layout, from the entries of the context menu, or from the settings and personal word files.
 * Window tests close, destroy and restart the window to see what was remembered.
 */
#include "editorfixture.h"
#include "ui/editor/menumnemonics.h"
#include "ui/spelling/spellhighlighter.h"
#include "ui/spelling/spellingcontroller.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// The stretches of the pane's first paragraph drawn with the wavy underline.
QStringList Underlined(QPlainTextEdit *pane)
{
    // Only the first paragraph is looked at, so the texts in these tests stay on one line.
    const QTextBlock block = pane->document()->firstBlock();
    QStringList words;
    // Reads the layout's additional formats, where a QSyntaxHighlighter puts its marks; the
    // character formats of the document itself do not show them.
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words.append(block.text().mid(range.start, range.length));
    return words;
}

class SpellingWindowTest : public EditorTest
{
public:
    void SetUp() override
    {
        // Must come before the base SetUp(), which may already use standard paths. Test mode sends
        // the writable ones to a separate place, away from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        EditorTest::SetUp();
    }
    // Looked up anew on each call, as is the controller below, because tests replace the window
    // halfway and a kept pointer would dangle.
    QAction *toggle() { return window->findChild<QAction *>(QStringLiteral("CheckSpelling1")); }
    SpellingController *spelling()
    {
        return window->findChild<SpellingController *>(QStringLiteral("Spelling"));
    }
};

TEST_F(SpellingWindowTest, MenuEntrySwitchesSpellingAndIsRemembered)
{
    start();
    QMenu *tools = window->menuBar()->findChild<QMenu *>(QStringLiteral("Tools1"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->actions().contains(toggle()));
    EXPECT_EQ(WithoutMnemonic(toggle()->text()), QStringLiteral("Check Spelling"));
    // Off until the user asks: the window looks as it always did.
    EXPECT_FALSE(toggle()->isChecked());
    type(QStringLiteral(" fiel"));
    EXPECT_TRUE(Underlined(window->targetPane()).isEmpty());

    toggle()->trigger();
    // The trigger only starts the loading; the checker appears later, while events are handled.
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    // The text that stood in the row before is spelled correctly, so the typed word alone is
    // marked.
    EXPECT_EQ(Underlined(window->targetPane()), QStringList{QStringLiteral("fiel")});
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("[Glossmith]\r\nSpelling=1"));

    // The next start remembers the choice.
    modals.answer(QMessageBox::No); // "Save Target Language?"
    // The typed text has changed the target, hence the question. No drops it, so the second start
    // begins with an unchanged file.
    window->close();
    window.reset();
    start();
    EXPECT_TRUE(toggle()->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    toggle()->trigger();
    // No wait is needed in this direction: switching off drops the checker at once.
    EXPECT_EQ(spelling()->checker(), nullptr);
    type(QStringLiteral(" fiel"));
    EXPECT_TRUE(Underlined(window->targetPane()).isEmpty());
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("Spelling=0"));
}

// English takes en_US by its language; a choice for the target file wins, is remembered for
// that file only, and the next start uses it.
TEST_F(SpellingWindowTest, DictionaryChosenForTheTargetFileIsRemembered)
{
    start();
    toggle()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    EXPECT_EQ(spelling()->checker()->dictionary().name, QStringLiteral("en_US"));

    QMenu *menu = window->findChild<QMenu *>(QStringLiteral("SpellingDictionary1"));
    ASSERT_NE(menu, nullptr);
    // Sends the signal by name, as the menu is never popped up. The check marks are brought up to
    // date by it, so it has to come before they are read.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(Action(*menu, QStringLiteral("DictionaryByLanguage"))->isChecked());
    // Named by language, the code after.
    EXPECT_EQ(WithoutMnemonic(Action(*menu, QStringLiteral("Dictionary_en_GB"))->text()),
              QStringLiteral("English (United Kingdom) \u2013 en_GB"));
    Action(*menu, QStringLiteral("Dictionary_en_GB"))->trigger();
    // Between two dictionaries there may be no checker, or still the old one, so the condition
    // tests for null first and then for the name.
    ASSERT_TRUE(WaitUntil([&] {
        return spelling()->checker() && spelling()->checker()->dictionary().name == "en_GB";
    }));
    // British spelling, which en_US would mark: no underline shows that the new dictionary really
    // does the checking.
    type(QStringLiteral(" colour"));
    EXPECT_TRUE(Underlined(window->targetPane()).isEmpty());
    // The key is "Dictionary." followed by the name of the target file, which ties the choice to
    // that file.
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("Dictionary.English.lng=en_GB"));

    modals.answer(QMessageBox::No); // "Save Target Language?"
    window->close();
    window.reset();
    start();
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    EXPECT_EQ(spelling()->checker()->dictionary().name, QStringLiteral("en_GB"));
    // The earlier menu was destroyed with its window, so the pointer has to be fetched again.
    menu = window->findChild<QMenu *>(QStringLiteral("SpellingDictionary1"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(Action(*menu, QStringLiteral("Dictionary_en_GB"))->isChecked());
    Action(*menu, QStringLiteral("DictionaryByLanguage"))->trigger();
    ASSERT_TRUE(WaitUntil([&] {
        return spelling()->checker() && spelling()->checker()->dictionary().name == "en_US";
    }));
    // Going back to the choice by language removes the key altogether; en_US is not stored in its
    // place.
    EXPECT_FALSE(dir.read(QStringLiteral("glossmith.ini")).contains("Dictionary."));
}

TEST(DictionaryCaptionTest, LanguageNameThenTheCode)
{
    // The caption is the locale's language, its country in brackets if it has one, an en dash and
    // the full code. An extra part such as "frami" stays in the code but does not change the name.
    // A code whose first part is no known language gets no dash at all.
    const struct
    {
        const char *name, *caption;
    } cases[] = {{"fr_FR", "French (France) \u2013 fr_FR"},
                 {"de_DE_frami", "German (Germany) \u2013 de_DE_frami"},
                 {"fr", "French \u2013 fr"},
                 {"xx_YY", "xx_YY"}, // no locale: the bare name
                 {"hyph_de", "hyph_de"}};
    for (const auto &c : cases)
        EXPECT_EQ(DictionaryCaption(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption))
            << c.name;
}

// The controller on a bare pane, with dictionaries from a chosen folder.
class SpellingPaneTest : public ::testing::Test
{
public:
    // Builds a new controller and switches it on. The dictionary is still loading on return, so
    // callers wait before they use the checker. A second call in the same test would destroy the
    // controller that the first one returned.
    SpellingController &controller(const QStringList &dictionaryFolders, int langId)
    {
        SpellingController::Setup setup;
        setup.pane = &pane;
        setup.note = &note;
        setup.settingsFile = folder.path(QStringLiteral("glossmith.ini"));
        // The language is handed over as a function, so the controller can ask for it whenever it
        // needs it; here the answer never changes.
        setup.languageId = [langId] { return langId; };
        setup.languageName = [](int) { return QStringLiteral("French"); };
        setup.folders.dictionaries = dictionaryFolders;
        // The personal word list goes to the scratch folder, where the tests read it back as
        // fr_FR.txt.
        setup.folders.personal = folder.root();
        m_controller = std::make_unique<SpellingController>(std::move(setup));
        m_controller->setOn(true);
        return *m_controller;
    }

    TestFolder folder;
    QPlainTextEdit pane;
    QLabel note;

private:
    // Declared last so that it is destroyed first: the controller has been given pointers to the
    // pane and the note, which must outlive it.
    std::unique_ptr<SpellingController> m_controller;
};

TEST_F(SpellingPaneTest, MissingDictionaryIsANoteInTheStatusBar)
{
    // The scratch folder is given as the only dictionary folder and contains none, so the search
    // for French comes up empty.
    SpellingController &spelling = controller({folder.root()}, 1036);
    bool ready = false;
    // Connected after the controller was switched on, which works because the signal comes later,
    // from the event loop. It is sent without a dictionary too, so the test waits for it and not
    // for a checker.
    QObject::connect(&spelling, &SpellingController::languageReady, [&] { ready = true; });
    ASSERT_TRUE(WaitUntil([&] { return ready; }));
    EXPECT_EQ(spelling.checker(), nullptr);
    EXPECT_EQ(note.text(), QStringLiteral("No spelling dictionary for French"));
    EXPECT_FALSE(note.isHidden());
    spelling.setOn(false);
    EXPECT_TRUE(note.isHidden());
}

TEST_F(SpellingPaneTest, ContextMenuSuggestsAddsAndIgnores)
{
    SpellingController &spelling = controller(DefaultDictionaryFolders(), 1036);
    ASSERT_TRUE(WaitUntil([&] { return spelling.checker() != nullptr; }));
    pane.setPlainText(QStringLiteral("Ouvrir le fichierr du glosmith"));
    // Gives the hidden pane a fixed size, so that text positions can be turned into points for the
    // context menu.
    pane.resize(400, 100);
    EXPECT_EQ(Underlined(&pane), (QStringList{"fichierr", "glosmith"}));

    // Turns a text position into a point in the pane and asks for the menu there. The caller owns
    // the menu, so the unique_ptr deletes it.
    const auto menuAt = [&](int position) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position);
        return std::unique_ptr<QMenu>(spelling.contextMenu(pane.cursorRect(cursor).center()));
    };
    const auto action = [](QMenu &menu, const QString &text) -> QAction * {
        for (QAction *a : menu.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    // A correct word gets only the standard entries.
    EXPECT_EQ(action(*menuAt(2), QStringLiteral("Add to Dictionary")), nullptr);

    // "fichierr" takes up positions 10 to 17, so 15 lies inside it.
    auto menu = menuAt(15);
    ASSERT_NE(action(*menu, QStringLiteral("fichier")), nullptr);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("fichier"));
    action(*menu, QStringLiteral("fichier"))->trigger();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Ouvrir le fichier du glosmith"));

    // The correction made the text one character shorter: "glosmith" now starts at 21, and 25 is
    // inside it.
    menu = menuAt(25);
    ASSERT_NE(action(*menu, QStringLiteral("Add to Dictionary")), nullptr);
    action(*menu, QStringLiteral("Add to Dictionary"))->trigger();
    // Adding a word clears its underline straight away, without any new typing.
    EXPECT_TRUE(Underlined(&pane).isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("fr_FR.txt")), "glosmith\n");

    // A suggestion keeps the word's accelerator.
    pane.setPlainText(QStringLiteral("Ouvrir le fi&chierr"));
    // With the accelerator sign at 12, position 14 is in the second half of the word. Both halves
    // must count as one misspelled word, and the sign must survive the replacement.
    menu = menuAt(14);
    ASSERT_NE(action(*menu, QStringLiteral("fichier")), nullptr);
    action(*menu, QStringLiteral("fichier"))->trigger();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Ouvrir le fi&chier"));

    pane.setPlainText(QStringLiteral("Un motinconnu"));
    menu = menuAt(5);
    ASSERT_NE(action(*menu, QStringLiteral("Ignore All")), nullptr);
    action(*menu, QStringLiteral("Ignore All"))->trigger();
    EXPECT_TRUE(Underlined(&pane).isEmpty());
    // Ignore All clears the underline like adding does, but writes nothing: the file still has
    // only the word added before.
    EXPECT_EQ(folder.read(QStringLiteral("fr_FR.txt")), "glosmith\n");
}

// Without a mouse: the menu key or Shift+F10 opens the menu of the word at the text cursor,
// and a correct word gets the standard entries only; neither key types into the pane. On X11
// the menu key comes as the pane's own context menu request (keyboard reason) before the key.
// The first entry is highlighted, so Enter takes the first suggestion.
TEST_F(SpellingPaneTest, MenuKeyAndShiftF10OpenTheMenuAtTheCursor)
{
    HighlightFirstEntries();
    SpellingController &spelling = controller(DefaultDictionaryFolders(), 1036);
    ASSERT_TRUE(WaitUntil([&] { return spelling.checker() != nullptr; }));
    const QString text = QStringLiteral("Ouvrir le fichierr");
    pane.resize(400, 100);
    pane.show();
    const struct
    {
        Qt::Key key; // Qt::Key_unknown: a keyboard context menu request
        Qt::KeyboardModifiers modifiers;
        int cursor;
        bool suggests;
    } cases[] = {{Qt::Key_Menu, Qt::NoModifier, 15, true},
                 {Qt::Key_F10, Qt::ShiftModifier, 18, true}, // just after the word
                 {Qt::Key_unknown, Qt::NoModifier, 15, true},
                 {Qt::Key_Menu, Qt::NoModifier, 3, false}};
    for (const auto &c : cases) {
        // The case before may have corrected the text. Setting it again also moves the cursor to
        // the start, so the cursor is placed afterwards.
        pane.setPlainText(text);
        QTextCursor cursor = pane.textCursor();
        cursor.setPosition(c.cursor);
        pane.setTextCursor(cursor);
        QStringList shown;
        QString highlighted;
        QTimer poll;
        // The menu blocks the key or request that opened it, so this timer, running in the menu's
        // own event loop, has to read the entries and close it. It looks for an open popup every
        // 10 ms.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                // Stopped before Enter is sent, so that one menu is handled once.
                poll.stop();
                for (QAction *a : menu->actions())
                    shown << a->text();
                if (menu->activeAction())
                    highlighted = menu->activeAction()->text();
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        poll.start(10);
        // The unknown key marks the case that sends the request directly, with the cursor's place
        // both in pane and in screen coordinates.
        if (c.key == Qt::Key_unknown) {
            const QPoint at = pane.cursorRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, pane.mapToGlobal(at));
            QApplication::sendEvent(&pane, &request);
        } else {
            QTest::keyClick(&pane, c.key, c.modifiers);
        }
        EXPECT_FALSE(shown.isEmpty()) << c.cursor;
        // value(0) gives an empty string if no menu was seen, where indexing an empty list would
        // abort the run.
        EXPECT_EQ(shown.value(0) == QStringLiteral("fichier"), c.suggests) << c.cursor;
        EXPECT_EQ(shown.contains(QStringLiteral("Add to Dictionary")), c.suggests) << c.cursor;
        EXPECT_FALSE(highlighted.isEmpty()) << c.cursor;
        if (c.suggests) {
            EXPECT_EQ(highlighted, QStringLiteral("fichier")) << c.cursor;
        }
        // Enter took the highlighted entry: the suggestion, or a correct word's first one on
        // (Select All, as Undo, Cut and Copy are off).
        EXPECT_EQ(pane.toPlainText(), c.suggests ? QStringLiteral("Ouvrir le fichier") : text)
            << c.cursor;
    }
}

TEST_F(SpellingPaneTest, LongParagraphIsUnderlinedFromAWorkerThread)
{
    SpellingController &spelling = controller(DefaultDictionaryFolders(), 1036);
    ASSERT_TRUE(WaitUntil([&] { return spelling.checker() != nullptr; }));
    QString text;
    // Stops at the first length above the limit, so the paragraph counts as long even before the
    // wrong word is added.
    while (text.size() <= SpellHighlighter::LongParagraph)
        text += QStringLiteral("Ouvrir le fichier. ");
    bool drawn = false;
    // Connected before the text is set, so the signal cannot be missed.
    QObject::connect(spelling.highlighter(), &SpellHighlighter::paragraphChecked,
                     [&] { drawn = true; });
    pane.setPlainText(text + QStringLiteral("Fermerr"));
    EXPECT_TRUE(Underlined(&pane).isEmpty()); // not yet: the check runs elsewhere
    ASSERT_TRUE(WaitUntil([&] { return drawn; }));
    // The one wrong word stands at the very end, so its underline also shows that offsets hold
    // over the whole paragraph.
    EXPECT_EQ(Underlined(&pane), QStringList{QStringLiteral("Fermerr")});
}

} // namespace
