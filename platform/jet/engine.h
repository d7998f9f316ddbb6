// Internals shared by the engine's sources: the owned SQLite connection, statement leases, write
// transactions and the translation of SQLite's errors. Not part of the public interface.
#pragma once

#include "jet.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jet::detail {

inline constexpr int kDefaultBusyTimeoutMs = 5000;  // until setDefaultBusyTimeout

// Counted by writeTransactionCount(); every write transaction of the engine calls it as it begins.
void noteWriteBegun();

// The hidden key column of every table: an alias of the rowid, never reused (AUTOINCREMENT), so
// rows keep their insertion order and a recordset's keys never come to name another row.
inline constexpr char kRowKey[] = "_jet_row";
// The hidden version of every row, raised by each update: an Edit's Update checks that nobody changed
// the row since the Edit began, so no update is lost.
inline constexpr char kRowVersion[] = "_jet_version";

// Names as stored: Unicode NFC. Compared as Jet compares them: without regard to case.
QString normalizedName(const QString& name);
bool sameName(const QString& a, const QString& b);
bool isAscii(const QString& s);
// Names the engine keeps for itself (its own tables and the key column), or SQLite's.
bool isReservedName(const QString& name);
// A valid table or field name, else InvalidName.
void checkName(const QString& name, const char* what);
// An identifier quoted for SQL: double quotes, inner quotes doubled; UTF-8.
std::string quoted(const QString& identifier);

// Throws the jet::Error that matches a failure SQLite reported on the file at path.
[[noreturn]] void raise(const SQLite::Exception& e, const QString& path);

// Recordsets register with their connection so that a rollback can restore them.
class TransactionObserver {
public:
    virtual void transactionBegun() = 0;
    virtual void transactionEnded(bool committed) noexcept = 0;

protected:
    ~TransactionObserver() = default;
};

struct CipherKey;

// One owned SQLite connection, configured for untrusted files, with a cache of prepared
// statements. Statements are reset after every use, so none holds a lock between calls. Every
// connection of the engine is made here; an encrypted file's gets its key before any read.
class Connection {
public:
    Connection(const QString& path, bool create, int busyTimeoutMs, const CipherKey* key = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db.getHandle(); }
    void setBusyTimeout(int milliseconds);

    // A prepared statement for the duration of one use; reset and unbound when released.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SQLite::Statement* operator->() const { return m_stmt; }
        SQLite::Statement& operator*() const { return *m_stmt; }

    private:
        friend class Connection;
        Lease(SQLite::Statement* stmt, bool* busy, std::unique_ptr<SQLite::Statement> owned);
        SQLite::Statement* m_stmt;
        bool* m_busy;
        std::unique_ptr<SQLite::Statement> m_owned;
    };
    Lease statement(const std::string& sql);
    void exec(const char* sql);

    // Throws the jet::Error that matches SQLite's failure.
    [[noreturn]] void fail(const SQLite::Exception& e) const { raise(e, m_path); }
    // Runs f, turning SQLite's exceptions into jet::Error.
    template <typename F> decltype(auto) guard(F&& f) const
    {
        try {
            return f();
        } catch (const SQLite::Exception& e) {
            fail(e);
        }
    }

    // The caller's transaction (beginTrans); writes inside it use savepoints.
    bool inUserTransaction() const { return m_userTransaction; }
    void beginUserTransaction();
    void commitUserTransaction();
    void rollbackUserTransaction();
    // SQLite rolled the whole transaction back by itself (after some I/O errors).
    void noteAutomaticRollback() noexcept;

    // Counts the changes made through this connection; cached rows older than it are re-read.
    quint64 generation() const { return m_generation; }
    void bump() { ++m_generation; }

    void attach(TransactionObserver* observer);
    void detach(TransactionObserver* observer) noexcept;

private:
    void configure();
    void endUserTransaction(bool committed) noexcept;

    struct Cached {
        std::unique_ptr<SQLite::Statement> stmt;
        bool busy = false;
    };

    QString m_path;
    SQLite::Database m_db;
    std::map<std::string, Cached> m_cache;  // destroyed before m_db, so every statement is finalized
    bool m_userTransaction = false;
    quint64 m_generation = 0;
    std::vector<TransactionObserver*> m_observers;
};

// A statement of SQLite's C interface for the recordsets' reads, where SQLiteCpp's per-column
// objects would cost more than the read itself. Finalized by its destructor; holds no lock once
// the last row was stepped or the destructor ran.
class RawStatement {
public:
    RawStatement(const Connection& connection, const std::string& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    void bind(int index, qint64 value);
    bool step();  // true with a row; throws jet::Error

private:
    [[noreturn]] void fail(int code) const;
    const Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
};

// A short write transaction: BEGIN IMMEDIATE (or a savepoint inside the caller's transaction);
// rolled back by the destructor unless committed.
class WriteTransaction {
public:
    // rowsChange: the writes change rows, so the connection's cached rows are to be re-read.
    explicit WriteTransaction(Connection& connection, bool rowsChange = true);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_rowsChange;
    bool m_savepoint = false;
    bool m_done = false;
};

QString fieldTypeName(FieldType type);

}  // namespace jet::detail

struct jet::Database::Impl {
    std::shared_ptr<detail::Connection> connection;
};
