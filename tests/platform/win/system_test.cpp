#include "win/system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~EnvGuard() { m_set ? qputenv(m_name, m_value) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

TEST(SystemDirectory, FillsTheBufferLikeTheSystemCall)
{
    EnvGuard guard(win::kSystemDirEnv);
    qputenv(win::kSystemDirEnv, "/opt/host/system32");
    QString buffer(255, u' ');
    const int n = win::GetSystemDirectoryA(buffer, 255);
    EXPECT_EQ(n, 18);
    EXPECT_EQ(buffer.size(), 255);
    EXPECT_EQ(buffer.left(18), "/opt/host/system32");
    EXPECT_EQ(buffer.at(18), QChar(u'\0'));
    EXPECT_EQ(buffer.at(19), QChar(u' '));
}

TEST(SystemDirectory, FailureIsReachable)
{
    EnvGuard guard(win::kSystemDirEnv);
    QString buffer(255, u' ');
    qputenv(win::kSystemDirEnv, "");
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, 255), 0);
    qputenv(win::kSystemDirEnv, QByteArray(300, 'a'));
    EXPECT_EQ(win::GetSystemDirectoryA(buffer, 255), 0);
}

TEST(SystemDirectory, DefaultsBelowTheHomeFolder)
{
    EnvGuard guard(win::kSystemDirEnv);
    qunsetenv(win::kSystemDirEnv);
    EXPECT_EQ(win::systemDirectoryPath(), QDir::homePath() + "/.velmora/system32");
}

TEST(ModuleFolder, CanBeOverridden)
{
    win::setModuleFolderOverride(QStringLiteral("/x/Complementos/Varoze_Raz"));
    EXPECT_EQ(win::moduleFolder(), "/x/Complementos/Varoze_Raz");
    win::setModuleFolderOverride(std::nullopt);
    EXPECT_FALSE(win::moduleFolder().isEmpty());
}

TEST(Existearchivo, FilesFoldersAndTrailingSeparators)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Parchex.log");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(dir.path()).mkdir("sub");

    struct Case {
        QString path;
        bool exists;
    } cases[] = {
        {file, true},
        {dir.filePath("parchex.LOG"), true},  // names match without regard to case
        {dir.filePath("missing.log"), false},
        {dir.filePath("sub"), true},
        {dir.filePath("sub") + "\\", true},  // a folder asked with its trailing separator
        {dir.filePath("sub") + "/", true},
        {file + "\\", false},  // a file is no folder
        {dir.filePath("nothing") + "\\", false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::fileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(NativePath, BackslashesAndCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Complementos/Varoze_Raz");
    QFile f(dir.filePath("Complementos/Varoze_Raz/Basegin.gio"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(win::nativePath(dir.path() + "\\Complementos\\Varoze_Raz\\basegin.gio"),
              dir.filePath("Complementos/Varoze_Raz/Basegin.gio"));
    EXPECT_EQ(win::nativePath(dir.path() + "\\nothing\\x"), dir.path() + "/nothing/x");
}

TEST(StartHidden, RefusesWhatIsNoProgram)
{
    QTemporaryDir dir;
    EXPECT_FALSE(win::startHidden(dir.filePath("Parchex.exe")));
    EXPECT_TRUE(win::startHidden(QStringLiteral("/bin/true")));
}

TEST(CurrentDirectory, IsSet)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    EXPECT_TRUE(win::SetCurrentDirectoryA(dir.path()));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_FALSE(win::SetCurrentDirectoryA(dir.filePath("missing")));
    QDir::setCurrent(before);
}

}  // namespace
