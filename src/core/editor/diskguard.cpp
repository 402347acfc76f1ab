#include "diskguard.h"

#include "core/document/ownvalues.h"
#include "core/document/targetfile.h"
#include "core/langfiles/keymerge.h"
#include "core/langfiles/utf8.h"
#include "editorsession.h"
#include "loadlanguagefiles.h"
#include "rowtexts.h"
#include "toolkit.h"

#include <QHash>

#include <algorithm>

namespace {

bool Watched(const EditorSession &state)
{
    return !state.TargetOnDisk.path.isEmpty() &&
           state.TargetOnDisk.path == state.doc().TargetFileName();
}

// The bytes this editor would write over the file as it was read.
QByteArray OursOnBase(const EditorSession &state)
{
    return TargetBytesOnBase(state.doc(), state.doc().TargetFileName(), state.TargetOnDisk.bytes);
}

// Writes ours over the remembered base (the file was deleted, the base is what it held).
void WriteOursOnBase(EditorSession &state)
{
    state.TargetOnDisk =
        WriteTargetOnBase(state.doc(), state.doc().TargetFileName(), state.TargetOnDisk.bytes);
}

// Brings the keys whose result is theirs into the table and the [General] values. A merge
// touches only those keys: a row whose keys all end with one readable value takes it as its
// text; in a row whose keys end differently (it is shared, or their value is unreadable),
// each key that differs from the row's text keeps its value as its own.
void TakeTheirs(EditorSession &state, Toolkit &toolkit, const std::vector<KeyChange> &changes)
{
    QHash<QByteArray, int> keyPosition;
    keyPosition.reserve(qsizetype(state.doc().PhraseKeyIndex().size()));
    for (size_t i = 0; i < state.doc().PhraseKeyIndex().size(); ++i) {
        const PhraseKey &entry = state.doc().PhraseKeyIndex()[i];
        keyPosition.insert(entry.section.toLower().append('\n').append(entry.key),
                           int(i)); // first wins
    }
    QHash<int, QHash<int, QByteArray>> theirsOfRow; // row -> key position -> their value
    for (const KeyChange &change : changes) {
        if (!change.resultIsTheirs())
            continue;
        if (change.section.compare("General", Qt::CaseInsensitive) == 0) {
            if (change.key == "LangName")
                state.doc().setTargetLanguage(state.doc().TargetLangID(),
                                              DecodeUtf8(change.theirs));
            else if (change.key == "LangID")
                state.doc().setTargetLanguage(change.theirs.trimmed().toInt(),
                                              state.doc().TargetLangName());
            continue;
        }
        const int position = keyPosition.value(change.section.toLower() + '\n' + change.key, -1);
        if (position >= 0) {
            const int row = state.doc().PhraseKeyIndex().phrase(size_t(position)) + 1;
            theirsOfRow[row].insert(position, change.theirs);
        }
    }
    if (theirsOfRow.isEmpty())
        return;

    QHash<int, std::vector<int>> keysOfRow;
    for (size_t i = 0; i < state.doc().PhraseKeyIndex().size(); ++i) {
        const int row = state.doc().PhraseKeyIndex().phrase(i) + 1;
        if (theirsOfRow.contains(row))
            keysOfRow[row].push_back(int(i));
    }
    // What every key of a touched row holds after the merge, taken before any row changes.
    QHash<int, QHash<int, QByteArray>> valuesOfRow;
    std::vector<RowText> rows;
    for (auto theirs = theirsOfRow.cbegin(); theirs != theirsOfRow.cend(); ++theirs) {
        QHash<int, QByteArray> &values = valuesOfRow[theirs.key()];
        bool same = true;
        for (const int position : keysOfRow[theirs.key()]) {
            const auto their = theirs->constFind(position);
            QByteArray value =
                their != theirs->cend() ? *their : WrittenValue(state.doc(), position);
            same = same && (values.isEmpty() || value == *values.cbegin());
            values.insert(position, std::move(value));
        }
        if (same && IsWellFormedUtf8(*values.cbegin()))
            rows.push_back({theirs.key(), DecodeUtf8(*values.cbegin())});
    }
    SetRowTexts(state, toolkit, rows);
    for (auto values = valuesOfRow.cbegin(); values != valuesOfRow.cend(); ++values)
        state.doc().setOwnValuesOfRow(values.key(), keysOfRow[values.key()], *values);
}

// Said when the file on disk looks damaged rather than edited: emptied, cut short or without
// its [General] keys. Empty otherwise.
QString DamageWarning(const QString &fileName, const QByteArray &onDisk, const KeyCounts &counts)
{
    const QString advice = QStringLiteral("\n\nOverwrite, the default, writes the whole file "
                                          "as Glossmith has it.");
    if (counts.baseKeys > 0 && onDisk.trimmed().isEmpty())
        return QStringLiteral("The file \"%1\" is empty on disk now: another program may have "
                              "emptied it by mistake.")
                   .arg(fileName) +
               advice;
    if (counts.generalLost)
        return QStringLiteral("The file \"%1\" has lost its [General] section on disk: another "
                              "program may have damaged it.")
                   .arg(fileName) +
               advice;
    if (counts.baseKeys > 0 && counts.keysLost * 2 > counts.baseKeys)
        return QStringLiteral("The file \"%1\" has lost %2 of its %3 keys on disk: another "
                              "program may have cut it short.")
                   .arg(fileName)
                   .arg(counts.keysLost)
                   .arg(counts.baseKeys) +
               advice;
    return {};
}

// A save's comparison with the disk is under way.
class DiskCheckGuard
{
public:
    explicit DiskCheckGuard(EditorSession &state) : m_state(state), m_was(state.CheckingDisk)
    {
        m_state.CheckingDisk = true;
    }
    ~DiskCheckGuard() { m_state.CheckingDisk = m_was; }
    DiskCheckGuard(const DiskCheckGuard &) = delete;
    DiskCheckGuard &operator=(const DiskCheckGuard &) = delete;

private:
    EditorSession &m_state;
    bool m_was;
};

// Rounds whose work runs aside; a table that keeps changing under them gets a last round that
// keeps the window waiting, so the save ends.
constexpr int AsideRounds = 3;

void Run(bool aside, Toolkit &toolkit, const QString &what, const std::function<void()> &work)
{
    if (aside)
        RunAside(toolkit, what, work);
    else
        work();
}

bool OnlyOurs(const std::vector<KeyChange> &changes)
{
    return std::all_of(changes.begin(), changes.end(),
                       [](const KeyChange &c) { return c.kind == KeyChange::OursOnly; });
}

bool AnyOurs(const std::vector<KeyChange> &changes)
{
    for (const KeyChange &change : changes)
        if (!change.resultIsTheirs())
            return true;
    return false;
}

} // namespace

