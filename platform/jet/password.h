// Key derivation from the database password: PBKDF2-HMAC-SHA256 over a random salt, for the key of
// an encrypted file and for the password check of the earlier plain files. The password itself is
// never stored: the copies made for a derivation are wiped when it ends, and the derived keys serve
// later connections.
#pragma once

#include <QByteArray>
#include <QString>

namespace jet::detail {

inline constexpr int kPasswordIterations = 20000;

// PBKDF2-HMAC-SHA256; iterations and length at least 1.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length = 32);
// How many derivations this process has run (not those the cache answered), for tests.
quint64 derivationsRun();
// The same, remembered for the process: each connection checks the password, and the slow
// derivation need run only once per salt and password. The cache lives in memory only.
QByteArray cachedPbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length = 32);
QByteArray randomSalt();
// Compares in time that does not depend on where the two differ.
bool equalDigests(const QByteArray& a, const QByteArray& b);

// The password as UTF-8, in a buffer of its own that is wiped when it goes.
class Utf8Secret {
public:
    explicit Utf8Secret(const QString& text);
    ~Utf8Secret();
    Utf8Secret(const Utf8Secret&) = delete;
    Utf8Secret& operator=(const Utf8Secret&) = delete;
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Overwrites the text with zeros and empties it. A text whose data another copy shares is only
// emptied: the other copy's owner wipes it.
void wipe(QString& text);
void wipe(QByteArray& bytes);

}  // namespace jet::detail
