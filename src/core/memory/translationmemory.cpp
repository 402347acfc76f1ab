#include "translationmemory.h"

#include "memorystatements.h"
#include "trigrams.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int BusyTimeoutMs = 5000;
constexpr int SchemaVersion = 4;
// Pairs per write transaction: long enough to be fast, short enough that another editor
// sharing the file never waits long for its turn.
constexpr int PairsPerTransaction = 20000;

// Source texts are stored once per language and found by a hash (an index over the hash is
// far smaller than one over the text); the trigram index has no copy of its own.
const char *const Schema = R"(
CREATE TABLE IF NOT EXISTS sources(
    id INTEGER PRIMARY KEY, lang INTEGER NOT NULL, hash INTEGER NOT NULL, text TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS sources_by_hash ON sources(hash);
CREATE TABLE IF NOT EXISTS files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS entries(
    id INTEGER PRIMARY KEY, source_id INTEGER NOT NULL, target_lang INTEGER NOT NULL,
    target TEXT NOT NULL, file_id INTEGER NOT NULL, key TEXT NOT NULL, time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS entries_by_source_time ON entries(source_id, target_lang, time);
CREATE INDEX IF NOT EXISTS entries_by_target ON entries(target, target_lang, source_id);
CREATE VIRTUAL TABLE IF NOT EXISTS source_trigrams USING fts5(
    text, content='', tokenize='trigram', detail='none', columnsize=0);
CREATE TABLE IF NOT EXISTS trigram_docs(term TEXT PRIMARY KEY, docs INTEGER NOT NULL) WITHOUT ROWID;
)";
// Version 2: texts are stored as their UTF-16 units (blobs; older rows stay text and read as
// before), and short sources are found by their one-deletion variants. Version 3: longer
// sources are found by their halves too, and entries through indexes that hold the time and
// the target. Version 4: that index starts with the target, so a translation's sources are
// found too (what a changed source was before); the import's "already known" still uses it.
const char *const VariantSchema = R"(
CREATE TABLE IF NOT EXISTS source_variants(
    hash INTEGER NOT NULL, source_id INTEGER NOT NULL, PRIMARY KEY(hash, source_id)) WITHOUT ROWID;
)";
// FTS5 has no document count of a term short of reading its whole list, so the lookup's
// choice of rare trigrams reads them from trigram_docs, which the import keeps.

// The distinct trigrams of a source, folded as Trigrams() folds them, packed into integers:
// an import counts millions of them, and a string each would cost more than the rest.
void countTrigrams(const QString &text, std::unordered_map<quint64, qint64> &counts)
{
    const QString folded = text.toLower();
    std::vector<quint64> grams;
    grams.reserve(size_t(std::max<qsizetype>(folded.size() - 2, 0)));
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        grams.push_back(quint64(folded[i].unicode()) << 32 |
                        quint64(folded[i + 1].unicode()) << 16 | folded[i + 2].unicode());
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    for (const quint64 gram : grams)
        ++counts[gram];
}

// The columns each table must have as the schema makes them (name, declared type, place in
// the primary key). A memory whose schema was changed can pass SQLite's checks and still
// misbehave: "id" declared as anything but INTEGER PRIMARY KEY is no longer the row's number,
// and every lookup by it comes back empty.
struct ColumnShape
{
    const char *name;
    const char *type;
    int primaryKey;
};
struct TableShape
{
    const char *table;
    std::vector<ColumnShape> columns;
};
const TableShape Tables[] = {
    {"sources",
     {{"id", "INTEGER", 1}, {"lang", "INTEGER", 0}, {"hash", "INTEGER", 0}, {"text", "TEXT", 0}}},
    {"files", {{"id", "INTEGER", 1}, {"path", "TEXT", 0}}},
    {"entries",
     {{"id", "INTEGER", 1},
      {"source_id", "INTEGER", 0},
      {"target_lang", "INTEGER", 0},
      {"target", "TEXT", 0},
      {"file_id", "INTEGER", 0},
      {"key", "TEXT", 0},
      {"time", "INTEGER", 0}}},
    {"trigram_docs", {{"term", "TEXT", 1}, {"docs", "INTEGER", 0}}},
    {"source_variants", {{"hash", "INTEGER", 1}, {"source_id", "INTEGER", 2}}},
};

