#include "cipher.h"

#include "catalog.h"
#include "password.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet::detail {
namespace {

constexpr char kCipher[] = "chacha20";

std::atomic<ConversionHook> conversionHook{nullptr};

void reached(ConversionStep step)
{
    if (const ConversionHook hook = conversionHook.load())
        hook(step);
}

[[noreturn]] void unreadable(const QString& path)
{
    throw Error(ErrorKind::Io, QStringLiteral("No se pudo abrir la base de datos: %1").arg(path), SQLITE_CANTOPEN);
}

[[noreturn]] void conversionFailed(const QString& path)
{
    throw Error(ErrorKind::Io, QStringLiteral("No se pudo cifrar la base de datos: %1").arg(path));
}

// "raw:" and the key (and the salt for a new file): SQLite takes the key as it is, without a
// derivation of its own.
QByteArray rawKey(const CipherKey& key)
{
    QByteArray raw = QByteArrayLiteral("raw:");
    raw += key.key;
    if (key.newFile)
        raw += key.salt;
    return raw;
}

// Sets one of the cipher's parameters on the connection and reads it back.
bool pin(sqlite3* db, const char* parameter, int value)
{
    sqlite3mc_config_cipher(db, kCipher, parameter, value);
    return sqlite3mc_config_cipher(db, kCipher, parameter, -1) == value;
}

void removeWithJournal(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path);
}

// A rename is durable once the folder that holds the name is on disk.
void syncFolder(const QString& file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file's exclusive lock, held by a transaction that writes nothing: no other connection reads
// or writes the file while it is held. Rolled back unless kept.
class ExclusiveLock {
public:
    explicit ExclusiveLock(Connection& c) : m_c(c) { c.exec("BEGIN EXCLUSIVE"); }
    ~ExclusiveLock()
    {
        if (!m_kept && !sqlite3_get_autocommit(m_c.handle()))
            sqlite3_exec(m_c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    void keep() { m_kept = true; }

private:
    Connection& m_c;
    bool m_kept = false;
};

// Connections that keep a replaced file locked until the process ends. Another process that opened
// the old file before it was replaced must never read it again: its journal would have the name of
// the new file's journal, and SQLite would take the new file's journal for its own and play it into
// the old file. The lock makes such a reader wait and give up, and open the file again by its name.
void keepLocked(std::shared_ptr<Connection> connection)
{
    static std::mutex mutex;
    static std::vector<std::shared_ptr<Connection>> replaced;
    const std::lock_guard guard(mutex);
    replaced.push_back(std::move(connection));
}

// Copies the file that the connection holds locked, byte for byte, through its own file handle.
void copyLockedFile(Connection& c, const QString& path, const QString& target)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(c.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        conversionFailed(path);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        conversionFailed(path);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        conversionFailed(path);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size; offset += chunk.size()) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(chunk.size(), size - offset));
        if (file->pMethods->xRead(file, chunk.data(), n, offset) != SQLITE_OK)
            conversionFailed(path);
        // A file in write-ahead mode keeps committed pages beside it: its bytes alone are not the
        // database. No build of ours makes one; it is left as it is.
        if (offset == 0 && (n < 100 || chunk[18] != 1 || chunk[19] != 1))
            conversionFailed(path);
        if (out.write(chunk.constData(), n) != n)
            conversionFailed(path);
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        conversionFailed(path);
}

// A failure of SQLite on the connection, reported for the database at path.
void check(const Connection& c, int rc, const QString& path)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        raise(SQLite::Exception(c.handle(), rc), path);
}

}  // namespace

FileFormat fileFormat(const QString& path, QByteArray* salt)
{
    // Through SQLite's own file layer: closing a descriptor of our own on a file that a connection
    // of this process holds locked would drop that connection's locks.
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!vfs)
        unreadable(path);
    const QByteArray nativeName = QFile::encodeName(path);
    sqlite3_filename name = sqlite3_create_filename(nativeName.constData(), "", "", 0, nullptr);
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!name || !file) {
        sqlite3_free_filename(name);
        sqlite3_free(file);
        unreadable(path);
    }
    std::memset(file, 0, static_cast<size_t>(vfs->szOsFile));
    unsigned char head[100] = {};
    sqlite3_int64 size = 0;
    int flags = 0;
    int rc = vfs->xOpen(vfs, name, file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags);
    if (rc == SQLITE_OK)
        rc = file->pMethods->xFileSize(file, &size);
    const int wanted = static_cast<int>(std::min<sqlite3_int64>(size, sizeof head));
    if (rc == SQLITE_OK && wanted > 0)
        rc = file->pMethods->xRead(file, head, wanted, 0);
    if (file->pMethods)
        file->pMethods->xClose(file);
    sqlite3_free(file);
    sqlite3_free_filename(name);
    if (rc != SQLITE_OK)
        unreadable(path);

    if (size == 0 || (wanted >= 16 && std::memcmp(head, "SQLite format 3", 16) == 0))
        return FileFormat::Plain;
    if (wanted < 24)
        return FileFormat::Unknown;
    // Bytes 16 to 23 of the first page stay in clear: the page size, the format versions, the bytes
    // reserved on each page and SQLite's fixed payload fractions. Anything else is not a file the
    // cipher wrote, and a reserve other than the cipher's own would turn its tags off.
    int pageSize = head[16] << 8 | head[17];
    if (pageSize == 1)
        pageSize = 65536;
    const bool sane = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0
        && (head[18] == 1 || head[18] == 2) && (head[19] == 1 || head[19] == 2) && head[20] == kReservedBytes
        && head[21] == 64 && head[22] == 32 && head[23] == 32 && size >= pageSize;
    if (!sane)
        return FileFormat::Unknown;
    if (salt)
        *salt = QByteArray(reinterpret_cast<const char*>(head), kSaltSize);
    return FileFormat::Encrypted;
}

