/*
 * Finds the earlier source text of keys whose source has changed. The document's review state
 * first yields queries, each with a translation and two hashes; the memory is then asked for the
 * sources of that translation, and the hashes decide which of them fits. The queries are plain
 * copies, so the lookups need no document.
 */
#include "oldsources.h"

#include "core/document/ownvalues.h"
#include "core/editor/editorsession.h"
#include "core/editor/reviewrecord.h"
#include "core/editor/reviewtracking.h"
#include "core/langfiles/phrasecodec.h"
#include "translationmemory.h"

std::vector<OldSourceQuery> OldSourceQueries(const PairDocument &doc)
{
    std::vector<OldSourceQuery> queries;
    const ReviewState &review = doc.Review();
    // The loop uses one position for the key index and the hashes alike, so hashes made for
    // another number of keys give no queries.
    if (review.staleKeys == 0 || review.sourceHash.size() != doc.PhraseKeyIndex().size())
        return queries;
    for (int position = 0; position < int(review.staleKey.size()); ++position) {
        if (!review.staleKey[size_t(position)])
            continue; // a bit per key before a hash lookup per key
        const PhraseKey &key = doc.PhraseKeyIndex()[size_t(position)];
        const auto recorded = review.record.confirmed.constFind(ReviewKeyId(key));
        const quint64 present = review.sourceHash[size_t(position)];
        if (recorded == review.record.confirmed.cend() || *recorded == present)
            continue;
        // The key's own translation where it has one, as the memory learnt it from the file.
        const QByteArray *own = KeptOwnValue(doc, position);
        const QString target =
            own ? QString::fromUtf8(*own) : doc.PhraseTable().target(key.phrase + 1);
        // Without a translation there is nothing to look up in the memory.
        if (!target.isEmpty())
            queries.push_back({position, target, *recorded, present});
    }
    return queries;
}

std::optional<QString> ChooseOldSource(const std::vector<MemorySource> &candidates,
                                       const OldSourceQuery &query)
{
    // The first fit wins, so the order matters. With candidate hashes 9, 5, 7 and present hash 9,
    // a recorded 7 picks the third; with no recorded hash the second is taken, being the first
    // that is not 9.
    for (const MemorySource &candidate : candidates) {
        const QString text = DecodePhraseText(candidate.source);
        const quint64 hash = SourceTextHash(text);
        if (query.recordedHash ? hash == *query.recordedHash : hash != query.presentHash)
            return text;
    }
    return std::nullopt;
}

QHash<int, QString> OldSourcesFromMemory(TranslationMemory &memory, int sourceLang, int targetLang,
                                         const std::vector<OldSourceQuery> &queries,
                                         const std::atomic_bool *cancel)
{
    QHash<int, QString> found;
    for (const OldSourceQuery &query : queries) {
        // Checked between lookups, so a lookup already running is finished first.
        if (cancel && cancel->load())
            break;
        if (auto old =
                ChooseOldSource(memory.sourcesOf(sourceLang, targetLang, query.target), query))
            found.insert(query.keyPosition, std::move(*old));
    }
    return found;
}
