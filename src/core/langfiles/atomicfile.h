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

// Whose file a write replaces. A language file is the user's: through a link, the file the
// link leads to is replaced, wherever it lies. A file of ours (review record, glossary,
// baseline, settings, word lists, caches, journal, lock) is never written through a link that
// leads out of its folder, nor into a folder ".glossmith" that is a link leading out of the
// folder it sits in: those lie beside language files from anyone, and a planted link would
// otherwise have us write lines of their choosing into any file the user may write.
enum class WriteRule
{
    LanguageFile,
    OurFile,
};

// Empty when `path` may be written as a file of ours; else the refusal, "Cannot write file
// "…". …", naming `shownName`. The one home of the rule above: every writer of a file of
// ours asks it (WriteFileAtomically with WriteRule::OurFile does).
QString OurFileLinkProblem(const QString &path, const QString &shownName);

// Writes `content` to a temporary beside `path` (unbuffered, then synced) and renames it over
// `path`. An existing file keeps its permission bits and, where the process may give it away,
// its owner and group; through a link the file it points to is replaced and the link stays
// (for a file of ours only a link that stays in its folder; others are refused, and nothing
// is written). A temporary a killed write left behind for the same file is removed first. On
// failure the temporary is gone and `path` is untouched.
AtomicWrite WriteFileAtomically(const QString &path, QByteArrayView content,
                                const QString &shownName, WriteRule rule);
