#pragma once

#include "memorytypes.h"

#include <QStringList>

#include <functional>
#include <vector>

class PairDocument;
class TranslationMemory;

// The loaded table's pairs, every row with a target text under its first key, a batch at a
// time: read from the table when asked for, so that a large table's pairs are never all
// copied at once. Gives an empty batch at the end, and also
// once the state holds another pair than the one it was made for.
class StatePairs
{
public:
    explicit StatePairs(const PairDocument &doc);
    MemoryBatch next(size_t maxPairs);

private:
    const PairDocument &m_doc;
    // What identifies the loaded pair: a load replaces the key index.
    const void *m_keys;
    size_t m_keyCount;
    int m_rows;
    size_t m_nextKey = 0;
    std::vector<bool> m_seen; // rows already given
};

// A target language file's pairs against its master file; keys whose source or translation
// is not well-formed are counted in `malformed`. Throws FileError.
MemoryBatch PairsOfFiles(const QString &masterPath, const QString &targetPath);

// The master file of a folder: "German.lng" when there is one, else the last file whose
// LangID is 1031 (German); empty when there is none.
QString FindMasterFile(const QString &folder);

struct FolderImport
{
    int files = 0;     // files imported
    int added = 0;     // new entries
    int malformed = 0; // keys left out, see MemoryBatch::malformed
    QStringList errors;
};

// What an import left out and why, one line for the command line and the window; empty when
// it left out nothing.
QString SkippedNote(const FolderImport &result);

// Imports every "*.lng" of the folder against its master. A file that cannot be read is
// reported and skipped; a memory failure throws MemoryError. `progress` is told the file
// count done and the total before each file.
FolderImport ImportFolder(TranslationMemory &memory, const QString &folder,
                          const std::function<void(int done, int total)> &progress = {});

// Imports one file (against the master of its folder) or every file of a folder.
FolderImport ImportPath(TranslationMemory &memory, const QString &path);
