#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TranslationMemory;

// A key that got a translation from the memory (texts in their stored, escaped form).
struct PretranslatedKey
{
    QByteArray section;
    QByteArray key;
    QString source;
    QString target;
};

struct PretranslateResult
{
    int phrases = 0;                    // rows filled
    std::vector<PretranslatedKey> keys; // their keys, in file order
    bool written = false;
    QStringList notices; // the load's notices (values it could not read)
};

// The editor's "Fill Empty Phrases from Memory" and "Save" without a window: loads the pair as
// the editor does, gives every untranslated phrase the memory's newest translation of exactly
// its source text (same language pair) and, when anything was filled and `dryRun` is not set,
// saves the target with the editor's own save, so the file holds the same bytes the editor
// would write. Throws FileError (a file; also a target of a newer host version, which is left
// alone) or MemoryError (the memory, checked for damage before it is used). Nothing is written
// when it throws.
PretranslateResult PretranslateFile(TranslationMemory &memory, const QString &sourcePath,
                                    const QString &targetPath, bool dryRun = false);
