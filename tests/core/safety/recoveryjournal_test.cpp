// Unsaved edits survive an editor killed with SIGKILL: the journal written before the kill is
// offered on the next start and its replay saves the same bytes as an editor never killed.
#include "journalfixture.h"

#include "core/editor/diskguard.h"
#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/langfiles/fileerror.h"
#include "core/safety/recoveryjournal.h"
#include "core/safety/recoveryoffer.h"
#include "core/undo/undocommands.h"

#include <QDir>
#include <QFile>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(RecoveryJournal, ReplayAfterSigkillSavesWhatAnUnkilledEditorSaves)
{
    Pair unkilled;
    {
        Editor editor(unkilled.dir);
        editor.edits();
        ASSERT_TRUE(SaveTargetLanguage(editor.state, editor.toolkit, false));
    }

    Pair killed;
    EditAndKill(killed.dir);
    ASSERT_EQ(killed.dir.read("Deutsch.lng"), Target); // nothing was saved

    Editor restarted(killed.dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 2);
    ASSERT_EQ(restarted.toolkit.questions.size(), 1u);
    EXPECT_TRUE(restarted.toolkit.questions[0].text.startsWith("Restore 2 unsaved changes from "));
    EXPECT_TRUE(restarted.state.TargetModified);
    ASSERT_TRUE(SaveTargetLanguage(restarted.state, restarted.toolkit, false));
    restarted.journal.discard(restarted.state);

    EXPECT_EQ(killed.dir.read("Deutsch.lng"), unkilled.dir.read("Deutsch.lng"));
    EXPECT_TRUE(Journals(killed.dir).isEmpty());
}

TEST(RecoveryJournal, DeclinedOrOutdatedJournalIsSetAsideNotDeleted)
{
    for (const bool outdated : {false, true}) {
        Pair pair;
        EditAndKill(pair.dir);
        if (outdated) // a colleague saved the file meanwhile
            pair.dir.write("Deutsch.lng", Target + "; changed\r\n");

        Editor restarted(pair.dir);
        if (!outdated)
            restarted.toolkit.answers = {MessageBox::No};
        EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 0);
        EXPECT_EQ(restarted.toolkit.questions.size(), outdated ? 0u : 1u);
        EXPECT_EQ(restarted.toolkit.messages.size(), outdated ? 1 : 0);
        EXPECT_EQ(restarted.state.doc().PhraseTable().target(1), "Öffnen");
        const QStringList kept = Journals(pair.dir);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].contains(".journal.declined-"));

        // The next start asks nothing.
        Editor again(pair.dir);
        EXPECT_EQ(OfferRecovery(again.state, again.toolkit, again.journal), 0);
        EXPECT_TRUE(again.toolkit.questions.empty());
    }
}

TEST(RecoveryJournal, FollowsTheFileWhenTheDiskChangedUnderIt)
{
    Pair pair;
    {
        Editor editor(pair.dir);
        OfferRecovery(editor.state, editor.toolkit, editor.journal);
        editor.edit(2, "Sichern");
        editor.journal.sync(editor.state, editor.toolkit);
        // Another program saves; on regaining focus the user keeps ours (the default answer
        // without a window), and the journal starts again over the new file.
        pair.dir.write("Deutsch.lng", Target + "; saved elsewhere\r\n");
        CheckTargetOnFocus(editor.state, editor.toolkit);
        editor.journal.rebase(editor.state);
    } // gone without saving

    Editor restarted(pair.dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 1);
    EXPECT_EQ(restarted.state.doc().PhraseTable().target(2), "Sichern");
}

// After a save the journal starts over without reading the source again: it names the source
// by the bytes the load read, the ones its rows were built from, even when the file changed on
// disk since (a journal over that table must not be replayed over one built from the new file).
TEST(RecoveryJournal, AfterASaveTheBaseNamesTheSourceAsLoaded)
{
    Pair pair;
    Editor editor(pair.dir);
    editor.journal.begin(editor.state);
    pair.dir.write("English.lng", Source + "[Help]\r\nAbout=About\r\n");
    editor.edit(2, "Sichern");
    ASSERT_TRUE(SaveTargetLanguage(editor.state, editor.toolkit, false));
    editor.journal.discard(editor.state);
    EXPECT_EQ(editor.journal.base().sourceHash, DiskSnapshot::HashOf(Source));
    EXPECT_EQ(editor.journal.base().targetHash,
              DiskSnapshot::HashOf(ReadFileBytes(editor.state.doc().TargetFileName())));
}

