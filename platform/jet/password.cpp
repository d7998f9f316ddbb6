#include "password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <deque>
#include <mutex>
#include <utility>

namespace jet::detail {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray counter(4, Qt::Uninitialized);
        counter[0] = static_cast<char>(block >> 24);
        counter[1] = static_cast<char>(block >> 16);
        counter[2] = static_cast<char>(block >> 8);
        counter[3] = static_cast<char>(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        key += t;
    }
    return key.left(length);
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
