// Encryption at rest. A database created with a password is encrypted page by page (ChaCha20,
// every page authenticated by a Poly1305 tag); its first 16 bytes are the salt of its key, which is
// derived from the password once per process and salt and handed to SQLite raw. A database without
// a password stays plain SQLite. A protected file of the earlier plain format (a plain file with a
// password check) is converted into an encrypted one the first time it opens with its password.
#pragma once

#include "engine.h"

#include <QByteArray>

#include <memory>
#include <utility>

namespace jet::detail {

// The key derivation's cost is the engine's, never the file's: a file can ask for none.
inline constexpr int kKeyIterations = 200000;
inline constexpr int kSaltSize = 16;
inline constexpr int kKeySize = 32;
// Bytes the cipher keeps at the end of every page: a nonce and the tag.
inline constexpr int kReservedBytes = 32;

enum class FileFormat {
    Plain,      // SQLite's own header, or an empty file
    Encrypted,  // a salt, then the page header the cipher keeps in clear, within the cipher's bounds
    Unknown,    // anything else: no database of ours, or a damaged one
};

// What the file at path (absolute) holds, read through SQLite's file layer so that no lock that
// another connection of this process holds on the file is lost. For Encrypted, salt receives the
// file's salt. Io when the file cannot be read.
FileFormat fileFormat(const QString& path, QByteArray* salt = nullptr);

struct CipherKey {
    QByteArray key;
    QByteArray salt;
    bool newFile = false;  // the salt is written into the file, which has no pages yet
};
// The key for a file with this salt (a derivation only the first time in the process).
CipherKey deriveKey(const QString& password, const QByteArray& salt, bool newFile);

// Gives the key to a connection just opened, before anything is read from the file.
void applyKey(sqlite3* db, const QString& path, const CipherKey& key);

// Encrypts the plain protected file that the connection has open (its password already checked):
// an encrypted copy is made beside it and renamed over it, so the path names either the old file or
// the whole new one. Waits for other connections as a write does, then keeps the old file locked
// for the rest of the process. Returns false when another process converted the file meanwhile;
// either way the caller opens the file again by its name.
bool encryptPlainFile(std::shared_ptr<Connection> plain, const QString& password, int busyTimeoutMs);

// While it lives, the connection on a plain file waits for locks as long as its busy timeout says,
// but gives up (Locked) as soon as the path names another file than the one it opened: the file was
// replaced by its encrypted copy, and the caller opens it again by its name. Locked at once when
// that happened before the watch began.
class ReplacementWatch {
public:
    ReplacementWatch(Connection& connection, const QString& path, int busyTimeoutMs);
    ~ReplacementWatch();  // back to the plain busy timeout
    ReplacementWatch(const ReplacementWatch&) = delete;
    ReplacementWatch& operator=(const ReplacementWatch&) = delete;

    // The identity of the file at path now (device and inode), or 0 and 0 when there is none.
    static std::pair<quint64, quint64> identity(const QString& path);

private:
    static int busy(void* watch, int count);
    Connection& m_connection;
    QString m_path;
    int m_timeoutMs;
    std::pair<quint64, quint64> m_identity;
    qint64 m_startMs = 0;
};

// The points between the conversion's steps, for tests that stop the process there.
enum class ConversionStep { Locked, Copied, Encrypted, Replaced };
using ConversionHook = void (*)(ConversionStep);
void setConversionHook(ConversionHook hook);

}  // namespace jet::detail
