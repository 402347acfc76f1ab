#pragma once

#include "journalformat.h"

#include "core/langfiles/phrasetable.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class EditorSession;
class Toolkit;

// The recovery journal of one editor over one target file: every row change not yet saved
// is appended in whole records, with fsync, so a crash or a power cut loses at most the
// changes since the last sync (the format: journalformat.h). Each editor writes a file of
// its own, "<hash of the target's path>-<unique id>.journal" in the user's data folder, and
// holds an flock on it while it runs: a journal nobody holds was left by an editor that
// ended without saving, and only such a one is offered or set aside.
class RecoveryJournal
{
public:
    // The folder of the journals: "recovery" in the user's data folder.
    static QString DefaultFolder();
    // The journals of a target file in `folder` (any editor's), newest first.
    static QStringList JournalsFor(const QString &targetFile, const QString &folder);

    explicit RecoveryJournal(QString folder = DefaultFolder());
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    // Takes up a journal no running editor holds (it stays locked by this one until begin,
    // discard or the end of this object); false when another editor holds it or it cannot
    // be opened.
    bool claim(const QString &file);
    // Starts with a freshly loaded pair: the table as it is now is the baseline. `keep`
    // continues the claimed journal (restored changes are in it already; its first
    // `wholeBytes` are kept); otherwise a claimed journal is let go and nothing is written
    // before the first change. Throws FileError when the source cannot be read.
    void begin(const EditorSession &state, std::optional<qint64> keep = std::nullopt);
    // True when begin ran for the pair now in `state`.
    bool follows(const EditorSession &state) const;
    // Appends the rows whose text differs from what was last journaled (it looks only at the
    // rows set since, `EditorSession::UnjournaledRows`), the shown row with
    // what is typed into the pane but not yet committed, creating the file first, and syncs
    // it to the disk. With nothing unsaved (the clean state reached again by Undo or Revert)
    // the journal goes. Returns the number of rows appended. A failed write leaves the
    // journal as it was before and throws FileError.
    int sync(const EditorSession &state, const Toolkit &toolkit);
    // The target on disk changed under the editor (a merge on regaining focus): the journal
    // starts again over the file now on disk, holding the rows that still differ from it.
    // Throws FileError.
    void rebase(const EditorSession &state);
    // After a save, or a close that discards: removes the file; the table becomes the baseline.
    void discard(const EditorSession &state);

    QStringList journalsFor(const QString &targetFile) const
    {
        return JournalsFor(targetFile, m_folder);
    }
    // The journal this editor writes or took up; empty before the first change.
    const QString &fileName() const { return m_file; }
    const JournalBase &base() const { return m_base; }

private:
    void release();
    void remove();
    void create(const QByteArray &bytes);
    void append(const QByteArray &bytes);
    void rebaseline(const EditorSession &state);

    QString m_folder;
    QString m_file;
    JournalBase m_base;
    ::PhraseTable m_written; // per row, the text the journal (or the file) holds
    int m_paneRow = -1;      // the row last journaled with the pane's uncommitted text
    int m_fd = -1;           // m_file, open and locked
    qint64 m_length = 0;     // its whole records
};

// The base of the pair now loaded. Throws FileError when the source cannot be read.
JournalBase CurrentJournalBase(const EditorSession &state);

// Reads a journal; nothing when there is none. Throws FileError naming the file when it
// cannot be read or is damaged.
std::optional<JournalContents> ReadJournal(const QString &file);

// Renames a journal aside (never deletes it) and returns its new name.
QString SetJournalAside(const QString &file);
