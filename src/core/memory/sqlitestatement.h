#pragma once

#include <QString>

#include <sqlite3.h>

// A prepared statement, reset after each use. Text is bound and read as UTF-16, so no
// conversion step of our own stands between QString and the database.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int index, qint64 value);
    void bind(int index, const QString &text);
    // Binds the text's UTF-16 units as they are, a blob: SQLite's own text conversion turns a
    // lone surrogate or U+FFFF into U+FFFD, so a text bound as text may read back otherwise.
    void bindUnits(int index, const QString &text);
    // True while a row is there; false when done. Throws on an error.
    bool step();
    // Runs to the end and resets.
    void run();
    void reset();

    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const;
    // A text bound by bindUnits, or one stored as text by an older version.
    QString units(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// Thrown by the statements; carries SQLite's own message. The memory turns it into a
// message that names the database file.
struct SqliteFailure
{
    int code;
    QString message;
};

// Runs SQL without results (schema, pragmas, transactions).
void SqliteExec(sqlite3 *db, const char *sql);
