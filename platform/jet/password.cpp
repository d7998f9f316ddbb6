#include "password.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <sqlite3mc_kdf.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace jet::detail {

namespace {
std::atomic<quint64> derivations{0};
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    ++derivations;
    QByteArray key(length, Qt::Uninitialized);
    sqlite3mc_pbkdf2_sha256(reinterpret_cast<const unsigned char*>(password.constData()),
                            static_cast<size_t>(password.size()),
                            reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<size_t>(salt.size()),
                            static_cast<unsigned int>(iterations), reinterpret_cast<unsigned char*>(key.data()),
                            static_cast<size_t>(length));
    return key;
}

quint64 derivationsRun()
{
    return derivations.load();
}

QByteArray cachedPbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    // Keyed by a digest of the inputs, so the cache itself holds no password.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(QByteArray::number(iterations) + ':' + QByteArray::number(length) + ':');
    h.addData(password);
    const QByteArray key = h.result();

    static std::mutex mutex;
    static std::deque<std::pair<QByteArray, QByteArray>> cache;
    constexpr size_t kEntries = 16;
    {
        const std::lock_guard lock(mutex);
        for (const auto& [k, v] : cache) {
            if (k == key)
                return v;
        }
    }
    QByteArray derived = pbkdf2Sha256(password, salt, iterations, length);
    const std::lock_guard lock(mutex);
    cache.emplace_front(key, derived);
    if (cache.size() > kEntries)
        cache.pop_back();
    return derived;
}

QByteArray randomSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

bool equalDigests(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace jet::detail
