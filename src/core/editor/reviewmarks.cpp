#include "reviewmarks.h"

#include "core/document/ownvalues.h"
#include "core/document/pairdocument.h"
#include "reviewrecord.h"
#include "reviewtracking.h"

#include <QFileInfo>

namespace {

QByteArrayView storedTarget(const PairDocument &doc, int keyPosition)
{
    if (const QByteArray *own = KeptOwnValue(doc, keyPosition))
        return *own;
    return doc.PhraseTable().targetUtf8(doc.PhraseKeyIndex().phrase(size_t(keyPosition)) + 1);
}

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
    return review.tracking || QFileInfo::exists(ReviewRecordPath(doc.TargetFileName()));
}

bool KeyNeedsReview(const PairDocument &doc, int keyPosition)
{
    const auto &marks = doc.Review().record.needsReview;
    if (marks.isEmpty())
        return false;
    const auto mark = marks.constFind(keyId(doc, keyPosition));
    return mark != marks.cend() && *mark == MarkedTextHash(storedTarget(doc, keyPosition)) &&
           KeyIsTranslated(doc, keyPosition);
}

bool RowNeedsReview(const PairDocument &doc, int row)
{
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
    for (int row = 1; row < doc.PhraseTable().rowCount(); ++row)
        count += int(RowNeedsReview(doc, row));
    return count;
}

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
        if (!KeyIsTranslated(doc, position) || KeyNeedsReview(doc, position))
            continue;
        review.record.needsReview.insert(keyId(doc, position),
                                         MarkedTextHash(storedTarget(doc, position)));
        ++marked;
    }
    review.recordModified = review.recordModified || marked > 0;
    return marked;
}

int ClearReviewMarks(PairDocument &doc, int row)
{
    ReviewState &review = doc.reviewState();
    if (review.record.needsReview.isEmpty())
        return 0;
    int cleared = 0;
    for (const int position : KeysOfRow(doc, row))
        cleared += int(review.record.needsReview.remove(keyId(doc, position)));
    review.recordModified = review.recordModified || cleared > 0;
    return cleared;
}

bool DropLapsedMarks(PairDocument &doc)
{
    ReviewState &review = doc.reviewState();
    if (review.record.needsReview.isEmpty())
        return false;
    QHash<QByteArray, quint64> kept;
    for (size_t position = 0; position < doc.PhraseKeyIndex().size(); ++position)
        if (KeyNeedsReview(doc, int(position))) {
            QByteArray id = keyId(doc, int(position));
            kept.insert(id, review.record.needsReview.value(id));
        }
    const bool dropped = kept.size() != review.record.needsReview.size();
    review.record.needsReview = std::move(kept);
    return dropped;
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
