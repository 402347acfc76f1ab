#pragma once

#include "reviewtracking.h" // KeyNeedsReview, DropLapsedMarks

#include <QString>

class PairDocument;

// "Needs Review": a translation someone is unsure of, or that a fill from the memory or a
// translation run wrote, marked per key in the review record (never in the language file)
// until a person edits or confirms it. A mark holds the hash of the translation it was put on
// (MarkedTextHash), so any other text lifts it, an undo brings it back with its text, and a
// key sharing a row with others is judged alone.

// Whether the review record outlives the session: it is written with tracking on, or with
// tracking off where it exists, and never while it cannot be read. Marks and ignored findings
// are kept only then.
bool ReviewRecordKept(const PairDocument &doc);

// A row needs review when one of its keys does.
bool RowNeedsReview(const PairDocument &doc, int row);
int NeedsReviewRowCount(const PairDocument &doc);
int NeedsReviewKeyCount(const PairDocument &doc);

// Marks the translated keys of the row; returns how many were not marked before.
int MarkRowForReview(PairDocument &doc, int row);
// Lifts the marks of the row's keys; returns how many there were.
int ClearReviewMarks(PairDocument &doc, int row);

// What a mark needs where the record is not kept, for the window and the command line.
QString ReviewMarkNeedsRecord(const PairDocument &doc);