// The first table not shaped as the schema makes it, or empty.
QString MisshapenTable(sqlite3 *db)
{
    for (const TableShape &shape : Tables) {
        SqliteStatement info(db, "SELECT name, type, pk FROM pragma_table_info(?1)");
        info.bind(1, QString::fromLatin1(shape.table));
        size_t column = 0;
        bool same = true;
        while (info.step()) {
            same = same && column < shape.columns.size() &&
                   info.text(0) == QLatin1String(shape.columns[column].name) &&
                   info.text(1).compare(QLatin1String(shape.columns[column].type),
                                        Qt::CaseInsensitive) == 0 &&
                   info.integer(2) == shape.columns[column].primaryKey;
            ++column;
        }
        // A table an older memory lacks is the statements' business, not a changed schema.
        if (column != 0 && (!same || column != shape.columns.size()))
            return QString::fromLatin1(shape.table);
    }
    return {};
}

} // namespace

namespace {

// Lower case, one character at a time. QString::toLower is no good here: it rewrites a lone
// surrogate (as U+FFFD) only when something else in the string changes case, so two texts that
// differ in one unit could differ after folding in another, and no deletion would match them.
QString FoldedUnitForUnit(const QString &text)
{
    QString folded = text;
    char16_t *units = reinterpret_cast<char16_t *>(folded.data());
    const qsizetype size = folded.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size &&
            QChar::isLowSurrogate(units[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(units[i], units[i + 1]));
            if (QChar::requiresSurrogates(lower)) { // simple mappings keep the plane
                units[i] = QChar::highSurrogate(lower);
                units[i + 1] = QChar::lowSurrogate(lower);
            }
            ++i;
        } else if (const char32_t lower = QChar::toLower(char32_t(units[i]));
                   !QChar::isSurrogate(units[i]) && !QChar::requiresSurrogates(lower)) {
            units[i] = char16_t(lower);
        }
    }
    return folded;
}

} // namespace

std::vector<quint64> DeletionVariants(const QString &text, qsizetype maxLength)
{
    std::vector<quint64> hashes;
    const QString folded = FoldedUnitForUnit(text);
    if (folded.size() > maxLength)
        return hashes;
    hashes.reserve(size_t(folded.size()) + 1);
    hashes.push_back(StableTextHash(folded));
    for (qsizetype skip = 0; skip < folded.size(); ++skip) {
        if (skip > 0 && folded[skip] == folded[skip - 1])
            continue; // deleting either of two equal neighbours gives the same text
        quint64 hash = 14695981039346656037ULL;
        for (qsizetype i = 0; i < folded.size(); ++i) {
            if (i == skip)
                continue;
            hash ^= folded[i].unicode();
            hash *= 1099511628211ULL;
        }
        hashes.push_back(hash);
    }
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    return hashes;
}

namespace {
quint64 HalfKey(QStringView half, qsizetype sourceLength, bool end)
{
    quint64 hash = 14695981039346656037ULL ^ (quint64(sourceLength) << 1 | quint64(end));
    hash *= 1099511628211ULL;
    for (const QChar c : half) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}
} // namespace

std::vector<quint64> HalfKeys(const QString &text)
{
    const QString folded = FoldedUnitForUnit(text);
    const qsizetype n = folded.size();
    if (n <= MaxVariantLength)
        return {};
    return {HalfKey(QStringView(folded).first(n / 2), n, false),
            HalfKey(QStringView(folded).sliced(n / 2), n, true)};
}

std::vector<quint64> HalfKeyQueries(const QString &query)
{
    const QString folded = FoldedUnitForUnit(query);
    const qsizetype m = folded.size();
    std::vector<quint64> keys;
    for (qsizetype n = m - 1; n <= m + 1; ++n) {
        if (n <= MaxVariantLength)
            continue;
        const qsizetype start = n / 2, end = n - n / 2;
        if (start <= m)
            keys.push_back(HalfKey(QStringView(folded).first(start), n, false));
        if (end <= m)
            keys.push_back(HalfKey(QStringView(folded).last(end), n, true));
    }
    return keys;
}

quint64 StableTextHash(const QString &text)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

