#pragma once

#include "core/langfiles/disksnapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class PairDocument;
class TIniFile32;
struct KeyChange;
struct PhraseKey;

// The file work of a save, without the editor around it: no question, no window, no history.
// The only writer of a target file: the save and the check of the disk decide, this writes.
// glossmith-cli writes with it alone.

struct TargetWrite
{
    // Keys left unwritten because their line would read as a section header.
    QList<PhraseKey> headerLike;
    // What the file holds now, to notice the changes other programs make.
    DiskSnapshot onDisk;
};

// Writes the [General] keys and every key of the key index into `path`, which is updated in
// place and replaced atomically in one write. `keepUnreadable`: the file is the one the load
// read, whose values it could not read stay. Throws FileError when the file cannot be read or
// written; it is left as it was.
TargetWrite WriteTargetFile(const PairDocument &doc, const QString &path, bool keepUnreadable);

// The bytes the save would write over `base` (the file as it was read); nothing is written.
QByteArray TargetBytesOnBase(const PairDocument &doc, const QString &path, const QByteArray &base);
// Writes ours over `base` (the file was deleted, or what is on disk is no file to build on).
DiskSnapshot WriteTargetOnBase(const PairDocument &doc, const QString &path,
                               const QByteArray &base);
// Writes `onDisk` with the merged keys' results applied.
DiskSnapshot WriteMergedTarget(const QString &path, const QByteArray &onDisk,
                               const std::vector<KeyChange> &changes);

// The writes of a save into an open store: the [General] keys, then every key of the index.
// `keepUnreadable`: the store is the file the load read, whose values it could not read stay.
// Returns the keys left unwritten because their line would read as a section header.
QList<PhraseKey> WriteTargetKeys(const PairDocument &doc, TIniFile32 &store,
                                 bool keepUnreadable = true);

// The notice for keys WriteTargetFile left out, naming the file and the first 20 keys.
QString HeaderLikeKeysText(const QString &fileName, const QList<PhraseKey> &keys);

// The value the save writes for the key at `keyPosition` of the key index: its own value, or
// its row's text.
QByteArray WrittenValue(const PairDocument &doc, int keyPosition);
