// The journal looks only at the rows set since its last sync: a change made by any command
// that sets rows must reach it all the same, or a crash loses it.
#include "journalfixture.h"

#include "core/memory/memoryfill.h"
#include "core/search/searchrows.h"
#include "core/undo/undocommands.h"

namespace {

std::vector<QString> TableRows(const EditorSession &state)
{
    std::vector<QString> rows;
    for (int row = 1; row < state.doc().PhraseTable().rowCount(); ++row)
        rows.push_back(state.doc().PhraseTable().target(row));
    return rows;
}

TEST(JournalPaths, EveryWayOfSettingRowsReachesTheJournal)
{
    struct Case
    {
        const char *name;
        std::function<void(Editor &)> change; // after a first edit has been journaled
    };
    const std::vector<Case> cases = {
        {"typing and a row change", [](Editor &e) { e.edit(2, "Sichern"); }},
        {"Replace All",
         [](Editor &e) { EXPECT_EQ(ReplaceAllTargets(e.state, e.toolkit, "en", "EN", true), 2); }},
        {"fill from memory",
         [](Editor &e) {
             EXPECT_EQ(ApplyMemoryFills(e.state, e.toolkit, {{2, "Sichern"}}), 1);
         }},
        // Undo and Redo show the first row of the step; the others change unseen.
        {"undo",
         [](Editor &e) {
             ReplaceAllTargets(e.state, e.toolkit, "en", "EN", true);
             e.journal.sync(e.state, e.toolkit);
             ASSERT_TRUE(UndoEdit(e.state, e.toolkit));
         }},
        {"redo",
         [](Editor &e) {
             ReplaceAllTargets(e.state, e.toolkit, "en", "EN", true);
             ASSERT_TRUE(UndoEdit(e.state, e.toolkit));
             e.journal.sync(e.state, e.toolkit);
             ASSERT_TRUE(RedoEdit(e.state, e.toolkit));
         }},
        {"typing journaled uncommitted, then set back before the row change",
         [](Editor &e) {
             e.toolkit.setGridRow(2);
             e.toolkit.type("Sichern");
             e.journal.sync(e.state, e.toolkit);
             e.toolkit.type("");
             e.toolkit.setGridRow(3);
         }},
    };
    for (const Case &c : cases) {
        const auto work = [&c](Editor &editor) {
            editor.edit(1, "Aufmachen");
            editor.journal.sync(editor.state, editor.toolkit);
            c.change(editor);
            editor.journal.sync(editor.state, editor.toolkit);
        };
        Pair unkilled;
        Editor reference(unkilled.dir);
        work(reference);

        Pair killed;
        EditAndKill(killed.dir, work);
        Editor restarted(killed.dir);
        restarted.toolkit.answers = {MessageBox::Yes};
        OfferRecovery(restarted.state, restarted.toolkit, restarted.journal);
        EXPECT_EQ(TableRows(restarted.state), TableRows(reference.state)) << c.name;
    }
}

} // namespace
