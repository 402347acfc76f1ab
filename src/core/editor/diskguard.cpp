#include "diskguard.h"

#include "toolkit.h"
#include "core/langfiles/keymerge.h"
#include "editingstate.h"
#include "core/langfiles/inifile.h"
#include "savetargetlanguage.h"
#include "core/langfiles/utf8.h"
#include "rowtexts.h"

#include <QHash>

#include <algorithm>

namespace {

bool Watched(const EditingState &state)
{
    return !state.TargetOnDisk.path.isEmpty() && state.TargetOnDisk.path == state.TargetFileName;
}

// The bytes this editor would write over the file as it was read.
QByteArray OursOnBase(const EditingState &state)
{
    TIniFile32 store(state.TargetFileName, state.TargetOnDisk.bytes);
    TIniFile32::WriteBatch batch(store); // never committed: nothing reaches the disk
    WriteTargetKeys(state, store);
    return store.Content();
}

// Writes ours over the remembered base (the file was deleted, the base is what it held).
void WriteOursOnBase(const EditingState &state)
{
    TIniFile32 store(state.TargetFileName, state.TargetOnDisk.bytes);
    TIniFile32::WriteBatch batch(store);
    WriteTargetKeys(state, store);
    batch.commit();
}

// Brings the keys whose result is theirs into the table and the [General] values.
void TakeTheirs(EditingState &state, Toolkit &toolkit, const std::vector<KeyChange> &changes)
{
    QHash<QByteArray, int> keyRow;
    keyRow.reserve(qsizetype(state.PhraseKeyIndex.size()));
    for (const PhraseKey &entry : state.PhraseKeyIndex) {
        const QByteArray id = entry.section.toLower() + '\n' + entry.key;
        if (!keyRow.contains(id))
            keyRow.insert(id, entry.phrase + 1);
    }
    std::vector<RowText> rows;
    for (const KeyChange &change : changes) {
        if (!change.resultIsTheirs())
            continue;
        if (change.section.compare("General", Qt::CaseInsensitive) == 0) {
            if (change.key == "LangName")
                state.TargetLangName = DecodeUtf8(change.theirs);
            else if (change.key == "LangID")
                state.TargetLangID = change.theirs.trimmed().toInt();
            continue;
        }
        const int row = keyRow.value(change.section.toLower() + '\n' + change.key, -1);
        if (row > 0 && IsWellFormedUtf8(change.theirs))
            rows.push_back({row, DecodeUtf8(change.theirs)});
    }
    ApplyRowTexts(state, toolkit, rows);
}

bool AnyOurs(const std::vector<KeyChange> &changes)
{
    for (const KeyChange &change : changes)
        if (!change.resultIsTheirs())
            return true;
    return false;
}

} // namespace

SaveCheck CheckTargetBeforeSave(EditingState &state, Toolkit &toolkit)
{
    if (!state.ReadOnlyTarget.isEmpty() && state.ReadOnlyTarget == state.TargetFileName) {
        toolkit.showError(QStringLiteral("The file \"%1\" is open read-only: another Glossmith "
                                         "is editing it.\n\nSave it under another name.")
                              .arg(state.TargetFileName));
        return SaveCheck::Cancelled;
    }
    if (!Watched(state))
        return SaveCheck::Proceed;
    DiskSnapshot &base = state.TargetOnDisk;
    DiskSnapshot now;
    switch (CompareWithDisk(base, now)) {
    case DiskState::Unchanged:
        if (base.exists)
            return SaveCheck::Proceed;
        // Deleted and already told: recreate it with what it held.
        WriteOursOnBase(state);
        RememberTargetOnDisk(state);
        return SaveCheck::Written;
    case DiskState::Deleted:
        if (!toolkit.askRecreateDeleted(state.TargetFileName))
            return SaveCheck::Cancelled;
        WriteOursOnBase(state);
        RememberTargetOnDisk(state);
        return SaveCheck::Written;
    case DiskState::Changed:
        break;
    }
    std::vector<KeyChange> changes;
    {
        BusyCursor busy(toolkit); // a second or more at 200,000 keys
        changes = CompareKeys(base.bytes, now.bytes, OursOnBase(state));
    }
    if (changes.empty() || std::none_of(changes.begin(), changes.end(), [](const KeyChange &c) {
            return c.kind != KeyChange::OursOnly;
        })) {
        // Nothing of theirs to lose in any key: write over the file as it is now.
        base = now;
        return SaveCheck::Proceed;
    }
    switch (toolkit.askDiskChanges(state.TargetFileName, changes)) {
    case DiskAnswer::Cancel:
        return SaveCheck::Cancelled;
    case DiskAnswer::Overwrite:
        base = now;
        return SaveCheck::Proceed;
    case DiskAnswer::Merge:
        break;
    }
    TIniFile32 store(state.TargetFileName, now.bytes);
    TIniFile32::WriteBatch batch(store);
    ApplyMerge(store, changes);
    batch.commit();
    TakeTheirs(state, toolkit, changes);
    RememberTargetOnDisk(state);
    return SaveCheck::Written;
}

void CheckTargetOnFocus(EditingState &state, Toolkit &toolkit)
{
    if (!Watched(state))
        return;
    DiskSnapshot &base = state.TargetOnDisk;
    DiskSnapshot now;
    switch (CompareWithDisk(base, now)) {
    case DiskState::Unchanged:
        return;
    case DiskState::Deleted:
        base.exists = false; // told once; the save recreates it from what it held
        state.TargetModified = true;
        toolkit.showMessage(QStringLiteral("The file \"%1\" has been deleted from the disk by "
                                           "another program.\n\nSaving writes it again.")
                                .arg(state.TargetFileName));
        return;
    case DiskState::Changed:
        break;
    }
    if (!base.dismissedHash.isEmpty() && base.dismissedHash == now.hash)
        return;
    std::vector<KeyChange> changes;
    {
        BusyCursor busy(toolkit);
        changes = CompareKeys(base.bytes, now.bytes, OursOnBase(state));
    }
    if (std::none_of(changes.begin(), changes.end(),
                     [](const KeyChange &c) { return c.kind != KeyChange::OursOnly; })) {
        base = now; // only lines outside the keys changed; our edits stay unsaved edits
        return;
    }
    switch (toolkit.askDiskChanges(state.TargetFileName, changes)) {
    case DiskAnswer::Cancel:
        base.dismissedHash = now.hash;
        return;
    case DiskAnswer::Overwrite:
        base = now;
        state.TargetModified = true;
        return;
    case DiskAnswer::Merge:
        break;
    }
    const bool modified = state.TargetModified;
    TakeTheirs(state, toolkit, changes);
    // Their values are on disk already; only ours remain to be saved.
    state.TargetModified = modified || AnyOurs(changes);
    base = now;
}

void RememberTargetOnDisk(EditingState &state)
{
    state.TargetOnDisk = DiskSnapshot::Take(state.TargetFileName);
}

DiskAnswer Toolkit::askDiskChanges(const QString &, std::vector<KeyChange> &)
{
    return DiskAnswer::Overwrite;
}