SaveCheck CheckTargetBeforeSave(EditorSession &state, Toolkit &toolkit)
{
    if (!state.ReadOnlyTarget.isEmpty() && state.ReadOnlyTarget == state.doc().TargetFileName()) {
        toolkit.showError(QStringLiteral("The file \"%1\" is open read-only: another Glossmith "
                                         "is editing it.\n\nSave it under another name.")
                              .arg(state.doc().TargetFileName()));
        return SaveCheck::Cancelled;
    }
    if (!Watched(state))
        return SaveCheck::Proceed;
    const DiskCheckGuard guard(state);
    const QString path = state.doc().TargetFileName();
    const QString name = FileNamePart(path);
    // Reading, comparing and merging run aside; the table may change meanwhile (a timer, a
    // reply), and then that round's result is dropped and the next one starts from the disk.
    for (int round = 1;; ++round) {
        const bool aside = round <= AsideRounds;
        DiskSnapshot base = state.TargetOnDisk; // the work's own copy
        DiskSnapshot now;
        DiskState disk = DiskState::Unchanged;
        // The bytes decide: a copy may keep the size and time of the file it replaces.
        Run(aside, toolkit, QStringLiteral("Reading %1").arg(name),
            [&] { disk = CompareWithDisk(base, now, true); });
        switch (disk) {
        case DiskState::Unchanged:
            if (base.exists) {
                state.TargetOnDisk.modifiedMs = base.modifiedMs; // touched: its new time
                return SaveCheck::Proceed;
            }
            // Deleted and already told: recreate it with what it held.
            WriteOursOnBase(state);
            return SaveCheck::Written;
        case DiskState::Deleted:
            if (!toolkit.askRecreateDeleted(path))
                return SaveCheck::Cancelled;
            WriteOursOnBase(state);
            return SaveCheck::Written;
        case DiskState::Changed:
            break;
        }
        if (!base.overwriteHash.isEmpty() && base.overwriteHash == now.hash) {
            // Damaged, and the user chose our whole file already.
            WriteOursOnBase(state);
            return SaveCheck::Written;
        }
        const unsigned long long before = state.UnjournaledRows.changes();
        std::vector<KeyChange> changes;
        KeyCounts counts;
        {
            BusyCursor busy(toolkit); // a second or more at 200,000 keys
            const QByteArray ours = OursOnBase(state);
            Run(aside, toolkit, QStringLiteral("Comparing %1 with the file on disk").arg(name),
                [&] { changes = CompareKeys(base.bytes, now.bytes, ours, &counts); });
        }
        if (state.UnjournaledRows.changes() != before)
            continue; // ours changed under the comparison
        const QString warning = DamageWarning(path, now.bytes, counts);
        if (warning.isEmpty() && OnlyOurs(changes)) {
            // Nothing of theirs to lose in any key: write over the file as it is now.
            state.TargetOnDisk = now;
            return SaveCheck::Proceed;
        }
        const DiskAnswer answer = toolkit.askDiskChanges(path, changes, warning);
        if (answer != DiskAnswer::Cancel && state.UnjournaledRows.changes() != before)
            continue; // the list shown is no longer ours: compare and ask again
        switch (answer) {
        case DiskAnswer::Cancel:
            return SaveCheck::Cancelled;
        case DiskAnswer::Overwrite:
            if (!warning.isEmpty()) {
                // What is on disk is no file to build on: write ours whole.
                WriteOursOnBase(state);
                return SaveCheck::Written;
            }
            state.TargetOnDisk = now;
            return SaveCheck::Proceed;
        case DiskAnswer::Merge:
            break;
        }
        DiskSnapshot merged;
        Run(aside, toolkit, QStringLiteral("Merging %1").arg(name),
            [&] { merged = WriteMergedTarget(path, now.bytes, changes); });
        const bool changedMeanwhile = state.UnjournaledRows.changes() != before;
        TakeTheirs(state, toolkit, changes);
        state.TargetOnDisk = std::move(merged);
        if (!changedMeanwhile)
            return SaveCheck::Written;
        // The merged file is the base now: the next round finds it unchanged and the save
        // writes the change made meanwhile as well.
    }
}

