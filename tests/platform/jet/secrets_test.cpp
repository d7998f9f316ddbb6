// The password stays in memory only while its key is derived: a process that opened a database
// with it, and keeps the database open, holds no copy of it, in UTF-8 or in UTF-16, anywhere in its
// memory.
#include "jet_fixture.h"

#include <QFile>
#include <QProcess>

#include <cstring>
#include <ostream>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace jet::testing {
namespace {

// How often the bytes occur in the writable memory of the process: its heap, stacks and data, where
// a copy made at run time lies. Mappings larger than any heap of the helper (the sanitizer's
// shadow) are passed over.
int occurrences(qint64 pid, const QByteArray& needle)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const int mem = ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit().constData(), O_RDONLY);
    if (mem < 0)
        return -1;
    int found = 0;
    QByteArray chunk;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith("rw"))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const quint64 begin = range.value(0).toULongLong(nullptr, 16);
        const quint64 end = range.value(1).toULongLong(nullptr, 16);
        if (end <= begin || end - begin > (quint64(64) << 20))
            continue;
        chunk.resize(static_cast<qsizetype>(end - begin));
        const ssize_t n = ::pread(mem, chunk.data(), static_cast<size_t>(chunk.size()), static_cast<off_t>(begin));
        for (const char* at = chunk.constData(); n > 0;) {
            const auto left = static_cast<size_t>(chunk.constData() + n - at);
            at = static_cast<const char*>(::memmem(at, left, needle.constData(), static_cast<size_t>(needle.size())));
            if (!at)
                break;
            ++found;
            ++at;
        }
    }
    ::close(mem);
    return found;
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct HeldFile {
    const char* what;
    bool earlierFormat;  // plain with the password's check, encrypted by the open
};

void PrintTo(const HeldFile& file, std::ostream* os)
{
    *os << file.what;
}

class Secrets : public ::testing::TestWithParam<HeldFile> { };

TEST_P(Secrets, AProcessThatOpenedTheDatabaseKeepsNoCopyOfThePassword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clinica.mdb");
    // Made of pieces, so that no literal of it lies in the helper's program.
    const QString password = QStringLiteral("Qx7-") + QString::number(::getpid()) + QStringLiteral("-ñandú;Zp");
    if (GetParam().earlierFormat) {
        Database::create(path);
        Database::open(path)->appendTable(datedTable());
        writeEarlierCheck(path, password);
    } else {
        Database::create(path, password);
        Database::open(path, password)->appendTable(datedTable());
    }

    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QStringLiteral(PASSWORD_HOLDER_PATH), {path});
    ASSERT_TRUE(holder.waitForStarted(10000));
    holder.write(password.toUtf8() + '\n');
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readLine(), "ready\n");
    if (GetParam().earlierFormat) {
        EXPECT_EQ(detail::fileFormat(path), detail::FileFormat::Encrypted);
    }

    // The check finds a text that the helper holds: the path of its database.
    ASSERT_GT(occurrences(holder.processId(), path.toUtf8()), 0) << "the helper's memory cannot be read";
    EXPECT_EQ(occurrences(holder.processId(), password.toUtf8()), 0) << "in UTF-8";
    EXPECT_EQ(occurrences(holder.processId(), utf16(password)), 0) << "in UTF-16";

    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, Secrets,
                         ::testing::Values(HeldFile{"encrypted", false}, HeldFile{"earlier format", true}),
                         [](const auto& info) { return info.param.earlierFormat ? "EarlierFormat" : "Encrypted"; });

}  // namespace
}  // namespace jet::testing