CipherKey deriveKey(const QString& password, const QByteArray& salt, bool newFile)
{
    CipherKey k;
    k.salt = salt;
    k.newFile = newFile;
    const Utf8Secret utf8(password);
    k.key = cachedPbkdf2Sha256(utf8.bytes(), salt, kKeyIterations, kKeySize);
    return k;
}

void applyKey(sqlite3* db, const QString& path, const CipherKey& key)
{
    const int cipher = sqlite3mc_cipher_index(kCipher);
    bool ok = cipher > 0 && key.key.size() == kKeySize && key.salt.size() == kSaltSize;
    if (ok) {
        sqlite3mc_config(db, "cipher", cipher);
        ok =
            sqlite3mc_config(db, "cipher", -1) == cipher && pin(db, "legacy", 0) && pin(db, "plaintext_header_size", 0);
        sqlite3mc_config(db, "hmac_check", 1);
        ok = ok && sqlite3mc_config(db, "hmac_check", -1) == 1;
    }
    if (ok) {
        QByteArray raw = rawKey(key);
        ok = sqlite3_key_v2(db, "main", raw.constData(), static_cast<int>(raw.size())) == SQLITE_OK;
        wipe(raw);
    }
    if (!ok)
        throw Error(ErrorKind::Io, QStringLiteral("No se pudo abrir la base de datos cifrada: %1").arg(path));
}

bool encryptPlainFile(std::shared_ptr<Connection> plain, const QString& password, int busyTimeoutMs)
{
    const QString path = plain->path();
    noteWriteBegun();
    ExclusiveLock lock(*plain);
    // Another process may have converted the file while this one waited; this connection then holds
    // the old file, which no longer has the name.
    if (fileFormat(path) != FileFormat::Plain)
        return false;
    reached(ConversionStep::Locked);

    const QString temporary = path + QStringLiteral("-encrypting");
    removeWithJournal(temporary);  // what a stopped conversion left
    try {
        // With the lock held no journal is pending and nobody writes: the bytes are the database.
        copyLockedFile(*plain, path, temporary);
        reached(ConversionStep::Copied);
        CipherKey key = deriveKey(password, randomSalt(), true);
        {
            Connection copy(temporary, false, busyTimeoutMs);
            // The cipher is the check now; the rewrite below leaves nothing of the old rows.
            copy.exec("DELETE FROM _jet_meta WHERE key LIKE 'password.%'");
            // The rewrite attaches a database of its own in memory.
            sqlite3_limit(copy.handle(), SQLITE_LIMIT_ATTACHED, 1);
            QByteArray raw = rawKey(key);
            const int rc = sqlite3_rekey_v2(copy.handle(), "main", raw.constData(), static_cast<int>(raw.size()));
            wipe(raw);
            check(copy, rc, path);
        }
        reached(ConversionStep::Encrypted);
        {
            QByteArray salt;
            if (fileFormat(temporary, &salt) != FileFormat::Encrypted || salt != key.salt)
                conversionFailed(path);
            key.newFile = false;
            Connection readBack(temporary, false, busyTimeoutMs, &key);
            checkFormat(readBack);
            const bool whole = readBack.guard([&] {
                auto st = readBack.statement("PRAGMA quick_check");
                return st->executeStep() && st->getColumn(0).getString() == "ok";
            });
            if (!whole)
                conversionFailed(path);
        }
        // Whoever could read and write the old file can the new one.
        QFile::setPermissions(temporary, QFile::permissions(path));
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            conversionFailed(path);
    } catch (const SQLite::Exception& e) {
        removeWithJournal(temporary);
        raise(e, path);
    } catch (...) {
        removeWithJournal(temporary);
        throw;
    }
    lock.keep();
    keepLocked(std::move(plain));
    syncFolder(path);
    reached(ConversionStep::Replaced);
    return true;
}

ReplacementWatch::ReplacementWatch(Connection& connection, const QString& path, int busyTimeoutMs)
    : m_connection(connection), m_path(path), m_timeoutMs(busyTimeoutMs), m_identity(identity(path))
{
    sqlite3_busy_handler(connection.handle(), &ReplacementWatch::busy, this);
}

ReplacementWatch::~ReplacementWatch()
{
    sqlite3_busy_timeout(m_connection.handle(), m_timeoutMs);
}

std::pair<quint64, quint64> ReplacementWatch::identity(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

int ReplacementWatch::busy(void* self, int count)
{
    auto* watch = static_cast<ReplacementWatch*>(self);
    const qint64 now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (count == 0)
        watch->m_startMs = now;
    if (identity(watch->m_path) != watch->m_identity || now - watch->m_startMs >= watch->m_timeoutMs)
        return 0;
    sqlite3_sleep(5);
    return 1;
}

void setConversionHook(ConversionHook hook)
{
    conversionHook.store(hook);
}

}  // namespace jet::detail
