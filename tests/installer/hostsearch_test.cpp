#include "errors.h"
#include "hostsearch.h"
#include "machine.h"
#include "win/msgbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <vector>

namespace {

struct WalkCase {
    const char* name;
    std::vector<const char*> entries;  // below the temporary folder; "C/" and "D/" are the drives
    bool driveD;
    const char* expected;  // relative to the temporary folder, or "none"
};

const WalkCase kWalkCases[] = {
    {"found on C, D not searched",
     {"C/Archivos de programa/Velmora/velmora.exe", "D/Archivos de programa/Velmora/velmora.exe"},
     true,
     "C/Archivos de programa/Velmora/velmora.exe"},
    {"the name matches without regard to case",
     {"C/Archivos de programa/Velmora/VELMORA.EXE"},
     true,
     "C/Archivos de programa/Velmora/VELMORA.EXE"},
    {"a longer name does not match", {"C/Archivos de programa/Velmora/velmora.exe.bak", "D/"}, true, "none"},
    {"a folder of that name is not a file", {"C/Archivos de programa/velmora.exe/"}, true, "none"},
    {"the last sub-folder is walked first",
     {"C/Archivos de programa/A/velmora.exe", "C/Archivos de programa/B/velmora.exe"},
     true,
     "C/Archivos de programa/B/velmora.exe"},
    {"the last sub-folder wins however deep the others are",
     {"C/Archivos de programa/A/Z/velmora.exe", "C/Archivos de programa/B/velmora.exe"},
     true,
     "C/Archivos de programa/B/velmora.exe"},
    {"sub-folders before the folder's own files",
     {"C/Archivos de programa/X/velmora.exe", "C/Archivos de programa/X/Y/velmora.exe"},
     true,
     "C/Archivos de programa/X/Y/velmora.exe"},
    {"Program files when there is no Archivos de programa",
     {"C/Program Files/Velmora/velmora.exe"},
     true,
     "C/Program Files/Velmora/velmora.exe"},
    {"Archivos de programa before Program files",
     {"C/Archivos de programa/A/velmora.exe", "C/Program files/B/velmora.exe"},
     true,
     "C/Archivos de programa/A/velmora.exe"},
    {"no program-files folder on C, no drive D", {"C/Otros/velmora.exe"}, false, "none"},
    {"neither drive has a program-files folder", {"C/Otros/velmora.exe", "D/Otros/velmora.exe"}, true, "none"},
    {"C has the folder without a match, D has no folder",
     {"C/Archivos de programa/Velmora/", "D/Otros/velmora.exe"},
     true,
     "none"},
    {"C without a match, D with one",
     {"C/Archivos de programa/Velmora/", "D/Program files/Velmora/velmora.exe"},
     true,
     "D/Program files/Velmora/velmora.exe"},
};

class HostSearchTest : public ::testing::Test {
protected:
    void lay(const std::vector<const char*>& entries, bool driveD = true)
    {
        machine.setDrive('C', "C");
        machine.setDrive('D', driveD ? "D" : "");
        for (const char* entry : entries)
            machine.write(entry, "x");
    }
    QString at(const char* relative) const { return machine.path(relative); }

    Machine machine;
    win::ScriptedMessageBoxes boxes;
};

// A file-system object whose drive D is removable.
class RemovableD : public setup::FileSystemObject {
public:
    int DriveType(QChar letter) const override
    {
        return letter == u'D' ? 1 : setup::FileSystemObject::DriveType(letter);
    }
};

// A search that records the folders it lists and fails where told to.
class ProbedSearch : public setup::HostSearch {
public:
    using HostSearch::HostSearch;
    mutable QStringList listed;
    QString unreadable;
    QString broken;

protected:
    std::optional<Listing> list(const QString& folder, const QString& pattern) const override
    {
        listed << QFileInfo(folder).fileName();
        if (folder.endsWith(broken) && !broken.isEmpty())
            throw std::runtime_error("device error");
        if (folder.endsWith(unreadable) && !unreadable.isEmpty())
            return std::nullopt;
        return HostSearch::list(folder, pattern);
    }
};

}  // namespace