void CheckTargetOnFocus(EditorSession &state, Toolkit &toolkit)
{
    if (!Watched(state) || state.CheckingDisk)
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
                                .arg(state.doc().TargetFileName()));
        return;
    case DiskState::Changed:
        break;
    }
    if ((!base.dismissedHash.isEmpty() && base.dismissedHash == now.hash) ||
        (!base.overwriteHash.isEmpty() && base.overwriteHash == now.hash))
        return;
    std::vector<KeyChange> changes;
    KeyCounts counts;
    {
        BusyCursor busy(toolkit);
        changes = CompareKeys(base.bytes, now.bytes, OursOnBase(state), &counts);
    }
    const QString warning = DamageWarning(state.doc().TargetFileName(), now.bytes, counts);
    if (warning.isEmpty() && OnlyOurs(changes)) {
        base = now; // only lines outside the keys changed; our edits stay unsaved edits
        return;
    }
    switch (toolkit.askDiskChanges(state.doc().TargetFileName(), changes, warning)) {
    case DiskAnswer::Cancel:
        base.dismissedHash = now.hash;
        return;
    case DiskAnswer::Overwrite:
        if (!warning.isEmpty())
            base.overwriteHash = now.hash; // the save writes ours whole over the damage
        else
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

void RememberTargetOnDisk(EditorSession &state)
{
    state.TargetOnDisk = DiskSnapshot::Take(state.doc().TargetFileName());
}

DiskAnswer Toolkit::askDiskChanges(const QString &, std::vector<KeyChange> &, const QString &)
{
    return DiskAnswer::Overwrite;
}
