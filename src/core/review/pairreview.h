#pragma once

#include <QString>
#include <QStringList>

class PairDocument;
class EditorSession;
struct LanguagePair;

// What reading a pair's review state told.
struct PairReview
{
    QStringList problems;     // what could not be read: the record, the version history
    QStringList notices;      // what is worth telling besides (conflicts resolved, shallow clone)
    bool recordFound = false; // a review record exists beside the target
    bool historyRead = false; // the files sit in a git work tree whose history was read
};

// The review state of a pair read without the editor (glossmith-cli): the pair's rows and keys
// go into `state`, its record is read where there is one, and with tracking on (or when
// `track` asks for it) the version history fills in the keys the record lacks when the files
// sit in a git work tree. Never throws for the record or the history.
PairReview ReviewPair(PairDocument &doc, LanguagePair pair, const QString &sourcePath,
                      const QString &targetPath, bool track = false);
