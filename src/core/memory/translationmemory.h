#pragma once

#include "memorytypes.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;
class SqliteStatement;

// The translation memory: one SQLite database for all projects, shared by every running
// editor (WAL mode; a writer waits a few seconds for another one). One instance is one
// connection and belongs to one thread.
//
// Each distinct source text (per source language) is stored once and indexed by trigrams;
// entries hang off it with their target language, target text, file, key and time. Adding a
// pair that is already there adds nothing.
//
// Every failure throws MemoryError with a message naming the database file.
struct MemoryStatements;

class TranslationMemory
{
public:
    enum class Access
    {
        ReadWrite, // creates the database (and its folder) when missing
        ReadOnly,  // for lookups: a missing database is an error, nothing is created or written
    };
    explicit TranslationMemory(const QString &path, Access access = Access::ReadWrite);
    ~TranslationMemory();
    TranslationMemory(const TranslationMemory &) = delete;
    TranslationMemory &operator=(const TranslationMemory &) = delete;

    // memory.sqlite in the user's data folder.
    static QString DefaultPath();

    const QString &path() const { return m_path; }

    // Adds the batch's pairs with a target text; returns how many entries were new.
    int import(const MemoryBatch &batch);

    // The newest target recorded for exactly this source text and language pair.
    std::optional<QString> exactTarget(int sourceLang, int targetLang, const QString &source);

    // The sources recorded with exactly this target text (any file), newest first, each once.
    // A translation kept by very many sources gives those of the first `scanned` entries only,
    // so the work stays bounded.
    std::vector<MemorySource> sourcesOf(int sourceLang, int targetLang, const QString &target,
                                        int scanned = 1000);

    // The best matches for `source` with a similarity of at least `minimum` percent, best
    // first (ties: the newest first). Candidates come from the one-deletion variants of short
    // texts and from the trigram index; the score is the edit distance. The work is bounded
    // whatever the text's length; once `cancel` is set the lookup returns what it has.
    std::vector<MemoryMatch> lookup(int sourceLang, int targetLang, const QString &source,
                                    int limit = 10, int minimum = 60,
                                    const std::atomic<bool> *cancel = nullptr);

    // Concordance: the pairs whose source or target holds `phrase` as whole words (see
    // HoldsPhrase), any language, sources first. Sources are found through the trigram index;
    // targets, which have none, are read one by one. At most `limit` hits; once `cancel` is
    // set it returns what it has.
    std::vector<ConcordanceHit> concordance(const QString &phrase, int limit = 200,
                                            const std::atomic<bool> *cancel = nullptr);

    // Throws MemoryError when SQLite finds the database damaged (PRAGMA integrity_check).
    void checkIntegrity();

    qint64 entryCount();
    qint64 sourceCount();

private:
    [[noreturn]] void fail(const QString &what) const;
    qint64 findSource(int lang, const QString &text, quint64 hash);
    qint64 fileId(const QString &file);
    std::vector<qint64> candidates(const QString &source);
    std::vector<qint64> variantCandidates(const QString &source);
    using Variants = std::vector<std::pair<quint64, qint64>>; // (hash, source), to be written
    void flushVariants(Variants &variants);
    void addVariantsOfAllSources(bool deletions, bool halves);
    using TermCounts = std::unordered_map<quint64, qint64>; // packed trigram -> new documents
    void flushTermCounts(TermCounts &terms);

    QString m_path;
    sqlite3 *m_db = nullptr;
    std::unique_ptr<MemoryStatements> m_sql;
};

// A stable 64-bit hash of a text (FNV-1a over its UTF-16 units); the same in every run and on
// every machine, unlike qHash, so it can live in the database.
quint64 StableTextHash(const QString &text);

// Sources of at most this many units are indexed by their one-deletion variants.
constexpr qsizetype MaxVariantLength = 20;

// The hashes of a text (case folded) and of each text one unit shorter, distinct and sorted;
// none for a text longer than MaxVariantLength. Two texts within one edit of each other
// share at least one.
std::vector<quint64> DeletionVariants(const QString &text, qsizetype maxLength = MaxVariantLength);

// Longer sources are indexed by their two halves (case folded, tagged with the source's
// length): a text one edit away keeps either the first half as its start or the second as
// its end. HalfKeys gives a source's two, HalfKeyQueries those a query may share with a
// source of one unit less, as many or one more.
std::vector<quint64> HalfKeys(const QString &text);
std::vector<quint64> HalfKeyQueries(const QString &query);
