// A pair, an editor over it with its journal, and an editor killed with SIGKILL.
#pragma once

#include "faketoolkit.h"
#include "testfiles.h"

#include "core/editor/editorsession.h"
#include "core/editor/loadlanguagefiles.h"
#include "core/safety/recoveryjournal.h"
#include "core/safety/recoveryoffer.h"

#include <QDir>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

inline const QByteArray Source = CrLfLines({"[General]", "Tellora=2.0", "LangID=1033", "", "[Menu]",
                                            "Open=Open", "Save=Save", "Quit=Quit", "Again=Open"});
inline const QByteArray Target =
    CrLfLines({"[General]", "Glossmith=1.3", "Tellora=2.0", "LangName=Deutsch", "LangID=1031", "",
               "[Menu]", "Open=Öffnen", "Save=", "Quit=Beenden"});

// One editor over a pair in `dir`, its journals in dir/journals.
struct Editor
{
    const TestFolder &dir;
    EditorSession state;
    FakeToolkit toolkit{state};
    RecoveryJournal journal{dir.path("journals")};

    explicit Editor(const TestFolder &folder) : dir(folder)
    {
        state.ProgramFolder = dir.root();
        state.doc().setFileNames(dir.path("English.lng"), dir.path("Deutsch.lng"));
        EXPECT_TRUE(LoadLanguageFiles(state, toolkit, state.doc().SourceFileName(),
                                      state.doc().TargetFileName()));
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

// Runs `work` in a forked editor (after the offer of a journal), which is then killed.
// By default: three edits, synced.
inline void EditAndKill(
    const TestFolder &dir, const std::function<void(Editor &)> &work = [](Editor &editor) {
        editor.edits();
        editor.journal.sync(editor.state, editor.toolkit);
    })
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Editor editor(dir);
        OfferRecovery(editor.state, editor.toolkit, editor.journal);
        work(editor);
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

inline QStringList Journals(const TestFolder &dir)
{
    return QDir(dir.path("journals")).entryList(QDir::Files);
}
