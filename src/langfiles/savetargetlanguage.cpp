#include "savetargetlanguage.h"

#include "app/selectcell.h"
#include "app/toolkit.h"
#include "editingstate.h"
#include "fileerror.h"
#include "inifile.h"
#include "loadlanguagefiles.h"
#include "ownvalues.h"
#include "phrasecodec.h"
#include "undo/recordededit.h"
#include "undo/undocommands.h"
#include "utf8.h"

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

// A value as it goes into the file. A NUL character would end the file for every reader
// (and make it one this editor refuses to write again), so it is dropped.
QByteArray fileValue(const QString &text)
{
    if (!text.contains(QChar(0)))
        return EncodeUtf8(text);
    QString clean = text;
    clean.remove(QChar(0));
    return EncodeUtf8(clean);
}

void writeTargetFile(const EditingState &state)
{
    TIniFile32 store(state.TargetFileName);
    TIniFile32::WriteBatch batch(store);
    store.WriteString("General", "Glossmith", state.EditorVersion);
    store.WriteString("General", "Tellora", state.HostVersion);
    // A name that could not be read (not UTF-8) stays in the file until one is given.
    if (!state.TargetLangName.isEmpty() ||
        IsWellFormedUtf8(store.ReadString("General", "LangName", {})))
        store.WriteString("General", "LangName", fileValue(state.TargetLangName));
    store.WriteInteger("General", "LangID", state.TargetLangID);
    for (size_t i = 0; i < state.PhraseKeyIndex.size(); ++i) {
        const PhraseKey &entry = state.PhraseKeyIndex[i];
        const QString &text = state.PhraseTable.target(entry.phrase + 1);
        // An untranslated key whose value we could not read keeps that value.
        if (text.isEmpty() && state.MalformedTargetKeys.contains(int(i)))
            continue;
        // A key with a translation of its own keeps it while nobody changed its row.
        if (const QByteArray *own = KeptOwnValue(state, int(i))) {
            store.WriteString(entry.section, entry.key, *own);
            continue;
        }
        store.WriteString(entry.section, entry.key, fileValue(text));
    }
    batch.commit();
}

} // namespace

bool SaveTargetLanguage(EditingState &state, Toolkit &toolkit, bool saveAs)
{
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

    BusyCursor busy(toolkit);
    toolkit.processMessages();
    try {
        writeTargetFile(state);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return false;
    }
    state.TargetModified = false;
    state.History.setClean();
    return true;
}
