/*
 * Decides after a load what becomes of a journal left behind, and sets the baseline for later
 * journaling. A candidate is locked first, then read, compared with the current base and counted
 * against the loaded table. The outcome travels in `keep`: set, the claimed file is continued;
 * empty, `begin` lets it go and the next change starts a new one.
 */
#include "recoveryoffer.h"

#include "core/editor/editorsession.h"
#include "core/editor/toolkit.h"
#include "core/langfiles/fileerror.h"
#include "recoveryjournal.h"

#include <QFile>
#include <QHash>
#include <QLocale>

namespace {

// When the rename fails, the old name comes back, so the caller's message still names the place
// where the journal is.
QString Aside(const QString &file, Toolkit &toolkit)
{
    try {
        return SetJournalAside(file);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return file;
    }
}

// The rows a replay would change: a later change of a row wins over an earlier one.
int RowsToRestore(const EditorSession &state, const std::vector<RowText> &changes)
{
    // Keyed by row, so each insert replaces the earlier text: with row 3 set to "a" and then "b",
    // and "b" already in the table, the count is 0 and no question is asked.
    QHash<int, QString> last;
    for (const RowText &change : changes)
        last.insert(change.row, change.text);
    int count = 0;
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        count += int(state.doc().PhraseTable().target(it.key()) != it.value());
    return count;
}

QString RestoreQuestion(int count, const QString &time)
{
    return count == 1 ? QStringLiteral("Restore 1 unsaved change from %1?").arg(time)
                      : QStringLiteral("Restore %1 unsaved changes from %2?").arg(count).arg(time);
}

} // namespace

int OfferRecovery(EditorSession &state, Toolkit &toolkit, RecoveryJournal &journal)
{
    int restored = 0;
    std::optional<qint64> keep;
    try {
        if (!state.ReadOnlyTarget.isEmpty() &&
            state.ReadOnlyTarget == state.doc().TargetFileName()) {
            journal.begin(state); // its journals belong to the editor that holds it
            return 0;
        }
        // The newest journal no running editor holds; the others wait for a later start.
        QString file;
        if (!state.doc().TargetFileName().isEmpty()) {
            for (const QString &candidate : journal.journalsFor(state.doc().TargetFileName())) {
                // The lock comes before the read, so no running editor can be appending to the
                // journal while it is parsed.
                if (journal.claim(candidate)) {
                    file = candidate;
                    break;
                }
            }
        }
        std::optional<JournalContents> contents;
        try {
            if (!file.isEmpty())
                contents = ReadJournal(file);
        } catch (const FileError &error) {
            toolkit.showError(
                error.message() +
                QStringLiteral("\n\nIt was kept as \"%1\".").arg(Aside(file, toolkit)));
        }
        if (contents && contents->changes.empty()) {
            QFile::remove(file); // nothing in it to lose
        } else if (contents) {
            const QString time =
                QLocale::system().toString(contents->lastChange, QLocale::ShortFormat);
            const int count = RowsToRestore(state, contents->changes);
            if (!(contents->base == CurrentJournalBase(state))) {
                toolkit.showMessage(
                    QStringLiteral("Unsaved changes from %1 no longer fit the files on disk, "
                                   "which have changed since.\n\nThey were kept in \"%2\".")
                        .arg(time, Aside(file, toolkit)));
            } else if (count == 0) {
                keep = contents->wholeBytes; // nothing unsaved: the next sync removes it
            } else if (toolkit.messageBox(RestoreQuestion(count, time),
                                          MessageBox::YesNoQuestion) == MessageBox::Yes) {
                // Must run before `begin`, which takes the table as its baseline: the restored
                // rows then count as journaled and are not appended again.
                restored = SetRowTexts(state, toolkit, contents->changes,
                                       {QStringLiteral("Restore Unsaved Changes")});
                keep = contents->wholeBytes;
            } else {
                // The lock follows the renamed file until `begin`, called without `keep`, closes
                // it.
                Aside(file, toolkit);
            }
        }
        journal.begin(state, keep);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
    return restored;
}
