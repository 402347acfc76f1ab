/*
 * Answers which rows and keys carry a "Needs Review" mark, and sets or lifts those marks. Marks
 * live in the needsReview part of the document's review record under the id from ReviewKeyId, so
 * each row question goes through KeysOfRow to the single keys. Both changing functions work on the
 * document's ReviewState and raise recordModified when they changed something.
 */
#include "reviewmarks.h"

#include "core/document/pairdocument.h"
#include "reviewrecord.h"
#include "reviewtracking.h"

#include <QFileInfo>

namespace {

QByteArray keyId(const PairDocument &doc, int keyPosition)
{
    return ReviewKeyId(doc.PhraseKeyIndex()[size_t(keyPosition)]);
}

} // namespace

bool ReviewRecordKept(const PairDocument &doc)
{
    const ReviewState &review = doc.Review();
    if (doc.TargetFileName().isEmpty() || !review.recordProblem.isEmpty())
        return false;
    // With tracking off, a record already on disk still counts as kept.
    return review.tracking || QFileInfo::exists(ReviewRecordPath(doc.TargetFileName()));
}

bool RowNeedsReview(const PairDocument &doc, int row)
{
    // Without marks there is no need to look up the row's keys.
    if (doc.Review().record.needsReview.isEmpty())
        return false;
    for (const int position : KeysOfRow(doc, row))
        if (KeyNeedsReview(doc, position))
            return true;
    return false;
}

int NeedsReviewRowCount(const PairDocument &doc)
{
    if (doc.Review().record.needsReview.isEmpty())
        return 0;
    int count = 0;
    // Counting starts at row 1; row 0 is not looked at.
    for (int row = 1; row < doc.PhraseTable().rowCount(); ++row)
        count += int(RowNeedsReview(doc, row));
    return count;
}

// Counts keys, not rows: a row with three marked keys adds 3 here and 1 in NeedsReviewRowCount.
int NeedsReviewKeyCount(const PairDocument &doc)
{
    if (doc.Review().record.needsReview.isEmpty())
        return 0;
    int count = 0;
    for (size_t position = 0; position < doc.PhraseKeyIndex().size(); ++position)
        count += int(KeyNeedsReview(doc, int(position)));
    return count;
}

int MarkRowForReview(PairDocument &doc, int row)
{
    ReviewState &review = doc.reviewState();
    int marked = 0;
    for (const int position : KeysOfRow(doc, row)) {
        // Untranslated keys get no mark, and keys that already need review are not counted again.
        if (!KeyIsTranslated(doc, position) || KeyNeedsReview(doc, position))
            continue;
        review.record.needsReview.insert(keyId(doc, position), MarkedKeyHash(doc, position));
        ++marked;
    }
    // The old value is kept in the expression so that a call that marks nothing does not hide an
    // earlier unsaved change.
    review.recordModified = review.recordModified || marked > 0;
    return marked;
}

int ClearReviewMarks(PairDocument &doc, int row)
{
    ReviewState &review = doc.reviewState();
    if (review.record.needsReview.isEmpty())
        return 0;
    int cleared = 0;
    // Removal goes by key id without comparing hashes, so a mark put on an earlier text of the key
    // is removed and counted too.
    for (const int position : KeysOfRow(doc, row))
        cleared += int(review.record.needsReview.remove(keyId(doc, position)));
    review.recordModified = review.recordModified || cleared > 0;
    return cleared;
}

QString ReviewMarkNeedsRecord(const PairDocument &doc)
{
    return doc.Review().recordProblem.isEmpty()
               ? QStringLiteral("Needs Review is kept in the review record beside the language "
                                "files, which Search > Track Source Changes starts: turn it on "
                                "to mark translations.")
               : QStringLiteral("Needs Review is kept in the review record, which cannot be "
                                "read: repair or remove it to mark translations.");
}
