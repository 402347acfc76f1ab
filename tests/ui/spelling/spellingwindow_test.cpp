#include "editorfixture.h"
#include "ui/editor/menumnemonics.h"
#include "ui/spelling/spellhighlighter.h"
#include "ui/spelling/spellingcontroller.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The stretches of the pane's first paragraph drawn with the wavy underline.
QStringList Underlined(QPlainTextEdit *pane)
{
    const QTextBlock block = pane->document()->firstBlock();
    QStringList words;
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
        QStandardPaths::setTestModeEnabled(true);
        EditorTest::SetUp();
    }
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
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    EXPECT_EQ(Underlined(window->targetPane()), QStringList{QStringLiteral("fiel")});
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("[Glossmith]\r\nSpelling=1"));

    // The next start remembers the choice.
    modals.answer(QMessageBox::No); // "Save Target Language?"
    window->close();
    window.reset();
    start();
    EXPECT_TRUE(toggle()->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return spelling()->checker() != nullptr; }));
    toggle()->trigger();
    EXPECT_EQ(spelling()->checker(), nullptr);
    type(QStringLiteral(" fiel"));
    EXPECT_TRUE(Underlined(window->targetPane()).isEmpty());
    EXPECT_TRUE(dir.read(QStringLiteral("glossmith.ini")).contains("Spelling=0"));
}

// The controller on a bare pane, with dictionaries from a chosen folder.
class SpellingPaneTest : public ::testing::Test
{
public:
    SpellingController &controller(const QStringList &dictionaryFolders, int langId)
    {
        SpellingController::Setup setup;
        setup.pane = &pane;
        setup.note = &note;
        setup.settingsFile = folder.path(QStringLiteral("glossmith.ini"));
        setup.languageId = [langId] { return langId; };
        setup.languageName = [](int) { return QStringLiteral("French"); };
        setup.folders.dictionaries = dictionaryFolders;
        setup.folders.personal = folder.root();
        m_controller = std::make_unique<SpellingController>(std::move(setup));
        m_controller->setOn(true);
        return *m_controller;
    }

    TestFolder folder;
    QPlainTextEdit pane;
    QLabel note;

private:
    std::unique_ptr<SpellingController> m_controller;
};

TEST_F(SpellingPaneTest, MissingDictionaryIsANoteInTheStatusBar)
{
    SpellingController &spelling = controller({folder.root()}, 1036);
    bool ready = false;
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
    pane.resize(400, 100);
    EXPECT_EQ(Underlined(&pane), (QStringList{"fichierr", "glosmith"}));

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

    auto menu = menuAt(15);
    ASSERT_NE(action(*menu, QStringLiteral("fichier")), nullptr);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("fichier"));
    action(*menu, QStringLiteral("fichier"))->trigger();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Ouvrir le fichier du glosmith"));

    menu = menuAt(25);
    ASSERT_NE(action(*menu, QStringLiteral("Add to Dictionary")), nullptr);
    action(*menu, QStringLiteral("Add to Dictionary"))->trigger();
    EXPECT_TRUE(Underlined(&pane).isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("fr_FR.txt")), "glosmith\n");

    // A suggestion keeps the word's accelerator.
    pane.setPlainText(QStringLiteral("Ouvrir le fi&chierr"));
    menu = menuAt(14);
    ASSERT_NE(action(*menu, QStringLiteral("fichier")), nullptr);
    action(*menu, QStringLiteral("fichier"))->trigger();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Ouvrir le fi&chier"));

    pane.setPlainText(QStringLiteral("Un motinconnu"));
    menu = menuAt(5);
    ASSERT_NE(action(*menu, QStringLiteral("Ignore All")), nullptr);
    action(*menu, QStringLiteral("Ignore All"))->trigger();
    EXPECT_TRUE(Underlined(&pane).isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("fr_FR.txt")), "glosmith\n");
}

TEST_F(SpellingPaneTest, LongParagraphIsUnderlinedFromAWorkerThread)
{
    SpellingController &spelling = controller(DefaultDictionaryFolders(), 1036);
    ASSERT_TRUE(WaitUntil([&] { return spelling.checker() != nullptr; }));
    QString text;
    while (text.size() <= SpellHighlighter::LongParagraph)
        text += QStringLiteral("Ouvrir le fichier. ");
    bool drawn = false;
    QObject::connect(spelling.highlighter(), &SpellHighlighter::paragraphChecked,
                     [&] { drawn = true; });
    pane.setPlainText(text + QStringLiteral("Fermerr"));
    EXPECT_TRUE(Underlined(&pane).isEmpty()); // not yet: the check runs elsewhere
    ASSERT_TRUE(WaitUntil([&] { return drawn; }));
    EXPECT_EQ(Underlined(&pane), QStringList{QStringLiteral("Fermerr")});
}

} // namespace
