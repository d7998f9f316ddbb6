/*
 * Holds the engine's process-wide settings, its name rules and the Connection that owns one SQLite
 * handle. Connection caches prepared statements by their SQL text and lends them as Leases, which
 * reset and unbind them on release; a statement already lent out gets a private copy instead. A
 * user transaction takes the write lock with BEGIN IMMEDIATE, and a WriteTransaction inside it
 * becomes the savepoint jet_write; otherwise the WriteTransaction begins its own transaction.
 * raise maps SQLite's primary result code to a jet::Error kind. Ending a user transaction bumps
 * the connection's generation and tells each attached observer.
 */
#include "engine.h"

#include "cipher.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace jet {

namespace {
// Read by every open that is given no timeout of its own, so a change applies only to later opens.
std::atomic<int> busyTimeout{detail::kDefaultBusyTimeoutMs};
std::atomic<quint64> writesBegun{0};
}  // namespace

void setDefaultBusyTimeout(int milliseconds)
{
    // Negative values are stored as 0; for example, -100 stores 0.
    busyTimeout.store(std::max(milliseconds, 0));
}

int defaultBusyTimeout()
{
    return busyTimeout.load();
}

quint64 writeTransactionCount()
{
    return writesBegun.load();
}

// A sqliteCode of 0 marks an error the engine raised itself, not one that SQLite reported.
Error::Error(ErrorKind kind, const QString& message) : Error(kind, message, 0)
{
}

Error::Error(ErrorKind kind, const QString& message, int sqliteCode)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_sqliteCode(sqliteCode)
{
}

namespace detail {

void noteWriteBegun()
{
    ++writesBegun;
}

QString normalizedName(const QString& name)
{
    // NFC makes a precomposed "é" and an "e" followed by a combining accent the same string.
    return name.normalized(QString::NormalizationForm_C);
}

bool isAscii(const QString& s)
{
    // Any UTF-16 code unit at or above 0x80, surrogate halves included, makes the string
    // non-ASCII.
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // ASCII is its own normal form, and folds case only within ASCII.
    if (isAscii(a) && isAscii(b))
        return a.size() == b.size() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
    // Names outside ASCII are both normalized first, so "É" written with a combining accent
    // matches "é" in either case.
    return QString::compare(normalizedName(a), normalizedName(b), Qt::CaseInsensitive) == 0;
}

bool isReservedName(const QString& name)
{
    // The prefixes are compared without regard to case, so "_JET_x" and "SQLITE_stat" are both
    // reserved.
    return name.startsWith(QLatin1String("_jet_"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

void checkName(const QString& name, const char* what)
{
    // Jet's rules, less the length: no leading blank, no control characters, none of . ! ` [ ].
    bool ok = !name.isEmpty() && name.size() <= 64 && !name.front().isSpace() && !isReservedName(name);
    // Every UTF-16 code unit is checked; those below 0x20 are the control characters.
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('`')
            || c == QLatin1Char('[') || c == QLatin1Char(']'))
            ok = false;
    }
    if (!ok)
        throw Error(ErrorKind::InvalidName,
                    QStringLiteral("El nombre de %1 no es válido: «%2»").arg(QString::fromUtf8(what), name));
}

std::string quoted(const QString& identifier)
{
    QString q = identifier;
    // For example, a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return ('"' + q + '"').toStdString();
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return QStringLiteral("Sí/No");
    case FieldType::Byte: return QStringLiteral("Byte");
    case FieldType::Integer: return QStringLiteral("Entero");
    case FieldType::Long: return QStringLiteral("Entero largo");
    case FieldType::Currency: return QStringLiteral("Moneda");
    case FieldType::Single: return QStringLiteral("Simple");
    case FieldType::Double: return QStringLiteral("Doble");
    case FieldType::Date: return QStringLiteral("Fecha/Hora");
    case FieldType::Text: return QStringLiteral("Texto");
    case FieldType::Memo: return QStringLiteral("Memo");
    }
    // Reached only for a value outside the enumeration, which gives an empty string.
    return {};
}

namespace {

std::string openName(const QString& path)
{
    // An absolute path never starts with "file:", so SQLite cannot take it for a URI.
    return path.toStdString();
}

}  // namespace

Connection::Connection(const QString& path, bool create, int busyTimeoutMs, const CipherKey* key)
    : m_path(path),
      // NOMUTEX: a connection is only ever used by the thread that opened it.
      m_db(openName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0),
           busyTimeoutMs)
{
    // The key is applied before configure runs any statement on the handle.
    if (key)
        applyKey(handle(), path, *key);
    configure();
}

