/*
 * Runs the PBKDF2-HMAC-SHA256 derivations behind database keys and password checks, counts them
 * for tests, and keeps a small in-memory cache of recent results. cachedPbkdf2Sha256 answers from
 * that cache or falls through to pbkdf2Sha256, which bumps the process-wide counter that
 * derivationsRun reads. After each derivation, the stack below the caller is overwritten, and the
 * wipe functions zero the buffers that held password bytes before emptying them.
 */
#include "password.h"

#include "jet.h"

#include <QRandomGenerator>

#include <sqlite3mc_kdf.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace jet::detail {

namespace {
// Counts only the derivations pbkdf2Sha256 runs, not cache hits; atomic because connections on
// different threads may derive at once.
std::atomic<quint64> derivations{0};

// The derivation keeps the password, padded and in its two masked forms, in blocks on the stack
// that it leaves as they are. Overwrites the stack below the caller's frame, where they were.
[[gnu::noinline]] void wipeStackBelow()
{
    // noinline keeps this a frame of its own below the caller's, so its 16 KiB land where the
    // derivation's blocks were; the empty asm with a memory clobber keeps the zeroing from being
    // dropped as a dead store.
    volatile unsigned char scratch[16384];
    std::memset(const_cast<unsigned char*>(scratch), 0, sizeof scratch);
    asm volatile("" : : "r"(scratch) : "memory");
}

void derive(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length)
{
    sqlite3mc_pbkdf2_sha256(reinterpret_cast<const unsigned char*>(password.constData()),
                            static_cast<size_t>(password.size()),
                            reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<size_t>(salt.size()),
                            static_cast<unsigned int>(iterations), out, static_cast<size_t>(length));
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    ++derivations;
    QByteArray key(length, Qt::Uninitialized);
    derive(password, salt, iterations, reinterpret_cast<unsigned char*>(key.data()), length);
    wipeStackBelow();
    return key;
}

quint64 derivationsRun()
{
    return derivations.load();
}

// The lookup key is a one-iteration derivation under the password over "iterations:length:salt".
// So the same salt asked for with 20000 iterations and 32 bytes gets another entry than with other
// counts or lengths.
QByteArray cachedPbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    // Keyed by an HMAC of the other inputs under the password, so the cache itself holds no password.
    const QByteArray inputs = QByteArray::number(iterations) + ':' + QByteArray::number(length) + ':' + salt;
    QByteArray key(32, Qt::Uninitialized);
    derive(password, inputs, 1, reinterpret_cast<unsigned char*>(key.data()), 32);
    wipeStackBelow();

    // Static locals: one cache and one lock shared by every thread and connection of the process.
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
    // The slow derivation runs outside the lock, so two threads that miss at once may both derive
    // and both insert; lookups return the first match either way.
    QByteArray derived = pbkdf2Sha256(password, salt, iterations, length);
    const std::lock_guard lock(mutex);
    // Newest first; a 17th entry pushes out the oldest one.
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

Utf8Secret::Utf8Secret(const QString& text) : m_bytes(text.toUtf8())
{
}

Utf8Secret::~Utf8Secret()
{
    wipe(m_bytes);
}

void wipe(QString& text)
{
    // Only a buffer this string alone owns is zeroed, over its whole capacity rather than its
    // size, so bytes left past the end by a longer earlier value go too.
    if (!text.isEmpty() && text.isDetached())
        explicit_bzero(text.data(), static_cast<size_t>(text.capacity()) * sizeof(QChar));
    text.clear();
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        explicit_bzero(bytes.data(), static_cast<size_t>(bytes.capacity()));
    bytes.clear();
}

bool equalDigests(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Every byte's difference is ORed in rather than returning at the first mismatch, so the time
    // depends only on the length.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace jet::detail

namespace jet {

void forgetPassword(QString& password)
{
    detail::wipe(password);
}

}  // namespace jet
