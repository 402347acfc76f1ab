// The glossary in the main window: marks in the source pane, the terms in the Suggestions
// panel, the check in Problems, and Add Term writing glossary.tbx.
#include "editorfixture.h"

#include "core/glossary/glossaryfile.h"
#include "ui/checks/problemlistmodel.h"
#include "ui/checks/problemspanel.h"
#include "ui/memory/memorypanel.h"
#include "ui/memory/suggestionsdock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

namespace {

class GlossaryWindow : public EditorTest
{
public:
    ProblemsPanel &problems() { return *window->findChild<ProblemsPanel *>(); }
    SuggestionsDock &dock() { return *Child<MemoryPanel>(*window, "MemoryPanel")->dock(); }
    // The marked spans of the source pane's first line.
    std::vector<std::pair<int, int>> marks()
    {
        std::vector<std::pair<int, int>> spans;
        for (const QTextLayout::FormatRange &range :
             window->sourcePane()->document()->firstBlock().layout()->formats())
            spans.emplace_back(range.start, range.length);
        return spans;
    }
    int tableRow(const QString &source)
    {
        for (int row = 0; row < state().PhraseTable.rowCount(); ++row)
            if (state().PhraseTable.source(row) == source)
                return row;
        return -1;
    }
    bool flagged(int row)
    {
        const std::vector<Finding> *findings = problems().model()->findingsOf(row);
        return findings && std::any_of(findings->begin(), findings->end(), [](const Finding &f) {
                   return f.check == QStringLiteral("glossary");
               });
    }
    static void select(QPlainTextEdit *pane, int from, int to)
    {
        QTextCursor cursor(pane->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }
};

} // namespace

TEST_F(GlossaryWindow, WithoutAGlossaryNothingChangesUntilATermIsAdded)
{
    start();
    moveTo(1); // Öffnen / Open
    ASSERT_TRUE(WaitUntil([&] { return !problems().scanning(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(dock().terms().empty());
    EXPECT_EQ(problems().engine().check(QStringLiteral("glossary")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.path("glossary.tbx")));

    select(window->sourcePane(), 0, 6);
    select(window->targetPane(), 0, 4);
    Action(*window, "AddTerm1")->trigger();
    const GlossaryLoad load = LoadGlossaryFile(dir.path("glossary.tbx"));
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    EXPECT_EQ(load.glossary->concepts(),
              (std::vector<GlossaryConcept>{
                  {"c1", {{"de-DE", QStringLiteral("Öffnen")}, {"en-US", "Open"}}}}));
    // The new glossary is in use at once.
    EXPECT_EQ(marks(), (std::vector<std::pair<int, int>>{{0, 6}}));
    ASSERT_EQ(dock().terms().size(), 1u);
    EXPECT_EQ(dock().terms()[0].translations, QStringList{"Open"});
}

TEST_F(GlossaryWindow, MarksListsAndChecksTermsAndAddTermJoinsItsConcept)
{
    dir.write("glossary.tbx", R"(<martif><text><body>
<termEntry id="quit"><langSet xml:lang="de"><tig><term>Beenden</term></tig></langSet>
<langSet xml:lang="en"><tig><term>Quit</term></tig></langSet></termEntry>
<termEntry id="open"><langSet xml:lang="de"><tig><term>öffnen</term></tig></langSet>
<langSet xml:lang="en"><tig><term>open</term></tig></langSet></termEntry>
</body></text></martif>)");
    start();
    const int quit = tableRow(QStringLiteral("Beenden"));
    const int open = tableRow(QStringLiteral("\u00d6ffnen"));
    ASSERT_GE(quit, 0);
    ASSERT_TRUE(WaitUntil([&] { return flagged(quit); })); // "Exit Now" lacks "Quit"
    EXPECT_FALSE(flagged(open));

    moveTo(quit);
    EXPECT_EQ(marks(), (std::vector<std::pair<int, int>>{{0, 7}}));
    ASSERT_EQ(dock().terms().size(), 1u);
    EXPECT_EQ(dock().terms()[0].term, QStringLiteral("Beenden"));
    EXPECT_EQ(dock().terms()[0].translations, QStringList{"Quit"});
    EXPECT_TRUE(dock().view()->toPlainText().contains(QStringLiteral("Quit")));

    // "Exit" becomes a second agreed translation of the same concept: the finding goes.
    select(window->sourcePane(), 0, 7);
    select(window->targetPane(), 0, 4);
    Action(*window, "AddTerm1")->trigger();
    const GlossaryLoad load = LoadGlossaryFile(dir.path("glossary.tbx"));
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    ASSERT_EQ(load.glossary->concepts().size(), 2u);
    EXPECT_EQ(load.glossary->concepts()[0].id, QStringLiteral("quit"));
    EXPECT_EQ(load.glossary->concepts()[0].terms.back(), (GlossaryTerm{"en-US", "Exit"}));
    ASSERT_TRUE(WaitUntil([&] { return !flagged(quit); }));
    EXPECT_EQ(dock().terms()[0].translations, (QStringList{"Quit", "Exit"}));
}
