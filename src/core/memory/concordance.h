#pragma once

#include <QString>

#include <atomic>
#include <vector>

class ReferenceTable;
class PhraseTable;

// One place where a searched word or phrase occurs: a pair of the memory or a key of a
// reference language. Texts are decoded, as the panes show them.
struct ConcordanceHit
{
    QString source;
    QString target;
    QString language; // the target's: a language identifier as text, or a reference file's name
    QString origin;   // the file and key it came from
    bool inSource = false; // the words were found in the source text (else in the target)
};

// Whether `text` holds `phrase` as whole words: any case, blanks and line breaks between the
// words count as one blank. An empty phrase is in no text.
bool HoldsPhrase(const QString &text, const QString &phrase);

// Concordance over the reference languages of a pair: each file's text of each row, with the
// row's source, where either holds the phrase. At most `limit` hits.
std::vector<ConcordanceHit> SearchReferences(const ReferenceTable &references,
                                             const PhraseTable &table, const QString &phrase,
                                             int limit, const std::atomic<bool> *cancel = nullptr);
