#pragma once

#include "core/document/reviewstate.h"
#include "core/langfiles/phrasetable.h"

#include <QByteArrayView>
#include <QStringView>

// The review record's file: what the translation of each key was made against, beside the
// language files, in a text made for version control:
//
//   glossmith-review 1
//   [Section]
//   0123456789abcdef Key
//   !0123456789abcdef check-id Key
//   !0123456789abcdef needs-review Key
//
// A key line is the 16 hex digits of SourceTextHash, a blank, the key's name to the end of
// the line; a line starting with "!" is an ignored finding (hash of its two texts, the
// check's id, the key). Keys follow the source's order, so diffs stay clean. "Needs Review"
// takes the shape of an ignored finding of a check no program has (NeedsReviewId, with the
// MarkedTextHash of the translation marked): a reader of before the mark reads it as such,
// ignores nothing by it, and writes it back unchanged, so the mark outlives older editors and
// lapses once one of them changes the translation.
//
// The record lives in version control, so a merge may leave git's conflict markers in it
// (<<<<<<<, ||||||| base, =======, >>>>>>>). Such a file reads as both sides: a key the
// sides agree on, or that one side alone holds, as it stands; for a key whose hashes differ,
// ReviewRecord::otherSide keeps the second side's until the key's present source picks one
// (ResolveRecordConflicts in reviewtracking.h); ignored findings of both sides are kept.

QByteArray ReviewKeyId(const PhraseKey &key); // section + '\n' + key

// 64-bit hash of a source text as the panes show it (decoded). Runs of white space count as
// one space and the ends are trimmed: a change of white space alone makes nothing stale.
// FNV-1a over UTF-8: the record outlives program versions, so no seeded hash.
quint64 SourceTextHash(QStringView decodedText);
// Hash of a finding's two texts, for "Ignore This Finding".
quint64 ReviewTextsHash(QStringView source, QStringView target);
// Hash of a key's stored translation, for "Needs Review".
quint64 MarkedTextHash(QByteArrayView storedTarget);
// The "check id" of a Needs Review line.
extern const QString NeedsReviewId;

// <folder of the target>/.glossmith/<target file name without .lng>.review
QString ReviewRecordPath(const QString &targetFile);

// Throws FileError naming the file and line for a corrupt or foreign record, and naming the
// file for one that is no regular file or larger than any record. A missing file reads as an
// empty record.
ReviewRecord ReadReviewRecord(const QString &path);
// The same over the file's bytes; `shownName` names it in messages.
ReviewRecord ParseReviewRecord(QByteArrayView content, const QString &shownName);

// Adds what `other` holds to `record`: keys it lacks, the differing hash of a key both hold
// as its otherSide, ignored findings and Needs Review marks it lacks.
void MergeRecordSides(ReviewRecord &record, const ReviewRecord &other);

// The file's bytes, keys in the order of `order`; entries of keys not in `order` are left out.
QByteArray FormatReviewRecord(const ReviewRecord &record, const PhraseKeyIndex &order);
// Writes the record atomically (WriteFileAtomically), creating its folder. Throws FileError.
void WriteReviewRecord(const QString &path, const ReviewRecord &record,
                       const PhraseKeyIndex &order);
