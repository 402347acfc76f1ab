#pragma once

#include "memorytypes.h"

#include <QString>

#include <atomic>
#include <vector>

class ReferenceTable;
class PhraseTable;

// Whether `text` holds `phrase` as whole words: any case, blanks and line breaks between the
// words count as one blank. An empty phrase is in no text.
bool HoldsPhrase(const QString &text, const QString &phrase);

// Concordance over the reference languages of a pair: each file's text of each row, with the
// row's source, where either holds the phrase. At most `limit` hits.
std::vector<ConcordanceHit> SearchReferences(const ReferenceTable &references,
                                             const PhraseTable &table, const QString &phrase,
                                             int limit, const std::atomic<bool> *cancel = nullptr);
