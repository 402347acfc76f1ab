#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct EditingState;
class TIniFile32;
struct PhraseKey;

// The file work of a save, without the editor around it: no question, no window, no history.
// SaveTargetLanguage asks and reports around it; glossmith-cli writes with it alone.

// Writes the [General] keys and every key of the key index into TargetFileName, which is
// updated in place and replaced atomically in one write, and remembers the bytes written as
// what the file holds. `keepUnreadable`: the file is the one the load read, whose values it
// could not read stay. Returns the keys left unwritten because their line would read as a
// section header. Throws FileError when the file cannot be read or written; it is left as it
// was.
QList<PhraseKey> WriteTargetFile(EditingState &state, bool keepUnreadable);

// The writes of a save into an open store: the [General] keys, then every key of the index.
// `keepUnreadable`: the store is the file the load read, whose values it could not read stay.
// Returns the keys left unwritten because their line would read as a section header.
QList<PhraseKey> WriteTargetKeys(const EditingState &state, TIniFile32 &store,
                                 bool keepUnreadable = true);

// The notice for keys WriteTargetFile left out, naming the file and the first 20 keys.
QString HeaderLikeKeysText(const QString &fileName, const QList<PhraseKey> &keys);

// A target text as the save writes it into the file (UTF-8; a NUL character, which would end
// the file for every reader, is dropped).
QByteArray TargetFileValue(const QString &text);

// The value the save writes for the key at `keyPosition` of the key index: its own value, or
// its row's text.
QByteArray WrittenValue(const EditingState &state, int keyPosition);
