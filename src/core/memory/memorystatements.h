/*
 * Groups the SQL statements that the translation memory runs on one SQLite connection, so that
 * they can be made together and reused.
 */
#pragma once

#include "sqlitestatement.h"

// The prepared statements of one connection.
// TranslationMemory's own: it holds one for its connection.
struct MemoryStatements
{
    // SQLite ties a prepared statement to its connection: a set cannot serve another one, and must
    // be finalized before sqlite3_close can succeed.
    explicit MemoryStatements(sqlite3 *db);

    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement sourceByHash;
    SqliteStatement insertSource;
    SqliteStatement indexSource;
    SqliteStatement entryKnown;
    SqliteStatement insertEntry;
    SqliteStatement fileByPath;
    SqliteStatement insertFile;
    SqliteStatement newestTarget;
    SqliteStatement sourcesOfTarget;
    SqliteStatement termDocs;
    SqliteStatement countTerm;
    SqliteStatement termRows;
    SqliteStatement sourceById;
    SqliteStatement entriesOf;
    SqliteStatement countEntries;
    SqliteStatement countSources;
    SqliteStatement insertVariant;
    SqliteStatement variantSources;
    SqliteStatement allSources;
};
