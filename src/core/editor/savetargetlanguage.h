#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct EditingState;
class TIniFile32;
struct PhraseKey;
class Toolkit;

// Writes the [General] keys and every key of the key index into the target file, which is
// updated in place and replaced atomically in one write. Asks for a file name when the target
// has none yet or when `saveAs` is set, with the overwrite question for an existing file.
//
// Returns true when the file was written. A cancelled dialog writes and changes nothing;
// a failed write is shown to the user, leaves the file on disk as it was and keeps
// TargetModified set.
bool SaveTargetLanguage(EditingState &state, Toolkit &toolkit, bool saveAs);

// The writes of a save into an open store: the [General] keys, then every key of the index.
// `keepUnreadable`: the store is the file the load read, whose values it could not read stay.
// Returns the keys left unwritten because their line would read as a section header.
QList<const PhraseKey *> WriteTargetKeys(const EditingState &state, TIniFile32 &store,
                                         bool keepUnreadable = true);

// A target text as the save writes it into the file (UTF-8; a NUL character, which would end
// the file for every reader, is dropped).
QByteArray TargetFileValue(const QString &text);

// The value the save writes for the key at `keyPosition` of the key index: its own value, or
// its row's text.
QByteArray WrittenValue(const EditingState &state, int keyPosition);
