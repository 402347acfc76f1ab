// The glossary in the main window: marks in the source pane, the terms in the Suggestions
// panel, the check in Problems, Add Term and the CSV import adding to glossary.tbx, and a
// glossary that cannot be read.
#include "editorfixture.h"

#include "core/glossary/glossaryfile.h"
#include "ui/checks/problemlistmodel.h"
#include "ui/checks/problemspanel.h"
#include "ui/memory/memorypanel.h"
#include "ui/memory/suggestionsdock.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

namespace {

// Adds lookups for the glossary's traces in the window to the editor fixture. Tests that need a
// glossary write glossary.tbx before start(), and the lookups read the live window, so they are
// called after it.
class GlossaryWindow : public EditorTest
{
public:
    ProblemsPanel &problems() { return *window->findChild<ProblemsPanel *>(); }
    SuggestionsDock &dock() { return *Child<MemoryPanel>(*window, "MemoryPanel")->dock(); }
    // The marked spans of the source pane's first line.
    std::vector<std::pair<int, int>> marks()
    {
        // Reads the extra formats laid over the text layout, not the character formats stored in
        // the document. Each pair is start and length, so {0, 6} covers the whole of "Öffnen".
        std::vector<std::pair<int, int>> spans;
        for (const QTextLayout::FormatRange &range :
             window->sourcePane()->document()->firstBlock().layout()->formats())
            spans.emplace_back(range.start, range.length);
        return spans;
    }
    int tableRow(const QString &source)
    {
        // The comparison is exact, the first matching row wins, and -1 means the source text is
        // not in the table.
        for (int row = 0; row < state().doc().PhraseTable().rowCount(); ++row)
            if (state().doc().PhraseTable().source(row) == source)
                return row;
        return -1;
    }
    bool flagged(int row)
    {
        // A row without a findings list counts as not flagged, the same as a row not yet scanned.
        // A test must therefore wait for a scan before a false result says anything.
        const std::vector<Finding> *findings = problems().model()->findingsOf(row);
        return findings && std::any_of(findings->begin(), findings->end(), [](const Finding &f) {
                   return f.check == QStringLiteral("glossary");
               });
    }
    static void select(QPlainTextEdit *pane, int from, int to)
    {
        // The cursor works on a copy, so the pane shows the selection only after setTextCursor.
        // The end is exclusive: 0 to 7 selects all of "Beenden".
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
    // The checks below expect nothing to be there, so the scan must be over and queued events
    // delivered first; otherwise they could pass merely by being early.
    ASSERT_TRUE(WaitUntil([&] { return !problems().scanning(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(dock().terms().empty());
    // Without a glossary the check is not registered at all, rather than registered and finding
    // nothing.
    EXPECT_EQ(problems().engine().check(QStringLiteral("glossary")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.path("glossary.tbx")));

    // Add Term takes its pair from the two selections, so both must be set before the action is
    // triggered.
    select(window->sourcePane(), 0, 6);
    select(window->targetPane(), 0, 4);
    Action(*window, "AddTerm1")->trigger();
    const GlossaryLoad load = LoadGlossaryFile(dir.path("glossary.tbx"));
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    // A glossary made from nothing starts with the id "c1" and tags its terms with the full
    // languages of the pair, region included.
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
    // The terms are tagged "de" and "en" although the pair is de-DE and en-US, so the test also
    // needs a language without a region to match.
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
    // Read only after the wait above, since before a scan this row would look unflagged too.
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
    // Still two concepts: the new term joined "quit" through the shared source term instead of
    // starting a third.
    ASSERT_EQ(load.glossary->concepts().size(), 2u);
    EXPECT_EQ(load.glossary->concepts()[0].id, QStringLiteral("quit"));
    // The added term is last in its concept and carries the pair's "en-US", even though its
    // neighbour is tagged "en".
    EXPECT_EQ(load.glossary->concepts()[0].terms.back(), (GlossaryTerm{"en-US", "Exit"}));
    ASSERT_TRUE(WaitUntil([&] { return !flagged(quit); }));
    EXPECT_EQ(dock().terms()[0].translations, (QStringList{"Quit", "Exit"}));
}

// A glossary nested 100,000 deep once crashed the window at every start.
TEST_F(GlossaryWindow, AGlossaryThatCannotBeReadIsToldAndTheWindowGoesOn)
{
    const QByteArray deep = QByteArray("<martif><text><body><termEntry><langSet xml:lang=\"de\">"
                                       "<tig>\n<term>") +
                            QByteArray("<a>").repeated(100000) + "x" +
                            QByteArray("</a>").repeated(100000) +
                            "</term></tig></langSet></termEntry></body></text></martif>";
    const QString path = dir.write("glossary.tbx", deep);
    start();
    QLabel *note = Child<QLabel>(*window, "StatusNote");
    // The full path is part of the expected text, so the note must tell which file failed as well
    // as where.
    ASSERT_TRUE(WaitUntil([&] {
        return note->text().contains(path + "\", line 2: elements nest more than 100 deep");
    })) << note->text().toStdString();
    EXPECT_GE(tableRow(QStringLiteral("Beenden")), 0); // the pair is loaded
    EXPECT_EQ(problems().engine().check(QStringLiteral("glossary")), nullptr);
    moveTo(tableRow(QStringLiteral("Beenden")));
    EXPECT_TRUE(dock().terms().empty());

    // Adding to it is refused, and the file stays.
    select(window->sourcePane(), 0, 7);
    select(window->targetPane(), 0, 4);
    // The refusal comes as a modal box, so its answer is queued before the action is triggered.
    modals.answer(QMessageBox::Ok);
    Action(*window, "AddTerm1")->trigger();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_TRUE(modals.seen[0].text.contains(path + "\", line 2:"))
        << modals.seen[0].text.toStdString();
    // Compares the bytes, so even a rewrite with equal content but other formatting would fail.
    EXPECT_EQ(dir.read("glossary.tbx"), deep);
}

TEST_F(GlossaryWindow, AddTermAndImportKeepWhatTheGlossaryHolds)
{
    // The title, the definition, the status note and the remark do not show up in a comparison of
    // concepts and terms, so this test compares the file's text to see that they survive.
    const QByteArray held = R"(<martif><martifHeader><fileDesc><titleStmt><title>Team</title>
</titleStmt></fileDesc></martifHeader><text><body>
<termEntry id="quit"><descrip type="definition">Ends the program</descrip>
<langSet xml:lang="de"><tig><term>Beenden</term></tig></langSet>
<langSet xml:lang="en"><tig><term>Quit</term></tig>
<tig><term>Exit</term><termNote type="administrativeStatus">deprecatedTerm-admn-sts</termNote></tig>
<note>Not "Exit"</note></langSet></termEntry>
</body></text></martif>)";
    dir.write("glossary.tbx", held);
    start();
    const int quit = tableRow(QStringLiteral("Beenden"));
    ASSERT_GE(quit, 0);
    // "Exit Now" uses the deprecated term and lacks the agreed one.
    ASSERT_TRUE(WaitUntil([&] { return flagged(quit); }));
    moveTo(quit);
    // The deprecated "Exit" is in the same concept but is not offered as a translation.
    EXPECT_EQ(dock().terms()[0].translations, QStringList{"Quit"});

    select(window->sourcePane(), 0, 7);
    select(window->targetPane(), 0, 4);
    Action(*window, "AddTerm1")->trigger(); // "Exit" is there already, though deprecated
    EXPECT_EQ(dir.read("glossary.tbx"), held);

    // The first line names the language of each column. "Speichern" is new, while "Beenden" with
    // "Quit" is already held under "de" and "en", so the first run adds one and skips one.
    const QString csv = dir.write("terms.csv", "de;en-US\nSpeichern;Save\nBeenden;Quit\n");
    // The second run imports the same file again and must skip both rows, including the one the
    // first run added.
    for (int run = 0; run < 2; ++run) {
        // Queued anew in each run, because one action answers one dialog.
        modals.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog);
            dialog->selectFile(csv);
            // The call is virtual, so QFileDialog's own accept still runs.
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, protected there
        });
        Action(*window, "ImportGlossary1")->trigger();
        EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join(' ').toStdString();
        EXPECT_EQ(Child<QLabel>(*window, "StatusNote")->text(),
                  run == 0
                      ? QStringLiteral("Glossary \"glossary.tbx\": 1 concept added, 1 skipped: "
                                       "already in the glossary.")
                      : QStringLiteral("Glossary \"glossary.tbx\": 0 concepts added, 2 "
                                       "skipped: already in the glossary."));
    }
    const QByteArray after = dir.read("glossary.tbx");
    // Splits the old file at the closing body tag. The new file must start with the first part and
    // end with the second, so only text between them can have been added.
    const qsizetype body = held.indexOf("</body>");
    EXPECT_TRUE(after.startsWith(held.left(body))) << after.toStdString();
    EXPECT_TRUE(after.endsWith(held.mid(body))) << after.toStdString();
    const GlossaryLoad load = LoadGlossaryFile(dir.path("glossary.tbx"));
    ASSERT_NE(load.glossary, nullptr) << load.error.toStdString();
    ASSERT_EQ(load.glossary->concepts().size(), 2u);
    // Imported terms keep the tags of the CSV header, so "de" stays without a region here.
    EXPECT_EQ(load.glossary->concepts()[1].terms,
              (std::vector<GlossaryTerm>{{"de", "Speichern"}, {"en-US", "Save"}}));
}
