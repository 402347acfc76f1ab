#include "savetargetlanguage.h"
#include "targetfile.h"

#include "core/editor/ownvalues.h"
#include "core/langfiles/fileerror.h"
#include "core/langfiles/phrasecodec.h"
#include "core/langfiles/utf8.h"
#include "diskguard.h"
#include "editingstate.h"
#include "loadlanguagefiles.h"
#include "recordededit.h"
#include "reviewtracking.h"
#include "selectcell.h"
#include "toolkit.h"

#include <QFileInfo>

namespace {

QString proposedPath(const EditingState &state, Toolkit &toolkit)
{
    if (!state.TargetFileName.isEmpty())
        return state.TargetFileName;
    QString name = toolkit.englishLanguageName(state.TargetLangID).left(255);
    if (name.isEmpty()) {
        // No English name in the locale data: fall back to the language's own name.
        name = state.TargetLangName;
        name.remove(QLatin1Char('/'));
    }
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return state.ProgramFolder + name + QStringLiteral(".lng");
}

// Runs the save dialog until the user picks a path (confirming an existing file) or cancels.
bool chooseFile(const EditingState &state, Toolkit &toolkit, QString &chosen)
{
    QString path = proposedPath(state, toolkit);
    for (;;) {
        const int slash = int(path.lastIndexOf(QLatin1Char('/')));
        const QString initialDir = slash < 0 ? QString() : path.left(slash + 1);
        QString fileName = path.mid(slash + 1);
        if (!toolkit.runSaveDialog(initialDir, fileName))
            return false;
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
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The review record follows the target; its failure is told and does not fail the save.
void saveRecord(EditingState &state, Toolkit &toolkit)
{
    try {
        SaveReviewRecord(state);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
}

} // namespace

bool SaveTargetLanguage(EditingState &state, Toolkit &toolkit, bool saveAs)
{
    const QString loadedFile = state.TargetFileName;
    if (state.TargetFileName.isEmpty() || saveAs) {
        QString chosen;
        if (!chooseFile(state, toolkit, chosen))
            return false;
        state.TargetFileName = chosen;
    }

    if (state.CurrentRow >= 1 && toolkit.targetPaneModified()) {
        // Counted at the row's next commit; the step records the count as it will be.
        RecordedEdit edit(state, StepName::Typing());
        state.TargetModified = true;
        SetTargetText(state, state.CurrentRow, EncodePhraseText(toolkit.targetPaneText()));
        state.History.setUncounted(UncountedChange(toolkit));
        toolkit.setTargetPaneModified(false);
        toolkit.rowChanged(state.CurrentRow);
    }

    try {
        switch (CheckTargetBeforeSave(state, toolkit)) {
        case SaveCheck::Cancelled:
            return false;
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
    const bool keepUnreadable = SameFile(loadedFile, state.TargetFileName);
    QList<PhraseKey> headerLike;
    try {
        headerLike = WriteTargetFile(state, keepUnreadable);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return false;
    }
    if (!keepUnreadable)
        state.MalformedTargetKeys.clear();
    state.TargetModified = false;
    state.History.setClean();
    saveRecord(state, toolkit);
    if (!headerLike.isEmpty())
        toolkit.showMessage(HeaderLikeKeysText(state.TargetFileName, headerLike));
    return true;
}