Connection::~Connection()
{
    // If SQLite has already ended the transaction, autocommit is back on and nothing is sent.
    if (m_userTransaction && !sqlite3_get_autocommit(handle()))
        sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_cache.clear();
}

void Connection::configure()
{
    sqlite3* h = handle();
    // The file is untrusted: nothing in it may run code or reach outside it.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // A mistyped identifier must fail, not turn into a string literal.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // With no database allowed to attach, no statement can reach another file through ATTACH.
    sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, 0);
    // SQLite then checks cell sizes as it reads each page and reports corruption instead of
    // reading past a cell.
    sqlite3_exec(h, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
}

void Connection::setBusyTimeout(int milliseconds)
{
    guard([&] { m_db.setBusyTimeout(milliseconds); });
}

Connection::Lease::Lease(SQLite::Statement* stmt, bool* busy, std::unique_ptr<SQLite::Statement> owned)
    : m_stmt(stmt), m_busy(busy), m_owned(std::move(owned))
{
}

Connection::Lease::Lease(Lease&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_busy(std::exchange(other.m_busy, nullptr)),
      m_owned(std::move(other.m_owned))
{
}

Connection::Lease::~Lease()
{
    // A lease that was moved from has a null statement and does nothing.
    if (!m_stmt)
        return;
    // Resetting ends the statement's read, so the lease holds no lock once it is gone; errors are
    // swallowed because this is a destructor.
    m_stmt->tryReset();
    try {
        m_stmt->clearBindings();
    } catch (...) {
    }
    // Only cached statements have a busy flag; a private copy is finalized when m_owned is
    // destroyed.
    if (m_busy)
        *m_busy = false;
}

Connection::Lease Connection::statement(const std::string& sql)
{
    return guard([&] {
        // The key is the exact SQL text: two texts that differ only in spacing get two entries.
        auto it = m_cache.find(sql);
        if (it == m_cache.end()) {
            Cached entry;
            entry.stmt = std::make_unique<SQLite::Statement>(m_db, sql);
            it = m_cache.emplace(sql, std::move(entry)).first;
        }
        Cached& c = it->second;
        // For example, while rows of one lease are stepped, a nested call for the same SQL gets a
        // fresh statement, which is finalized when its own lease ends.
        if (c.busy) {
            // Already in use further up the stack: a statement of its own.
            auto own = std::make_unique<SQLite::Statement>(m_db, sql);
            SQLite::Statement* raw = own.get();
            return Lease(raw, nullptr, std::move(own));
        }
        c.busy = true;
        return Lease(c.stmt.get(), &c.busy, nullptr);
    });
}

void Connection::exec(const char* sql)
{
    guard([&] { m_db.exec(sql); });
}

void raise(const SQLite::Exception& e, const QString& m_path)
{
    // Extended codes are masked to the primary one: SQLITE_BUSY_SNAPSHOT (517) & 0xff gives 5,
    // SQLITE_BUSY, and so maps to Locked.
    const int code = e.getErrorCode() & 0xff;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw Error(ErrorKind::Locked,
                    QStringLiteral("La base de datos está bloqueada por otro usuario o proceso: %1").arg(m_path), code);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw Error(ErrorKind::NotADatabase,
                    QStringLiteral("El archivo no es una base de datos válida o está dañado: %1").arg(m_path), code);
    case SQLITE_READONLY:
        throw Error(ErrorKind::Io, QStringLiteral("La base de datos es de sólo lectura: %1").arg(m_path), code);
    case SQLITE_FULL:
        throw Error(ErrorKind::Io, QStringLiteral("No queda espacio para la base de datos: %1").arg(m_path), code);
    case SQLITE_CANTOPEN:
        throw Error(ErrorKind::Io, QStringLiteral("No se pudo abrir la base de datos: %1").arg(m_path), code);
    default:
        throw Error(ErrorKind::Io,
                    QStringLiteral("Error de la base de datos (%1): %2").arg(m_path, QString::fromUtf8(e.what())),
                    code);
    }
}

