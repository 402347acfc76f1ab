#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// What the review record says about the target's keys, and which keys are stale now: their
// source changed after their translation was written or confirmed. Key ids are
// section + '\n' + key, as in the file.
//
// The record itself is a file of our own beside the language files (never a *.lng file);
// see src/core/review for reading, writing and judging it.

// A finding kept quiet for one key until its source or target text changes.
struct IgnoredFinding
{
    QString check;         // check id
    quint64 textsHash = 0; // ReviewTextsHash(source, target) when it was ignored
};

struct ReviewRecord
{
    // Key id -> SourceTextHash of the source text its translation was written or confirmed
    // against.
    QHash<QByteArray, quint64> confirmed;
    // Key id -> its ignored findings.
    QHash<QByteArray, std::vector<IgnoredFinding>> ignored;
    // Key id -> MarkedTextHash of the translation a person or a fill marked "Needs Review"; the
    // mark lapses once the key's translation is another.
    QHash<QByteArray, quint64> needsReview;
    // Read from a file with git conflict markers: their number, and per key whose two sides
    // differ the other side's hash (`confirmed` holds the first side's) until
    // ResolveRecordConflicts picks the one made for the present source.
    int conflicts = 0;
    QHash<QByteArray, quint64> otherSide;
};

struct ReviewState
{
    // Tracking is on when the user turned it on or the record's folder exists.
    bool tracking = false;
    QString recordPath; // where the record of the target lives; empty without a target file
    ReviewRecord record;
    // Per key position of the key index: whether the key is stale now.
    std::vector<bool> staleKey;
    int staleKeys = 0;
    // Key position -> the source text (decoded) its translation was made for, where known
    // (from the version history or the translation memory).
    QHash<int, QString> oldSource;
    // Key position -> the source text (decoded) the translation memory says the key's recorded
    // translation was made for; oldSource takes it where the version history knows none.
    QHash<int, QString> memorySource;
    // What the version history said, once (shallow clone, file not committed...).
    QString notice;
    // The record changed since it was read or written.
    bool recordModified = false;
    // Why the record could not be read at load: while set, the file is never overwritten.
    QString recordProblem;
    // The record held git conflict markers at load (resolved in memory): the save may
    // replace them with the resolved record.
    bool recordConflicted = false;

    // Our settings file, where "Track Source Changes" is remembered per target; set by the
    // window at start. Empty: only the record's folder turns tracking on.
    QString settingsFile;
    // Key position -> SourceTextHash of the source its translation was made for, from the
    // version history; the record's entry wins over it.
    QHash<int, quint64> baseline;
    // Per key position: SourceTextHash of its present source, so judging is a compare. Empty
    // while tracking is off.
    std::vector<quint64> sourceHash;
    // The keys of each row: rowKeys[rowKeyStart[row] .. rowKeyStart[row + 1]).
    std::vector<int> rowKeyStart;
    std::vector<int> rowKeys;
};

// One key's confirmation before and after an undoable step.
struct ReviewChange
{
    QByteArray keyId;
    std::optional<quint64> before;
    std::optional<quint64> after;
};
