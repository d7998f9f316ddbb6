// The programs that hold the database's password or key write no core file and are not dumpable
// from the start: read from /proc of the running processes, as another program of the user sees
// them.
#include "wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr gid_t kNoGroup = 65534;

QString bin(const QString& program)
{
    return QDir(QStringLiteral(VAZARI_BIN_DIR)).filePath(program);
}

QByteArray procFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The soft and hard core-file limits, as /proc/<pid>/limits shows them ("0 0").
QByteArray coreLimits(qint64 pid)
{
    for (const QByteArray& line : procFile(pid, "limits").split('\n')) {
        if (line.startsWith("Max core file size")) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            return fields.value(4) + ' ' + fields.value(5);
        }
    }
    return {};
}

// The kernel gives the /proc entries of a process that is not dumpable to root; a dumpable one's
// belong to its own effective user and group, which /proc/<pid>/status lists.
std::optional<bool> dumpable(qint64 pid)
{
    uint uid = 0, gid = 0;
    bool found = false;
    for (const QByteArray& line : procFile(pid, "status").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) == "Uid:")
            uid = fields.value(2).toUInt(&found);
        else if (fields.value(0) == "Gid:")
            gid = fields.value(2).toUInt(&found);
    }
    struct stat owner { };
    if (!found || ::stat(QStringLiteral("/proc/%1/status").arg(pid).toLocal8Bit().constData(), &owner) != 0)
        return std::nullopt;
    if (uid == 0 && gid == 0)
        return std::nullopt;  // root's entries are root's either way
    return owner.st_uid == uid && owner.st_gid == gid;
}

// A program started as the host starts it. Run by root, the process gets a group of its own, so
// that the owner of its /proc entries tells whether it is dumpable.
class Started {
public:
    Started(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (::geteuid() == 0) {
            m_process.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0)
                    ::_exit(127);
            });
        }
        m_process.start();
    }
    ~Started()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    QProcess& process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

    // Waits until the process has hardened itself, and says what it shows.
    void expectHardened()
    {
        ASSERT_TRUE(m_process.waitForStarted(10000));
        const bool hardened = QTest::qWaitFor(
            [&] {
                return m_process.state() != QProcess::Running
                    || (coreLimits(pid()) == "0 0" && dumpable(pid()) == false);
            },
            20000);
        ASSERT_EQ(m_process.state(), QProcess::Running) << "it ended before it could be looked at";
        EXPECT_TRUE(hardened);
        EXPECT_EQ(coreLimits(pid()), "0 0");
        EXPECT_EQ(dumpable(pid()), std::optional<bool>(false));
    }

private:
    QProcess m_process;
};

QProcessEnvironment environmentFor(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VAZARI_SYSTEM_DIR"), dir.filePath("system32"));
    env.insert(QStringLiteral("VAZARI_DB_PASSWORD"), QStringLiteral("Torv473K6"));
    return env;
}

TEST(Hardening, TheModuleWritesNoCoreAndIsNotDumpable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Started module(bin("vazari"), {QStringLiteral("\"1\"")}, environmentFor(dir));
    module.expectHardened();
}

TEST(Hardening, VazariDbWritesNoCoreAndIsNotDumpable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // It waits for its statements on the standard input, which stays open.
    Started tool(bin("vazari-db"), {bin("basegin.gio")}, environmentFor(dir));
    tool.expectHardened();
    tool.process().closeWriteChannel();
    EXPECT_TRUE(tool.process().waitForFinished(20000));
    EXPECT_EQ(tool.process().exitCode(), 0);
}

TEST(Hardening, TheHostStandInWritesNoCoreAndIsNotDumpable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The host's configuration file is a pipe: the installation waits at it until it is read.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("system32")));
    const QString config = dir.filePath("system32/pconf.vmf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
    Started host(bin("velmora"), {QStringLiteral("--install"), dir.path()}, environmentFor(dir));
    host.expectHardened();
    QFile pipe(config);
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pipe.readAll().endsWith("velmora.mdb\r\n"));
    EXPECT_TRUE(host.process().waitForFinished(20000));
    EXPECT_EQ(host.process().exitCode(), 0);
}

}  // namespace
