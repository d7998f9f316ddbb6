#include "machine.h"
#include "win/shellfolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(ProgramFiles, DefaultsBelowTheHomeFolderAndFailsWhenEmpty)
{
    EnvGuard guard(win::kProgramFilesEnv);
    qunsetenv(win::kProgramFilesEnv);
    EXPECT_EQ(win::programFilesPath(), QDir::homePath() + "/.velmora");

    win::ItemIdList list;
    qputenv(win::kProgramFilesEnv, "");
    EXPECT_NE(win::SHGetSpecialFolderLocation(win::CSIDL_PROGRAM_FILES, list), 0);
    qputenv(win::kProgramFilesEnv, "/opt/pf");
    EXPECT_NE(win::SHGetSpecialFolderLocation(0x25, list), 0);  // another special folder
    ASSERT_EQ(win::SHGetSpecialFolderLocation(win::CSIDL_PROGRAM_FILES, list), 0);
    EXPECT_EQ(list.path, "/opt/pf");
}

TEST(ProgramFiles, FillsTheBufferLikeTheShellCall)
{
    QString buffer(260, u' ');
    ASSERT_TRUE(win::SHGetPathFromIDListA({QStringLiteral("/opt/pf")}, buffer));
    EXPECT_EQ(buffer.size(), 260);
    EXPECT_EQ(buffer.left(8), QString("/opt/pf") + QChar(u'\0'));
    EXPECT_EQ(buffer.at(8), u' ');
    EXPECT_FALSE(win::SHGetPathFromIDListA({}, buffer));
    EXPECT_FALSE(win::SHGetPathFromIDListA({QString(260, u'a')}, buffer));
}

TEST(ProgramFiles, SpecialFolderPathEndsWithASeparator)
{
    EnvGuard guard(win::kProgramFilesEnv);
    qputenv(win::kProgramFilesEnv, "/opt/pf");
    EXPECT_EQ(setup::specialFolderPath(win::CSIDL_PROGRAM_FILES), "/opt/pf/");
    qputenv(win::kProgramFilesEnv, "/opt/pf/");
    EXPECT_EQ(setup::specialFolderPath(win::CSIDL_PROGRAM_FILES), "/opt/pf/");
    qputenv(win::kProgramFilesEnv, "");
    EXPECT_EQ(setup::specialFolderPath(win::CSIDL_PROGRAM_FILES), "");
}

TEST(ProgramFiles, StripTerminatorCutsAtTheFirstNul)
{
    EXPECT_EQ(setup::StripTerminator(QString("abc") + QChar(u'\0') + "def"), "abc");
    EXPECT_EQ(setup::StripTerminator("abc"), "abc");
    EXPECT_EQ(setup::StripTerminator(QString(QChar(u'\0'))), "");
}

TEST(Drives, ExistWhenTheirVariableNamesAFolder)
{
    EnvGuard c("VAZARI_DRIVE_C");
    EnvGuard d("VAZARI_DRIVE_D");
    QTemporaryDir dir;
    qunsetenv("VAZARI_DRIVE_C");
    qputenv("VAZARI_DRIVE_D", QFile::encodeName(dir.filePath("missing")));
    EXPECT_EQ(win::driveRootPath(u'C'), "");
    EXPECT_EQ(win::driveType(u'C'), 0);
    EXPECT_EQ(win::driveRootPath(u'D'), "");

    qputenv("VAZARI_DRIVE_D", QFile::encodeName(dir.path()));
    EXPECT_EQ(win::driveRootPath(u'D'), QDir(dir.path()).absolutePath());
    EXPECT_EQ(win::driveRootPath(u'd'), QDir(dir.path()).absolutePath());
    EXPECT_EQ(win::driveType(u'D'), win::kFixedDrive);
}
