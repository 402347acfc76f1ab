#pragma once

#include <QByteArrayView>
#include <QString>

// The one whole-file write of the program: every file that is replaced as a whole (language
// files, settings, word lists) goes through here, so a crash, a kill or a full disk leaves
// either the old or the new content, never a mix.
struct AtomicWrite
{
    // Empty when the file was written; else "Cannot create file "…". <reason>" or
    // "Cannot write file "…". <reason>", naming the file as the caller shows it.
    QString error;
    // The system's reason alone, for callers that word the message themselves.
    QString reason;

    bool ok() const { return error.isEmpty(); }
};

// Writes `content` to a temporary beside `path` (unbuffered, then synced) and renames it over
// `path`. An existing file keeps its permission bits and, where the process may give it away,
// its owner and group; through a link the file it points to is replaced and the link stays.
// A temporary a killed write left behind for the same file is removed first. On failure the
// temporary is gone and `path` is untouched.
AtomicWrite WriteFileAtomically(const QString &path, QByteArrayView content,
                                const QString &shownName);