TEST(HostSearch, WalkOrderAndDrives)
{
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        win::ScriptedMessageBoxes boxes;
        machine.setDrive('C', "C");
        machine.setDrive('D', c.driveD ? "D" : "");
        for (const char* entry : c.entries)
            machine.write(entry, "x");
        setup::HostSearch search;
        const QString expected = QString(c.expected) == "none" ? QStringLiteral("none") : machine.path(c.expected);
        EXPECT_EQ(search.findFile("velmora.exe"), expected);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(HostSearchTest, CountsWhatItFindsAndLoadsearchClearsTheList)
{
    lay({"C/Archivos de programa/A/velmora.exe", "C/Archivos de programa/B/velmora.exe"});
    setup::HostSearch search;
    EXPECT_EQ(search.count(), "0");
    EXPECT_EQ(search.findFile("velmora.exe"), at("C/Archivos de programa/B/velmora.exe"));
    EXPECT_EQ(search.foundFiles(),
              QStringList({at("C/Archivos de programa/B/velmora.exe"), at("C/Archivos de programa/A/velmora.exe")}));
    EXPECT_EQ(search.count(), " 2");

    setup::HostSearch loading;
    EXPECT_EQ(loading.Loadsearch(), at("C/Archivos de programa/B/velmora.exe"));
    EXPECT_TRUE(loading.foundFiles().isEmpty());
    EXPECT_EQ(loading.count(), "0");
}

TEST_F(HostSearchTest, ARemovableDriveIsNotSearched)
{
    lay({"D/Archivos de programa/Velmora/velmora.exe"});
    setup::HostSearch search([] { return std::make_unique<RemovableD>(); });
    EXPECT_EQ(search.programFolder(u'D'), "");
    EXPECT_EQ(search.findFile("velmora.exe"), "none");
}

TEST_F(HostSearchTest, WithoutTheFileSystemObjectTheWholeDriveIsSearched)
{
    lay({"C/Otros/Velmora/velmora.exe"}, false);
    setup::HostSearch search([]() -> std::unique_ptr<setup::FileSystemObject> {
        throw setup::Failure("cannot create Scripting.FileSystemObject");
    });
    EXPECT_EQ(search.programFolder(u'C'), QDir(at("C")).absolutePath());
    EXPECT_EQ(search.programFolder(u'D'), "");  // a drive that does not exist has no root to walk
    EXPECT_EQ(search.findFile("velmora.exe"), at("C/Otros/Velmora/velmora.exe"));
}

TEST_F(HostSearchTest, AFullListAbandonsTheSearchAndKeepsWhatWasFound)
{
    lay({"C/Archivos de programa/A/velmora.exe", "C/Archivos de programa/B/velmora.exe",
         "C/Archivos de programa/B/Z/velmora.exe", "D/Archivos de programa/velmora.exe"});
    ProbedSearch search(setup::createFileSystemObject, 1);
    EXPECT_EQ(search.findFile("velmora.exe"), at("C/Archivos de programa/B/Z/velmora.exe"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Se ha llenado el cuadro de lista. Abandonando la búsqueda...");
    EXPECT_EQ(boxes.shown()[0].style, win::vbOKOnly);
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(search.foundFiles().size(), 1);
    // Walked: the program-files folder, B, Z; B's own file overflowed the list, so A is never listed.
    EXPECT_EQ(search.listed, QStringList({"Archivos de programa", "B", "Z"}));
}

TEST_F(HostSearchTest, AFolderThatCannotBeListedIsPassedOver)
{
    lay({"C/Archivos de programa/A/velmora.exe", "C/Archivos de programa/B/velmora.exe"});
    ProbedSearch search;
    search.unreadable = "/B";
    EXPECT_EQ(search.findFile("velmora.exe"), at("C/Archivos de programa/A/velmora.exe"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HostSearchTest, AnyOtherFailureEndsTheProgram)
{
    lay({"C/Archivos de programa/A/velmora.exe", "C/Archivos de programa/B/velmora.exe"});
    ProbedSearch search;
    search.broken = "/B";
    EXPECT_THROW(search.findFile("velmora.exe"), setup::EndProgram);
    EXPECT_EQ(boxes.texts(), QStringList({"¡Error es su equipo de computo!"}));
    EXPECT_EQ(boxes.shown()[0].style, win::vbOKOnly);
    EXPECT_EQ(boxes.shown()[0].title, "");
}

TEST_F(HostSearchTest, SymbolicLinksAreNotFollowed)
{
    lay({"C/Archivos de programa/Velmora/", "C/elsewhere/velmora.exe", "C/Archivos de programa/Real/velmora.exe"});
    ASSERT_TRUE(QFile::link(at("C/elsewhere"), at("C/Archivos de programa/Velmora/link")));
    ASSERT_TRUE(QFile::link(at("C/elsewhere/velmora.exe"), at("C/Archivos de programa/Velmora/velmora.exe")));
    ASSERT_TRUE(QFile::link(at("C/Archivos de programa"), at("C/Archivos de programa/Velmora/loop")));
    setup::HostSearch search;
    EXPECT_EQ(search.findFile("velmora.exe"), at("C/Archivos de programa/Real/velmora.exe"));
    EXPECT_EQ(search.foundFiles().size(), 1);
}
