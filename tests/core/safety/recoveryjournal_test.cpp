// Unsaved edits survive an editor killed with SIGKILL: the journal written before the kill is
// offered on the next start and its replay saves the same bytes as an editor never killed.
#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/editor/savetargetlanguage.h"
#include "core/editor/diskguard.h"
#include "core/safety/recoveryjournal.h"
#include "core/safety/recoveryoffer.h"

#include <QDir>
#include <QFile>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray Source = CrLfLines({"[General]", "Tellora=2.0", "LangID=1033", "", "[Menu]",
                                     "Open=Open", "Save=Save", "Quit=Quit", "Again=Open"});
const QByteArray Target =
    CrLfLines({"[General]", "Glossmith=1.3", "Tellora=2.0", "LangName=Deutsch", "LangID=1031", "",
               "[Menu]", "Open=Öffnen", "Save=", "Quit=Beenden"});

// One editor over a pair in `dir`, its journals in dir/journals.
struct Editor
{
    const TestFolder &dir;
    EditingState state;
    FakeToolkit toolkit{state};
    RecoveryJournal journal{dir.path("journals")};

    explicit Editor(const TestFolder &folder) : dir(folder)
    {
        state.ProgramFolder = dir.root();
        state.SourceFileName = dir.path("English.lng");
        state.TargetFileName = dir.path("Deutsch.lng");
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.SourceFileName, state.TargetFileName));
    }
    void edit(int row, const char *text)
    {
        toolkit.setGridRow(row);
        toolkit.type(QString::fromUtf8(text));
        toolkit.setGridRow(row == 1 ? 2 : 1);
    }
    void edits()
    {
        edit(1, "Aufmachen");
        edit(2, "Sichern");
        edit(1, "Öffnen …");
    }
};

struct Pair
{
    TestFolder dir;
    Pair()
    {
        dir.write("English.lng", Source);
        dir.write("Deutsch.lng", Target);
    }
};

// Runs the edits in a forked editor, which syncs its journal and is then killed.
void EditAndKill(const TestFolder &dir)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Editor editor(dir);
        OfferRecovery(editor.state, editor.toolkit, editor.journal);
        editor.edits();
        editor.journal.sync(editor.state);
        const char ready = 'r';
        if (write(fds[1], &ready, 1) != 1)
            _exit(3);
        for (;;)
            pause(); // the parent kills the editor here, before any save or close
    }
    close(fds[1]);
    char ready = 0;
    EXPECT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

QStringList Journals(const TestFolder &dir)
{
    return QDir(dir.path("journals")).entryList(QDir::Files);
}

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
        EXPECT_EQ(restarted.state.PhraseTable.target(1), "Öffnen");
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
        editor.journal.sync(editor.state);
        // Another program saves; on regaining focus the user keeps ours (the default answer
        // without a window), and the journal starts again over the new file.
        pair.dir.write("Deutsch.lng", Target + "; saved elsewhere\r\n");
        CheckTargetOnFocus(editor.state, editor.toolkit);
        editor.journal.rebase(editor.state);
    } // gone without saving

    Editor restarted(pair.dir);
    restarted.toolkit.answers = {MessageBox::Yes};
    EXPECT_EQ(OfferRecovery(restarted.state, restarted.toolkit, restarted.journal), 1);
    EXPECT_EQ(restarted.state.PhraseTable.target(2), "Sichern");
}

TEST(RecoveryJournal, ACutLastLineIsIgnoredAndDamageIsNamed)
{
    Pair pair;
    EditAndKill(pair.dir);
    const QString file =
        RecoveryJournal::PathFor(pair.dir.path("Deutsch.lng"), pair.dir.path("journals"));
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

} // namespace
