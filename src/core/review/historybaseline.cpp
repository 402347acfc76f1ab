/*
 * Walks the key index and, where the history holds a key's older master text, stores that text's
 * hash as the baseline and the text itself just where the hash differs from sourceHash.
 */
#include "historybaseline.h"

#include "core/editor/editorsession.h"
#include "core/editor/reviewrecord.h"
#include "core/history/sourcehistory.h"
#include "core/langfiles/phrasecodec.h"

void TakeHistoryBaseline(PairDocument &doc, const SourceHistory &history)
{
    ReviewState &review = doc.reviewState();
    if (history.masterValueThen.isEmpty())
        return;
    for (int position = 0; position < int(doc.PhraseKeyIndex().size()); ++position) {
        const QByteArray id = ReviewKeyId(doc.PhraseKeyIndex()[size_t(position)]);
        if (history.writtenNow.contains(id))
            continue;
        const auto then = history.masterValueThen.constFind(id);
        if (then == history.masterValueThen.cend())
            continue;
        const QString oldSource = DecodePhraseText(QString::fromUtf8(*then));
        const quint64 hash = SourceTextHash(oldSource);
        review.baseline.insert(position, hash);
        // An unchanged source gets a baseline but no old text, since there is no earlier wording
        // to show.
        if (hash != review.sourceHash[size_t(position)])
            review.oldSource.insert(position, oldSource);
    }
}
