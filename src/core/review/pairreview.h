#pragma once

#include <QString>
#include <QStringList>

struct EditingState;
struct LanguagePair;

// The review state of a pair read without the editor (glossmith-cli): the pair's rows and keys
// go into `state`, its record is read when tracking is on (or `track` asks for it), and when
// the files sit in a git work tree the version history fills in the keys the record lacks.
// Returns what is to be told: a record that cannot be read (the record is then empty), what
// the history could not say. Never throws for the record or the history.
QStringList ReviewPair(EditingState &state, LanguagePair pair, const QString &sourcePath,
                       const QString &targetPath, bool track = false);