void Connection::beginUserTransaction()
{
    if (m_userTransaction)
        throw Error(ErrorKind::InvalidState, QStringLiteral("Ya hay una transacción abierta"));
    // The begin is counted before BEGIN runs, so a BEGIN that fails is counted too. The flag is
    // set, and observers are told, only once BEGIN has succeeded.
    noteWriteBegun();
    exec("BEGIN IMMEDIATE");
    m_userTransaction = true;
    // A copy of the list, since an observer may attach or detach during the call.
    for (TransactionObserver* o : std::vector<TransactionObserver*>(m_observers))
        o->transactionBegun();
}

void Connection::commitUserTransaction()
{
    if (!m_userTransaction)
        throw Error(ErrorKind::InvalidState, QStringLiteral("No hay una transacción abierta"));
    // Autocommit being on while the flag is still set means SQLite ended the transaction itself;
    // the flag is cleared and observers hear of a rollback before the throw.
    if (sqlite3_get_autocommit(handle())) {
        // SQLite gave the transaction up after an error; nothing of it was kept.
        noteAutomaticRollback();
        throw Error(ErrorKind::Io, QStringLiteral("La transacción se canceló por un error de la base de datos"));
    }
    exec("COMMIT");  // on failure the transaction stays open for a rollback
    endUserTransaction(true);
}

void Connection::rollbackUserTransaction()
{
    if (!m_userTransaction)
        throw Error(ErrorKind::InvalidState, QStringLiteral("No hay una transacción abierta"));
    // ROLLBACK is sent only while SQLite still has a transaction, and its result is ignored; the
    // flag is cleared in either case.
    if (!sqlite3_get_autocommit(handle()))
        sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    endUserTransaction(false);
}

void Connection::noteAutomaticRollback() noexcept
{
    if (m_userTransaction)
        endUserTransaction(false);
}

void Connection::endUserTransaction(bool committed) noexcept
{
    m_userTransaction = false;
    // The generation moves on commit and rollback alike, so cached rows are re-read after both.
    bump();
    for (TransactionObserver* o : std::vector<TransactionObserver*>(m_observers))
        o->transactionEnded(committed);
}

void Connection::attach(TransactionObserver* observer)
{
    m_observers.push_back(observer);
}

void Connection::detach(TransactionObserver* observer) noexcept
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

RawStatement::RawStatement(const Connection& connection, const std::string& sql) : m_connection(connection)
{
    const int rc = sqlite3_prepare_v2(connection.handle(), sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_stmt);
}

void RawStatement::bind(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
}

bool RawStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    // A row leaves the statement positioned on it; DONE and errors both reset it, so it holds no
    // lock afterwards.
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return false;
    }
    sqlite3_reset(m_stmt);
    fail(rc);
}

void RawStatement::fail(int code) const
{
    // Builds the exception from the handle, so the resulting error carries SQLite's message for
    // the code.
    raise(SQLite::Exception(m_connection.handle(), code), m_connection.path());
}

WriteTransaction::WriteTransaction(Connection& connection, bool rowsChange)
    : m_connection(connection), m_rowsChange(rowsChange)
{
    if (connection.inUserTransaction()) {
        // Not counted as a write begun: the user transaction was already counted by
        // beginUserTransaction.
        m_savepoint = true;
        connection.exec("SAVEPOINT jet_write");
    } else {
        // IMMEDIATE takes the write lock at once, so the busy timeout applies and no reader has to be
        // upgraded into a writer later (which SQLite would refuse without waiting).
        noteWriteBegun();
        connection.exec("BEGIN IMMEDIATE");
    }
}

WriteTransaction::~WriteTransaction()
{
    if (m_done)
        return;
    sqlite3* h = m_connection.handle();
    // Autocommit on means SQLite already rolled everything back; under a savepoint that was the
    // user's whole transaction, so the connection is told it has ended.
    if (sqlite3_get_autocommit(h)) {
        if (m_savepoint)
            m_connection.noteAutomaticRollback();
        return;
    }
    // ROLLBACK TO undoes the savepoint's writes but keeps the savepoint, so RELEASE must remove
    // it; the user's transaction stays open.
    if (m_savepoint)
        sqlite3_exec(h, "ROLLBACK TO jet_write; RELEASE jet_write", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit()
{
    m_connection.exec(m_savepoint ? "RELEASE jet_write" : "COMMIT");
    // Set only after the statement succeeds; if COMMIT or RELEASE throws, the destructor still
    // rolls back.
    m_done = true;
    // setAllowZeroLength passes false here, since its write changes no rows and the cached rows
    // stay valid.
    if (m_rowsChange)
        m_connection.bump();
}

}  // namespace detail
}  // namespace jet
