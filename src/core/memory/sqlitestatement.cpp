/*
 * Runs prepared SQLite statements and turns errors from preparing, stepping and executing into
 * SqliteFailure. A caller binds parameters (counted from 1), steps, reads columns (counted from 0)
 * while a row is there, and resets before binding anew. The object owns its statement but only
 * borrows the connection, which step() still needs for error details.
 */
#include "sqlitestatement.h"

#include <utility>

namespace {
[[noreturn]] void fail(sqlite3 *db, int code)
{
    throw SqliteFailure{code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // The old statement passes to `other`, whose destructor finalizes it; self-assignment changes
    // nothing.
    std::swap(m_db, other.m_db);
    std::swap(m_stmt, other.m_stmt);
    return *this;
}

void SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteStatement::bind(int index, const QString &text)
{
    // The length is in bytes: 5 units give 10. SQLite takes its own copy, so `text` may go before
    // the step.
    sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void SqliteStatement::bindUnits(int index, const QString &text)
{
    // A zero-length blob, not NULL, for the empty text.
    sqlite3_bind_blob(m_stmt, index, text.isEmpty() ? "" : static_cast<const void *>(text.utf16()),
                      int(text.size() * 2), SQLITE_TRANSIENT);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Code and message are read before the reset, a further call on the connection that could
    // replace them.
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    throw SqliteFailure{code ? code : rc, message};
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bound values; cleared parameters read as NULL.
    sqlite3_clear_bindings(m_stmt);
}

QString SqliteStatement::text(int column) const
{
    const void *data = sqlite3_column_text16(m_stmt, column);
    // Asked after the text call, so it counts the UTF-16 form.
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return QString(reinterpret_cast<const QChar *>(data), bytes / 2);
}

QString SqliteStatement::units(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_BLOB)
        return text(column);
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return QString(reinterpret_cast<const QChar *>(data), bytes / 2);
}

void SqliteExec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // Copied first, because the next line frees SQLite's buffer.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteFailure{sqlite3_extended_errcode(db), message};
    }
}
