#pragma once

#include "core/document/pairdocument.h"
#include "core/langfiles/disksnapshot.h"
#include "core/langfiles/inifile.h"
#include "core/langfiles/phrasetable.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The file work of a load, without the editor around it: no question, no window, no history.
// LoadLanguageFiles puts the result into the editing state; glossmith-cli reads with it alone.

// A source and a target language file as read from disk, both at once (the target on a
// second thread). No target store for an empty target path (a new target language).
struct LanguageFiles
{
    QString sourcePath;
    QString targetPath;
    std::unique_ptr<TIniFile32> source;
    std::unique_ptr<TIniFile32> target;
    // What the target held when read, to notice changes made on disk by other programs.
    DiskSnapshot targetOnDisk;
    // Asks the merge to note where each key stands in both files (LanguagePair::keyPlaces).
    bool keyPlaces = false;

    // The host versions of [General], for the question about a newer target.
    QByteArray sourceVersion() const;
    QByteArray targetVersion() const;
};

// Throws FileError when a file cannot be read; a failure of the source is reported first.
LanguageFiles ReadLanguageFiles(const QString &sourcePath, const QString &targetPath);

// Where a key of the index stands in the files: 1-based line numbers, 0 when the file has no
// line for it. `targetColumn` is the 1-based column (in UTF-16 units) where the key's value
// starts in its target line, 0 unless that value is its row's target text.
struct KeyPlace
{
    int sourceLine = 0;
    int targetLine = 0;
    int targetColumn = 0;
};

// One row per distinct source text, the key index and the [General] values of a pair, and
// what the load knows of the files besides.
struct LanguagePair : PairContents
{
    DiskSnapshot targetOnDisk;
    // Beside the index, when the files asked for it; empty otherwise.
    std::vector<KeyPlace> keyPlaces;
};

// Merges the files into rows. Without a target store, the target's ID and name are the given
// ones. `merged(done, total)` counts the source's lines. Throws FileError when the source
// yields no phrase row.
LanguagePair MergeLanguageFiles(LanguageFiles files, int newTargetLangID = 0,
                                const QString &newTargetLangName = {},
                                const std::function<void(qint64, qint64)> &merged = {});

// Both steps, for readers that take a newer target as it is; with `keyPlaces`, the pair
// says where each key stands.
LanguagePair ReadLanguagePair(const QString &sourcePath, const QString &targetPath,
                              bool keyPlaces = false);

// The notice for target values that cannot be read, naming the file and the first key;
// empty when there are none.
QString UnreadableValuesNotice(const PhraseKeyIndex &index, const QSet<int> &malformedTargetKeys,
                               const QString &targetPath);