TEST(RecoveryJournal, ACutLastLineIsIgnoredAndDamageIsNamed)
{
    Pair pair;
    EditAndKill(pair.dir);
    const QStringList files =
        RecoveryJournal::JournalsFor(pair.dir.path("Deutsch.lng"), pair.dir.path("journals"));
    ASSERT_EQ(files.size(), 1);
    const QString &file = files[0];
    QFile journal(file);
    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write("1700000000000 1 QUJD"); // a crash in the middle of a line
    journal.close();
    ASSERT_TRUE(ReadJournal(file).has_value());
    EXPECT_EQ(ReadJournal(file)->changes.size(), 2u); // one sync: each row once

    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write(" x\nnonsense\n");
    journal.close();
    try {
        ReadJournal(file);
        ADD_FAILURE() << "no error";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(file));
    }
}

TEST(RecoveryJournal, ReachingTheSavedStateAgainClearsTheJournal)
{
    for (const bool revert : {false, true}) {
        Pair pair;
        EditAndKill(pair.dir, [revert](Editor &editor) {
            editor.edit(2, "Sichern");
            editor.edit(3, "Ende");
            editor.journal.sync(editor.state, editor.toolkit);
            ASSERT_EQ(Journals(editor.dir).size(), 1);
            if (revert) {
                editor.toolkit.answers = {MessageBox::Yes};
                ASSERT_TRUE(RevertToSaved(editor.state, editor.toolkit));
            } else {
                ASSERT_TRUE(UndoEdit(editor.state, editor.toolkit));
                editor.journal.sync(editor.state, editor.toolkit); // row 3 back as loaded
                ASSERT_EQ(Journals(editor.dir).size(), 1);
                ASSERT_TRUE(UndoEdit(editor.state, editor.toolkit));
            }
            ASSERT_FALSE(editor.state.TargetModified);
            editor.journal.sync(editor.state, editor.toolkit);
        });
        EXPECT_TRUE(Journals(pair.dir).isEmpty()) << "revert " << revert;

        Editor restarted(pair.dir);
        EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 0);
        EXPECT_TRUE(restarted.toolkit.questions.empty());
        EXPECT_EQ(restarted.state.doc().PhraseTable().target(2), "");
    }
}

TEST(RecoveryJournal, TextTypedButNotCommittedSurvivesSigkill)
{
    Pair pair;
    EditAndKill(pair.dir, [](Editor &editor) {
        editor.toolkit.setGridRow(2);
        editor.toolkit.type(QStringLiteral("Sichern\r\nunter = neu"));
        EXPECT_EQ(editor.journal.sync(editor.state, editor.toolkit), 1);
        EXPECT_FALSE(editor.state.TargetModified); // nothing committed yet
    });

    Editor restarted(pair.dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 1);
    ASSERT_EQ(restarted.toolkit.questions.size(), 1u);
    EXPECT_TRUE(restarted.toolkit.questions[0].text.startsWith("Restore 1 unsaved change from "));
    EXPECT_EQ(restarted.state.doc().PhraseTable().target(2), "Sichern\\nunter \\~ neu");
}

TEST(RecoveryJournal, TwoEditorsOfOneTargetKeepApartJournals)
{
    Pair pair;
    auto first = std::make_unique<Editor>(pair.dir);
    auto second = std::make_unique<Editor>(pair.dir); // across hosts both may write
    OfferRecovery(first->state, first->toolkit, first->journal);
    OfferRecovery(second->state, second->toolkit, second->journal);
    first->edit(1, "Aufmachen");
    first->journal.sync(first->state, first->toolkit);
    second->edit(2, "Sichern");
    second->journal.sync(second->state, second->toolkit);
    EXPECT_NE(first->journal.fileName(), second->journal.fileName());
    EXPECT_EQ(Journals(pair.dir).size(), 2); // none renamed aside

    // A third editor starting now takes neither: both editors still run.
    {
        Editor third(pair.dir);
        EXPECT_EQ(OfferRecovery(third.state, third.toolkit, third.journal), 0);
        EXPECT_TRUE(third.toolkit.questions.empty());
        EXPECT_EQ(Journals(pair.dir).size(), 2);
    }

    first.reset(); // ends without saving
    Editor restarted(pair.dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 1);
    EXPECT_EQ(restarted.state.doc().PhraseTable().target(1), "Aufmachen");
    EXPECT_EQ(restarted.state.doc().PhraseTable().target(2), "");
    second->edit(3, "Ende");
    EXPECT_EQ(second->journal.sync(second->state, second->toolkit), 1); // its own file goes on
    EXPECT_EQ(Journals(pair.dir).size(), 2);
}

} // namespace
