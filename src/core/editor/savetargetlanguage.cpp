/*
 * Saves the target language: settles the file name, commits the shown row, checks the file on
 * disk, writes the target and then its review record. The order matters, since the clean state and
 * the record must only follow a target that was written. A cancelled dialog or a failed write
 * returns false and leaves the modified flag set, while a failure of the record alone is shown and
 * the save still counts as done.
 */
#include "savetargetlanguage.h"
#include "core/document/targetfile.h"

#include "core/document/ownvalues.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"
#include "diskguard.h"
#include "editorsession.h"
#include "loadlanguagefiles.h"
#include "recordededit.h"
#include "reviewtracking.h"
#include "selectcell.h"
#include "toolkit.h"

#include <QFileInfo>

namespace {

QString proposedPath(const EditorSession &state, Toolkit &toolkit)
{
    if (!state.doc().TargetFileName().isEmpty())
        return state.doc().TargetFileName();
    QString name = toolkit.englishLanguageName(state.doc().TargetLangID()).left(255);
    if (name.isEmpty()) {
        // No English name in the locale data: fall back to the language's own name.
        name = state.doc().TargetLangName();
        // A slash in the name would be taken as a folder in the proposed path. If nothing is left,
        // "Untitled" steps in below.
        name.remove(QLatin1Char('/'));
    }
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return state.ProgramFolder + name + QStringLiteral(".lng");
}

// Runs the save dialog until the user picks a path (confirming an existing file) or cancels.
bool chooseFile(const EditorSession &state, Toolkit &toolkit, QString &chosen)
{
    QString path = proposedPath(state, toolkit);
    for (;;) {
        // "/a/b.lng" splits into "/a/" and "b.lng"; without a slash the index is -1, and mid(0)
        // keeps the whole name.
        const int slash = int(path.lastIndexOf(QLatin1Char('/')));
        const QString initialDir = slash < 0 ? QString() : path.left(slash + 1);
        QString fileName = path.mid(slash + 1);
        if (!toolkit.runSaveDialog(initialDir, fileName))
            return false;
        // The dialog hands its choice back through fileName. If overwriting is declined, that
        // choice is the next round's proposal.
        path = fileName;
        if (!QFileInfo::exists(path))
            break;
        if (toolkit.messageBox(QStringLiteral("Language File already exists.\n\nOverwrite?"),
                               MessageBox::YesNoDefaultNoQuestion) == MessageBox::Yes)
            break;
    }
    chosen = path;
    return true;
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // The canonical path resolves symbolic links, so two names of one file match, but Qt returns
    // it empty for a missing file; hence the absolute paths below.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The review record follows the target; its failure is told and does not fail the save.
void saveRecord(EditorSession &state, Toolkit &toolkit)
{
    try {
        SaveReviewRecord(state.doc());
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
}

} // namespace

bool SaveTargetLanguage(EditorSession &state, Toolkit &toolkit, bool saveAs)
{
    // Taken before the name can change, to tell later whether the save goes to the file that was
    // loaded.
    const QString loadedFile = state.doc().TargetFileName();
    if (state.doc().TargetFileName().isEmpty() || saveAs) {
        QString chosen;
        if (!chooseFile(state, toolkit, chosen))
            return false;
        state.doc().setTargetFileName(chosen);
    }

    // Comes before the check and the write, so that what the pane holds for the shown row is part
    // of the save.
    CommitShownRow(state, toolkit, Counting::AtNextCommit);

    try {
        switch (CheckTargetBeforeSave(state, toolkit)) {
        case SaveCheck::Cancelled:
            return false;
        // The check has already put the target on disk, so only the clean state and the record are
        // left to do.
        case SaveCheck::Written:
            state.TargetModified = false;
            state.History.setClean();
            saveRecord(state, toolkit);
            return true;
        case SaveCheck::Proceed:
            break;
        }
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return false;
    }

    BusyCursor busy(toolkit);
    toolkit.processMessages();
    // Values the load could not read protect the bytes of the file they came from; another
    // file gets every key.
    const bool keepUnreadable = SameFile(loadedFile, state.doc().TargetFileName());
    TargetWrite written;
    try {
        written = WriteTargetFile(state.doc(), state.doc().TargetFileName(), keepUnreadable);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return false;
    }
    state.TargetOnDisk = std::move(written.onDisk);
    // Done only after a successful write to another file, which received every key; before that
    // the list still protects the loaded file's values.
    if (!keepUnreadable)
        state.doc().forgetMalformedTargetKeys();
    state.TargetModified = false;
    state.History.setClean();
    saveRecord(state, toolkit);
    if (!written.headerLike.isEmpty())
        toolkit.showMessage(HeaderLikeKeysText(state.doc().TargetFileName(), written.headerLike));
    return true;
}
