#pragma once

#include "memorytypes.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <atomic>
#include <optional>
#include <vector>

class PairDocument;
class EditorSession;
class TranslationMemory;

// What a changed source text was before, from the translation memory, which keeps the source
// of every translation it learnt. The review record holds only a hash of that text; the
// memory's sources of the key's translation give the text whose hash it is.

// One key whose recorded source differs from its present one: its translation as stored and
// the hashes (SourceTextHash) of the source it was made for and of the present source.
struct OldSourceQuery
{
    int keyPosition = -1;
    QString target;
    std::optional<quint64> recordedHash;
    quint64 presentHash = 0;
};

// The keys judged stale now whose record entry differs from their present source's hash.
std::vector<OldSourceQuery> OldSourceQueries(const PairDocument &doc);

// Of the memory's sources of one translation (newest first), the text (decoded) it was made
// for: the one whose hash is the recorded hash; without a recorded hash, the newest whose hash
// differs from the present source's. None when no candidate fits: a guess would show the
// reviewer a text the translation was never made for.
std::optional<QString> ChooseOldSource(const std::vector<MemorySource> &candidates,
                                       const OldSourceQuery &query);

// Asks the memory for each query (an index lookup each; run it off the window thread). Key
// position -> old source text (decoded), for the keys where one fits. Returns what it has
// once *cancel is set. Throws MemoryError.
QHash<int, QString> OldSourcesFromMemory(TranslationMemory &memory, int sourceLang, int targetLang,
                                         const std::vector<OldSourceQuery> &queries,
                                         const std::atomic_bool *cancel = nullptr);