MemoryStatements::MemoryStatements(sqlite3 *db)
    : begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT"), rollback(db, "ROLLBACK"),
      sourceByHash(db, "SELECT id, text FROM sources WHERE hash = ?1 AND lang = ?2"),
      insertSource(db, "INSERT INTO sources(lang, hash, text) VALUES(?1, ?2, ?3)"),
      indexSource(db, "INSERT INTO source_trigrams(rowid, text) VALUES(?1, ?2)"),
      entryKnown(db, "SELECT 1 FROM entries WHERE source_id = ?1 AND target_lang = ?2 "
                     "AND target IN (?3, ?4) LIMIT 1"),
      insertEntry(db, "INSERT INTO entries(source_id, target_lang, target, file_id, key, time) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
      fileByPath(db, "SELECT id FROM files WHERE path = ?1"),
      insertFile(db, "INSERT INTO files(path) VALUES(?1)"),
      newestTarget(db, "SELECT target FROM entries WHERE source_id = ?1 AND target_lang = ?2 "
                       "ORDER BY time DESC, id DESC LIMIT 1"),
      // Entries of one target differ in their source (the import keeps one entry per source,
      // language and target), save rows of older memories that hold the target as text.
      sourcesOfTarget(db, "SELECT s.text, max(e.time) AS newest, max(e.id) AS last FROM "
                          "(SELECT source_id, time, id FROM entries WHERE target IN (?1, ?2) "
                          "AND target_lang = ?3 LIMIT ?5) e "
                          "JOIN sources s ON s.id = e.source_id WHERE s.lang = ?4 "
                          "GROUP BY e.source_id ORDER BY newest DESC, last DESC"),
      termDocs(db, "SELECT docs FROM trigram_docs WHERE term = ?1"),
      countTerm(db, "INSERT INTO trigram_docs(term, docs) VALUES(?1, ?2) "
                    "ON CONFLICT(term) DO UPDATE SET docs = docs + excluded.docs"),
      termRows(db, "SELECT rowid FROM source_trigrams WHERE source_trigrams MATCH ?1"),
      sourceById(db, "SELECT lang, text FROM sources WHERE id = ?1"),
      entriesOf(db, "SELECT e.target, f.path, e.key, e.time FROM entries e "
                    "JOIN files f ON f.id = e.file_id "
                    "WHERE e.source_id = ?1 AND e.target_lang = ?2 "
                    "ORDER BY e.time DESC, e.id DESC LIMIT ?3"),
      countEntries(db, "SELECT count(*) FROM entries"),
      countSources(db, "SELECT count(*) FROM sources"),
      insertVariant(db, "INSERT OR IGNORE INTO source_variants(hash, source_id) VALUES(?1, ?2)"),
      variantSources(db, "SELECT source_id FROM source_variants WHERE hash = ?1 LIMIT 200"),
      allSources(db, "SELECT id, text FROM sources")
{
}

QString TranslationMemory::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/memory.sqlite");
}

