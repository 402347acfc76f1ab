#include "recoveryoffer.h"

#include "core/editor/toolkit.h"
#include "core/editor/editingstate.h"
#include "core/langfiles/fileerror.h"
#include "recoveryjournal.h"

#include <QLocale>

namespace {

QString Aside(const QString &file, Toolkit &toolkit)
{
    try {
        return SetJournalAside(file);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
        return file;
    }
}

} // namespace

int OfferRecovery(EditingState &state, Toolkit &toolkit, RecoveryJournal &journal)
{
    int restored = 0;
    bool keep = false;
    try {
        if (!state.ReadOnlyTarget.isEmpty() && state.ReadOnlyTarget == state.TargetFileName) {
            journal.begin(state); // its journal belongs to the editor that holds it
            return 0;
        }
        const QString file =
            state.TargetFileName.isEmpty() ? QString() : journal.pathFor(state.TargetFileName);
        std::optional<JournalContents> contents;
        try {
            if (!file.isEmpty())
                contents = ReadJournal(file);
        } catch (const FileError &error) {
            toolkit.showError(
                error.message() +
                QStringLiteral("\n\nIt was kept as \"%1\".").arg(Aside(file, toolkit)));
        }
        if (contents && !contents->changes.empty()) {
            const QString time =
                QLocale::system().toString(contents->lastChange, QLocale::ShortFormat);
            if (!(contents->base == CurrentJournalBase(state))) {
                toolkit.showMessage(
                    QStringLiteral("Unsaved changes from %1 no longer fit the files on disk, "
                                   "which have changed since.\n\nThey were kept in \"%2\".")
                        .arg(time, Aside(file, toolkit)));
            } else if (toolkit.messageBox(QStringLiteral("Restore %1 unsaved changes from %2?")
                                              .arg(contents->rowCount())
                                              .arg(time),
                                          MessageBox::YesNoQuestion) == MessageBox::Yes) {
                restored = ApplyRowTexts(state, toolkit, contents->changes,
                                         QStringLiteral("Restore Unsaved Changes"));
                keep = true;
            } else {
                Aside(file, toolkit);
            }
        }
        journal.begin(state, keep);
    } catch (const FileError &error) {
        toolkit.showError(error.message());
    }
    return restored;
}
