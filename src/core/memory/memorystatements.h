#pragma once

#include "sqlitestatement.h"
#include "translationmemory.h"

// The prepared statements of one connection.
struct TranslationMemory::Statements
{
    explicit Statements(sqlite3 *db);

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