TranslationMemory::TranslationMemory(const QString &path, Access access) : m_path(path)
{
    const bool readOnly = access == Access::ReadOnly;
    if (readOnly && !QFileInfo(path).isFile())
        fail(QStringLiteral("there is no such file"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!readOnly && !QDir().mkpath(folder))
        fail(QStringLiteral("its folder cannot be created"));
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                   flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // A constructor that throws runs no destructor: close the connection on every failure.
    struct CloseOnFailure
    {
        sqlite3 *&db;
        bool armed = true;
        ~CloseOnFailure()
        {
            if (armed) {
                sqlite3_close_v2(db);
                db = nullptr;
            }
        }
    } guard{m_db};
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    try {
        if (!readOnly)
            SqliteExec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        // A lookup reads a few hundred scattered pages of the trigram lists and the texts; with
        // SQLite's default 2 MB of cache most came from the file again, at a copy each.
        SqliteExec(m_db, "PRAGMA cache_size=-32768");
        SqliteStatement version(m_db, "PRAGMA user_version");
        version.step();
        const qint64 found = version.integer(0);
        version.reset(); // a pending statement would keep the index below from being dropped
        if (found > SchemaVersion)
            fail(QStringLiteral("it was written by a newer version of Glossmith"));
        // Version 3 differs only in an index, so it is read as it is; the editor's next
        // writable opening brings it up to date.
        if (found < 3 && readOnly)
            fail(QStringLiteral("it is no translation memory"));
        if (found < SchemaVersion && !readOnly) {
            SqliteExec(m_db, "BEGIN IMMEDIATE");
            try {
                // Versions 2 and 3 kept this index in the order (source, language, target); the
                // schema makes it anew, target first.
                if (found >= 1)
                    SqliteExec(m_db, "DROP INDEX IF EXISTS entries_by_target");
                SqliteExec(m_db, Schema);
                SqliteExec(m_db, VariantSchema);
                // A text kept by thousands of keys (an "OK" in every file) had all its entries
                // read by each lookup and each import of it; the indexes of the schema find
                // the newest few and a known translation instead.
                SqliteExec(m_db, "DROP INDEX IF EXISTS entries_by_source");
                m_sql = std::make_unique<MemoryStatements>(m_db);
                // An older memory gets the keys of the sources it already holds: one pass
                // over them, in the same transaction as the change of version.
                if (found >= 1)
                    addVariantsOfAllSources(found < 2, found < 3);
                SqliteExec(m_db, "PRAGMA user_version=4; COMMIT;");
            } catch (...) {
                m_sql.reset();
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        } else {
            m_sql = std::make_unique<MemoryStatements>(m_db);
        }
        if (const QString table = MisshapenTable(m_db); !table.isEmpty()) {
            m_sql.reset();
            fail(QStringLiteral("its table \"%1\" is not as Glossmith makes it").arg(table));
        }
        guard.armed = false;
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
}

TranslationMemory::~TranslationMemory()
{
    m_sql.reset();
    sqlite3_close_v2(m_db);
}

void TranslationMemory::fail(const QString &what) const
{
    throw MemoryError(QStringLiteral("The translation memory \"%1\" cannot be used: %2.")
                          .arg(QDir::toNativeSeparators(m_path), what));
}

// Written in the order of the index: random hashes one by one would touch a page of the
// index per row, sorted ones touch each page once per transaction.
void TranslationMemory::flushVariants(Variants &variants)
{
    std::sort(variants.begin(), variants.end());
    for (const auto &[hash, source] : variants) {
        m_sql->insertVariant.bind(1, qint64(hash));
        m_sql->insertVariant.bind(2, source);
        m_sql->insertVariant.run();
    }
    variants.clear();
}

void TranslationMemory::addVariantsOfAllSources(bool deletions, bool halves)
{
    Variants variants;
    SqliteStatement &all = m_sql->allSources;
    while (all.step()) {
        const QString text = all.units(1);
        if (deletions) {
            for (const quint64 hash : DeletionVariants(text))
                variants.emplace_back(hash, all.integer(0));
        }
        if (halves) {
            for (const quint64 hash : HalfKeys(text))
                variants.emplace_back(hash, all.integer(0));
        }
    }
    all.reset();
    flushVariants(variants);
}

qint64 TranslationMemory::findSource(int lang, const QString &text, quint64 hash)
{
    SqliteStatement &find = m_sql->sourceByHash;
    find.bind(1, qint64(hash));
    find.bind(2, qint64(lang));
    qint64 id = 0;
    while (find.step()) {
        if (find.units(1) == text) {
            id = find.integer(0);
            break;
        }
    }
    find.reset();
    return id;
}

qint64 TranslationMemory::fileId(const QString &file)
{
    m_sql->fileByPath.bind(1, file);
    qint64 id = m_sql->fileByPath.step() ? m_sql->fileByPath.integer(0) : 0;
    m_sql->fileByPath.reset();
    if (id == 0) {
        m_sql->insertFile.bind(1, file);
        m_sql->insertFile.run();
        id = sqlite3_last_insert_rowid(m_db);
    }
    return id;
}

int TranslationMemory::import(const MemoryBatch &batch)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int added = 0;
    bool open = false;
    TermCounts newTerms;  // counted here, written once per transaction
    Variants newVariants; // likewise
    try {
        qint64 file = 0;
        int inTransaction = 0;
        for (const MemoryPair &pair : batch.pairs) {
            if (pair.source.isEmpty() || pair.target.isEmpty())
                continue;
            if (!open) {
                m_sql->begin.run();
                open = true;
                if (file == 0)
                    file = fileId(batch.file);
            }
            const quint64 hash = StableTextHash(pair.source);
            qint64 source = findSource(batch.sourceLang, pair.source, hash);
            bool known = false;
            if (source == 0) {
                m_sql->insertSource.bind(1, batch.sourceLang);
                m_sql->insertSource.bind(2, qint64(hash));
                m_sql->insertSource.bindUnits(3, pair.source);
                m_sql->insertSource.run();
                source = sqlite3_last_insert_rowid(m_db);
                for (const quint64 variant : DeletionVariants(pair.source))
                    newVariants.emplace_back(variant, source);
                for (const quint64 half : HalfKeys(pair.source))
                    newVariants.emplace_back(half, source);
                m_sql->indexSource.bind(1, source);
                m_sql->indexSource.bind(2, pair.source);
                m_sql->indexSource.run();
                countTrigrams(pair.source, newTerms);
            } else {
                // Rows written before texts were kept as units hold UTF-8 text.
                SqliteStatement &same = m_sql->entryKnown;
                same.bind(1, source);
                same.bind(2, batch.targetLang);
                same.bindUnits(3, pair.target);
                same.bind(4, pair.target);
                known = same.step();
                same.reset();
            }
            if (!known) {
                SqliteStatement &insert = m_sql->insertEntry;
                insert.bind(1, source);
                insert.bind(2, batch.targetLang);
                insert.bindUnits(3, pair.target);
                insert.bind(4, file);
                insert.bind(5, pair.key);
                insert.bind(6, now);
                insert.run();
                ++added;
            }
            if (++inTransaction == PairsPerTransaction) {
                flushTermCounts(newTerms);
                flushVariants(newVariants);
                m_sql->commit.run();
                open = false;
                inTransaction = 0;
            }
        }
        if (open) {
            flushTermCounts(newTerms);
            flushVariants(newVariants);
            m_sql->commit.run();
        }
    } catch (const SqliteFailure &failure) {
        if (open)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        fail(failure.message);
    }
    return added;
}

void TranslationMemory::flushTermCounts(TermCounts &terms)
{
    for (const auto &[packed, count] : terms) {
        const QChar term[3] = {QChar(char16_t(packed >> 32)), QChar(char16_t(packed >> 16)),
                               QChar(char16_t(packed))};
        m_sql->countTerm.bind(1, QString(term, 3));
        m_sql->countTerm.bind(2, count);
        m_sql->countTerm.run();
    }
    terms.clear();
}

std::optional<QString> TranslationMemory::exactTarget(int sourceLang, int targetLang,
                                                      const QString &source)
{
    try {
        const qint64 id = findSource(sourceLang, source, StableTextHash(source));
        if (id == 0)
            return std::nullopt;
        SqliteStatement &newest = m_sql->newestTarget;
        newest.bind(1, id);
        newest.bind(2, targetLang);
        std::optional<QString> target;
        if (newest.step())
            target = newest.units(0);
        newest.reset();
        return target;
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
}

std::vector<MemorySource> TranslationMemory::sourcesOf(int sourceLang, int targetLang,
                                                       const QString &target, int scanned)
{
    std::vector<MemorySource> found;
    if (target.isEmpty())
        return found;
    try {
        SqliteStatement &query = m_sql->sourcesOfTarget;
        query.bindUnits(1, target);
        query.bind(2, target);
        query.bind(3, targetLang);
        query.bind(4, sourceLang);
        query.bind(5, scanned);
        while (query.step())
            found.push_back({query.units(0), query.integer(1)});
        query.reset();
    } catch (const SqliteFailure &failure) {
        m_sql->sourcesOfTarget.reset();
        fail(failure.message);
    }
    return found;
}

void TranslationMemory::checkIntegrity()
{
    try {
        // The full check: the quick one skips whether each index's entries match its table,
        // and an index at odds with it answers "no match" where the table has one.
        SqliteStatement check(m_db, "PRAGMA integrity_check");
        QStringList problems;
        while (check.step()) {
            if (const QString line = check.text(0); line != QLatin1String("ok"))
                problems.append(line);
        }
        if (!problems.isEmpty())
            fail(QStringLiteral("it is damaged (%1)").arg(problems.first()));
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
}

qint64 TranslationMemory::entryCount()
{
    try {
        m_sql->countEntries.step();
        const qint64 count = m_sql->countEntries.integer(0);
        m_sql->countEntries.reset();
        return count;
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
}

qint64 TranslationMemory::sourceCount()
{
    try {
        m_sql->countSources.step();
        const qint64 count = m_sql->countSources.integer(0);
        m_sql->countSources.reset();
        return count;
    } catch (const SqliteFailure &failure) {
        fail(failure.message);
    }
}
