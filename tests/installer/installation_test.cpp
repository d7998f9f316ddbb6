#include "errors.h"
#include "files.h"
#include "installation.h"
#include "machine.h"
#include "win/msgbox.h"
#include "win/shellfolders.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

const QByteArray kModuleLines = "Vazora-Durivurezo\r\nVaroze_Raz\\vazari.exe\r\n";
const QByteArray kAgenda = "Agenda\r\nAgenda\\agenda.exe\r\n";
const QList<int> kStandardProgress{1, 5, 10, 30, 50, 70, 80, 90, 99};

class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override { machine.makeSources(); }
    setup::Outcome install(setup::FileSystemFactory fso = setup::createFileSystemObject)
    {
        setup::Installation installation(ui, std::move(fso));
        const setup::Outcome outcome = installation.click();
        rutaejecutable = installation.rutaejecutable;
        resp = installation.resp;
        return outcome;
    }
    void expectInstallError() const
    {
        ASSERT_FALSE(boxes.shown().empty());
        const win::MessageBoxRecord& last = boxes.shown().back();
        EXPECT_EQ(last.text, "Error de instalación");
        EXPECT_EQ(last.style, win::vbCritical);
        EXPECT_EQ(last.title, "Instalación Velmora-Vazora-Durivurezo");
    }
    QByteArray installed(const QString& name) const
    {
        return machine.read("pf/Velmora/Complementos/Varoze_Raz/" + name);
    }

    Machine machine;
    win::ScriptedMessageBoxes boxes;
    RecordingUi ui;
    QString rutaejecutable;
    int resp = 0;
};

}  // namespace

TEST_F(InstallationTest, InstallsAtTheStandardPlace)
{
    machine.makeHost();
    machine.write("system32/velmoradir.vmf", kAgenda);
    EXPECT_EQ(install(), setup::Outcome::Finished);

    EXPECT_EQ(ui.progress, kStandardProgress);
    EXPECT_EQ(ui.pauses, 6);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(rutaejecutable, machine.hostFolder() + "/");
    EXPECT_EQ(resp, 1);
    EXPECT_EQ(installed("Basegin.gio"), "Basegin.gio v1");
    EXPECT_EQ(installed("datagin.gio"), "datagin.gio v1");
    EXPECT_EQ(installed("vazari"), "vazari v1");
    EXPECT_TRUE(QFileInfo(machine.moduleFolder() + "/vazari").isExecutable());
    EXPECT_EQ(machine.read("system32/blockgin.csg"), "blockgin.csg v1");
    EXPECT_EQ(installed("Algoritmos/DC.htm"), "page v1");
    EXPECT_EQ(installed("Algoritmos/fotos/Aborto.jpg"), "picture v1");
    EXPECT_EQ(machine.read("system32/velmoradir.vmf"), kAgenda + kModuleLines);
    // No temporary file stays beside the targets.
    EXPECT_EQ(QDir(machine.moduleFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Algoritmos", "Basegin.gio", "datagin.gio", "vazari"}));
    // The finished window.
    EXPECT_EQ(ui.caption, "Fin de instalación.\r\nOprima para salir");
    EXPECT_FALSE(ui.visible);
    EXPECT_FALSE(ui.wait);
    EXPECT_TRUE(ui.enabled);
}

TEST_F(InstallationTest, AClickAfterTheInstallationEndsTheProgram)
{
    machine.makeHost();
    setup::Installation installation(ui);
    ASSERT_EQ(installation.click(), setup::Outcome::Finished);
    const QList<int> progress = ui.progress;
    EXPECT_EQ(installation.click(), setup::Outcome::End);
    EXPECT_EQ(ui.progress, progress);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(InstallationTest, TheAddOnList)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
        QByteArray after;
        bool reinstalled;
    };
    const Case cases[] = {
        {"no list: nothing is registered", std::nullopt, "<missing>", false},
        {"an empty list gets the two lines", QByteArray(), kModuleLines, false},
        {"a list ending in CR LF", kAgenda, kAgenda + kModuleLines, false},
        {"a list without a final line break gets one", "Agenda\r\nAgenda\\agenda.exe",
         "Agenda\r\nAgenda\\agenda.exe\r\n" + kModuleLines, false},
        {"a list ending in LF", "Agenda\nAgenda\\agenda.exe\n", "Agenda\nAgenda\\agenda.exe\n" + kModuleLines, false},
        {"a list naming the module in capitals", "Agenda\r\nVAZORA-DURIVUREZO\r\nVaroze_Raz\\vazari.exe",
         "Agenda\r\nVAZORA-DURIVUREZO\r\nVaroze_Raz\\vazari.exe", true},
        {"a line containing the caption", "Mi vazora-durivurezo viejo\r\n", "Mi vazora-durivurezo viejo\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine fresh;
        fresh.makeSources();
        fresh.makeHost();
        if (c.before)
            fresh.write("system32/velmoradir.vmf", *c.before);
        win::ScriptedMessageBoxes shown;
        RecordingUi window;
        setup::Installation installation(window);
        const setup::Outcome outcome = installation.click();
        EXPECT_EQ(fresh.read("system32/velmoradir.vmf"), c.after);
        EXPECT_EQ(fresh.read("pf/Velmora/Complementos/Varoze_Raz/vazari"), "vazari v1");
        if (c.reinstalled) {
            EXPECT_EQ(outcome, setup::Outcome::End);
            EXPECT_EQ(shown.texts(), QStringList({"Velmora-Vazora-Durivurezo se ha reinstalado...."}));
            EXPECT_EQ(shown.shown()[0].style, win::vbOKOnly);
            EXPECT_EQ(shown.shown()[0].title, "");
            EXPECT_EQ(window.progress.back(), 99);
            EXPECT_FALSE(window.wait);
            EXPECT_EQ(installation.resp, 0);
        } else {
            EXPECT_EQ(outcome, setup::Outcome::Finished);
            EXPECT_TRUE(shown.shown().empty());
        }
    }
}

TEST_F(InstallationTest, ASecondRunReplacesEverythingAndRegistersOnce)
{
    machine.makeHost();
    machine.write("system32/velmoradir.vmf", kAgenda);
    ASSERT_EQ(install(), setup::Outcome::Finished);

    machine.makeSources("2");
    machine.write("setup/Algoritmos/HP.jpg", "new picture");
    RecordingUi again;
    setup::Installation second(again);
    EXPECT_EQ(second.click(), setup::Outcome::End);
    EXPECT_EQ(boxes.texts(), QStringList({"Velmora-Vazora-Durivurezo se ha reinstalado...."}));
    EXPECT_EQ(installed("Basegin.gio"), "Basegin.gio v2");
    EXPECT_EQ(installed("datagin.gio"), "datagin.gio v2");
    EXPECT_EQ(installed("vazari"), "vazari v2");
    EXPECT_EQ(machine.read("system32/blockgin.csg"), "blockgin.csg v2");
    EXPECT_EQ(installed("Algoritmos/DC.htm"), "page v2");
    EXPECT_EQ(installed("Algoritmos/HP.jpg"), "new picture");
    EXPECT_EQ(machine.read("system32/velmoradir.vmf"), kAgenda + kModuleLines);
}

TEST_F(InstallationTest, ReplacesTargetsWhoseNamesDifferInCase)
{
    machine.makeHost();
    machine.write("pf/Velmora/complementos/Varoze_Raz/basegin.gio", "old template");
    machine.write("pf/Velmora/complementos/Varoze_Raz/algoritmos/dc.htm", "old page");
    machine.write("system32/BLOCKGIN.CSG", "old");
    ASSERT_EQ(install(), setup::Outcome::Finished);
    EXPECT_EQ(QDir(machine.hostFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"complementos"}));
    const QDir module(machine.hostFolder() + "/complementos/Varoze_Raz");
    EXPECT_EQ(module.entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"algoritmos", "basegin.gio", "datagin.gio", "vazari"}));
    EXPECT_EQ(machine.read("pf/Velmora/complementos/Varoze_Raz/basegin.gio"), "Basegin.gio v1");
    EXPECT_EQ(machine.read("pf/Velmora/complementos/Varoze_Raz/algoritmos/dc.htm"), "page v1");
    EXPECT_EQ(machine.read("system32/BLOCKGIN.CSG"), "blockgin.csg v1");
    EXPECT_FALSE(machine.exists("system32/blockgin.csg"));
}

TEST_F(InstallationTest, AFolderNamedVelmoraExeCountsAsFound)
{
    machine.write("pf/Velmora/velmora.exe/");
    EXPECT_EQ(install(), setup::Outcome::Finished);
    EXPECT_EQ(ui.progress, kStandardProgress);
    EXPECT_EQ(installed("vazari"), "vazari v1");
}

TEST_F(InstallationTest, FindsTheHostBySearchingTheDrives)
{
    machine.setDrive('C', "C");
    machine.makeHost("C/Archivos de programa/Clinica/Velmora");
    EXPECT_EQ(install(), setup::Outcome::Finished);
    EXPECT_EQ(ui.progress, QList<int>({1, 5, 10, 25, 50, 70, 80, 90, 99}));
    EXPECT_EQ(rutaejecutable, machine.path("C/Archivos de programa/Clinica/Velmora/"));
    EXPECT_EQ(machine.read("C/Archivos de programa/Clinica/Velmora/Complementos/Varoze_Raz/vazari"), "vazari v1");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(InstallationTest, WithoutAProgramFilesFolderTheDrivesAreSearched)
{
    qputenv(win::kProgramFilesEnv, "");
    machine.makeHost();  // not looked at: the program-files folder is unknown
    EXPECT_EQ(install(), setup::Outcome::End);
    EXPECT_EQ(ui.progress, QList<int>({1, 5, 10, 25, 50, 0}));
    expectInstallError();
}

TEST_F(InstallationTest, DecliningToBrowseEndsTheProgram)
{
    boxes.queue(win::vbNo);
    EXPECT_EQ(install(), setup::Outcome::End);
    EXPECT_EQ(ui.progress, QList<int>({1, 5, 10, 25, 50, 0}));
    ASSERT_EQ(boxes.shown().size(), 2u);
    const win::MessageBoxRecord& question = boxes.shown()[0];
    EXPECT_EQ(question.text,
              QString(33, u' ')
                  + "¡Error su Velmora no fue encontrado!\r\n ¿Desea buscar el ejecutable "
                    "'Velmora.exe' de la carpeta de instalación de Velmora?");
    EXPECT_EQ(question.style, 36);
    EXPECT_EQ(question.title, "Instalación Velmora-Vazora-Durivurezo");
    expectInstallError();
    EXPECT_EQ(ui.browsed, 0);
    EXPECT_FALSE(machine.exists("pf/Velmora/Complementos"));
}

TEST_F(InstallationTest, BrowsingForTheHost)
{
    struct Case {
        const char* name;
        const char* chosen;  // relative to the temporary folder; empty: cancelled
        const char* host;    // the host folder installed into, or nullptr: the window waits
    };
    const Case cases[] = {
        {"a chosen velmora.exe", "Consultorio/VELMORA.EXE", "Consultorio"},
        {"cancelled", "", nullptr},
        {"another file", "Consultorio/otro.exe", nullptr},
        {"a folder named velmora.exe", "Carpeta/velmora.exe", nullptr},
        {"a file that does not exist", "Nada/velmora.exe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine fresh;
        fresh.makeSources();
        fresh.write("Consultorio/VELMORA.EXE", "host");
        fresh.write("Consultorio/otro.exe", "other");
        fresh.write("Carpeta/velmora.exe/");
        win::ScriptedMessageBoxes shown;
        shown.queue(win::vbYes);
        RecordingUi window;
        window.chosen = QString(c.chosen).isEmpty() ? QString() : fresh.path(c.chosen);
        setup::Installation installation(window);
        const setup::Outcome outcome = installation.click();
        EXPECT_EQ(window.browsed, 1);
        EXPECT_EQ(shown.shown().size(), 1u);
        if (c.host) {
            EXPECT_EQ(outcome, setup::Outcome::Finished);
            EXPECT_EQ(installation.rutaejecutable, fresh.path(c.host) + "/");
            EXPECT_EQ(fresh.read(QString(c.host) + "/Complementos/Varoze_Raz/vazari"), "vazari v1");
        } else {
            EXPECT_EQ(outcome, setup::Outcome::WaitForClose);
            EXPECT_EQ(window.caption, "Instalando...");
            EXPECT_FALSE(window.enabled);
            EXPECT_TRUE(window.wait);
            EXPECT_TRUE(window.visible);
            EXPECT_EQ(window.progress.back(), 50);
            EXPECT_EQ(installation.resp, 0);
        }
    }
}

TEST_F(InstallationTest, FailuresEndWithTheInstallationError)
{
    struct Case {
        const char* name;
        std::function<void(const Machine&)> arrange;
        std::function<void(const Machine&)> check;
    };
    const auto oldInstallation = [](const Machine& m) {
        for (const char* name : {"Basegin.gio", "datagin.gio", "vazari"})
            m.write(QStringLiteral("pf/Velmora/Complementos/Varoze_Raz/") + name, "old");
    };
    const auto nothingReplaced = [](const Machine& m) {
        for (const char* name : {"Basegin.gio", "datagin.gio", "vazari"})
            EXPECT_EQ(m.read(QStringLiteral("pf/Velmora/Complementos/Varoze_Raz/") + name), "old") << name;
        EXPECT_FALSE(m.exists("system32/blockgin.csg"));
    };
    std::vector<Case> cases;
    for (const char* source : {"Basegin.gio", "datagin.gio", "vazari", "blockgin.csg"}) {
        cases.push_back({source,
                         [=](const Machine& m) {
                             oldInstallation(m);
                             QFile::remove(m.path(QStringLiteral("setup/") + source));
                         },
                         nothingReplaced});
    }
    cases.push_back({"Complementos is a file", [](const Machine& m) { m.write("pf/Velmora/Complementos", "x"); },
                     [](const Machine& m) { EXPECT_EQ(m.read("pf/Velmora/Complementos"), "x"); }});
    cases.push_back({"a target that cannot be replaced",
                     [=](const Machine& m) {
                         oldInstallation(m);
                         QFile::remove(m.moduleFolder() + "/vazari");
                         m.write("pf/Velmora/Complementos/Varoze_Raz/vazari/");
                     },
                     [](const Machine& m) {
                         // Nothing replaced: the files before it are not new beside an old one.
                         EXPECT_EQ(m.read("pf/Velmora/Complementos/Varoze_Raz/Basegin.gio"), "old");
                         EXPECT_EQ(m.read("pf/Velmora/Complementos/Varoze_Raz/datagin.gio"), "old");
                         EXPECT_FALSE(m.exists("system32/blockgin.csg"));
                         EXPECT_EQ(
                             QDir(m.moduleFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                             QStringList({"Basegin.gio", "datagin.gio", "vazari"}));
                     }});
    cases.push_back({"no system directory", [](const Machine& m) { QDir(m.systemDir()).removeRecursively(); },
                     [](const Machine& m) {
                         // The system file's copy fails, so none of the four is installed.
                         EXPECT_EQ(
                             QDir(m.moduleFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                             QStringList());
                     }});
    cases.push_back({"an add-on list that cannot be read",
                     [](const Machine& m) { m.write("system32/velmoradir.vmf/"); },
                     [](const Machine& m) { EXPECT_EQ(m.read("system32/blockgin.csg"), "blockgin.csg v1"); }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine fresh;
        fresh.makeSources();
        fresh.makeHost();
        c.arrange(fresh);
        win::ScriptedMessageBoxes shown;
        RecordingUi window;
        setup::Installation installation(window);
        EXPECT_EQ(installation.click(), setup::Outcome::End);
        ASSERT_EQ(shown.shown().size(), 1u);
        EXPECT_EQ(shown.shown()[0].text, "Error de instalación");
        EXPECT_EQ(shown.shown()[0].style, win::vbCritical);
        EXPECT_EQ(shown.shown()[0].title, "Instalación Velmora-Vazora-Durivurezo");
        EXPECT_EQ(installation.resp, 0);
        c.check(fresh);
    }
}

namespace {

// The file system refuses one step of the replacement of the installed files: the nth copy (a
// full disk, which leaves part of the file written) or the nth rename (a file in use).
class RefusingSteps : public setup::files::FileSteps {
public:
    RefusingSteps(int copy, int rename) : m_copy(copy), m_rename(rename), m_previous(setup::files::setFileSteps(this))
    {
    }
    ~RefusingSteps() override { setup::files::setFileSteps(m_previous); }
    RefusingSteps(const RefusingSteps&) = delete;
    RefusingSteps& operator=(const RefusingSteps&) = delete;

    bool copy(const QString& from, const QString& to) override
    {
        if (++copies != m_copy)
            return FileSteps::copy(from, to);
        QFile part(to);
        if (part.open(QIODevice::WriteOnly))
            part.write("par");
        return false;
    }
    bool rename(const QString& from, const QString& to) override
    {
        return ++renames != m_rename && FileSteps::rename(from, to);
    }

    int copies = 0;
    int renames = 0;

private:
    int m_copy;
    int m_rename;
    setup::files::FileSteps* m_previous;
};

}  // namespace

// A reinstallation that fails part-way leaves the earlier installation whole, byte for byte, and no
// temporary file; a first installation that fails leaves none of the module's files.
TEST_F(InstallationTest, AFailedReplacementLeavesTheEarlierFilesWhole)
{
    // Every file of the module folder and the system directory, with its bytes.
    const auto state = [](const Machine& m) {
        QStringList files;
        for (const QString& folder : {m.moduleFolder(), m.systemDir()}) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                QFile file(dir.filePath(name));
                files << name + ": " + QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
            }
        }
        return files;
    };
    struct Case {
        const char* name;
        bool reinstall;
        int copy;
        int rename;
    };
    std::vector<Case> cases;
    // Four files (program, template, reference, system file); each rename over an old file is two.
    for (int n = 1; n <= 4; ++n)
        cases.push_back({"reinstallation, a copy refused", true, n, 0});
    for (int n = 1; n <= 8; ++n)
        cases.push_back({"reinstallation, a rename refused", true, 0, n});
    for (int n : {1, 4})
        cases.push_back({"first installation, a copy refused", false, n, 0});
    for (int n : {1, 4})
        cases.push_back({"first installation, a rename refused", false, 0, n});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.copy + c.rename));
        Machine m;
        m.makeHost();
        m.makeSources();
        if (c.reinstall) {
            RecordingUi first;
            ASSERT_EQ(setup::Installation(first).click(), setup::Outcome::Finished);
            m.makeSources("2");
        }
        QDir().mkpath(m.moduleFolder());
        const QStringList before = state(m);
        ASSERT_EQ(before.contains("vazari: vazari v1"), c.reinstall);

        win::ScriptedMessageBoxes shown;
        RecordingUi window;
        {
            RefusingSteps steps(c.copy, c.rename);
            setup::Installation installation(window);
            EXPECT_EQ(installation.click(), setup::Outcome::End);
            EXPECT_GE(c.copy ? steps.copies : steps.renames, c.copy + c.rename);  // the refusal was met
            EXPECT_EQ(installation.resp, 0);
        }
        EXPECT_EQ(state(m), before);
        ASSERT_EQ(shown.texts(), QStringList({"Error de instalación"}));
        EXPECT_EQ(shown.shown()[0].style, win::vbCritical);
        EXPECT_EQ(shown.shown()[0].title, "Instalación Velmora-Vazora-Durivurezo");
    }
}

TEST_F(InstallationTest, AFailingSystemDirectoryEndsAtOnce)
{
    qputenv(win::kSystemDirEnv, "");
    EXPECT_EQ(install(), setup::Outcome::End);
    EXPECT_EQ(boxes.texts(), QStringList({"¡ERROR FATAL  DEL SISTEMA!"}));
    EXPECT_EQ(boxes.shown()[0].style, win::vbCritical);
    EXPECT_EQ(boxes.shown()[0].title, "Orvelane (Velmora)");
    EXPECT_EQ(ui.progress, QList<int>({1}));
    EXPECT_EQ(ui.pauses, 0);
}

TEST_F(InstallationTest, AFailedCopyOfTheAlgorithmsIsPassedOver)
{
    machine.makeHost();
    QDir(machine.path("setup/Algoritmos")).removeRecursively();
    EXPECT_EQ(install(), setup::Outcome::Finished);
    EXPECT_FALSE(machine.exists("pf/Velmora/Complementos/Varoze_Raz/Algoritmos"));

    machine.makeSources();
    RecordingUi again;
    setup::Installation withoutObject(again, []() -> std::unique_ptr<setup::FileSystemObject> {
        throw setup::Failure("cannot create Scripting.FileSystemObject");
    });
    EXPECT_EQ(withoutObject.click(), setup::Outcome::Finished);
    EXPECT_FALSE(machine.exists("pf/Velmora/Complementos/Varoze_Raz/Algoritmos"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(InstallationTest, TheAlgorithmCopyFollowsNoLinks)
{
    machine.makeHost();
    machine.write("secret/clave.txt", "secret");
    ASSERT_TRUE(QFile::link(machine.path("secret"), machine.path("setup/Algoritmos/enlace")));
    ASSERT_TRUE(QFile::link(machine.path("secret/clave.txt"), machine.path("setup/Algoritmos/clave.txt")));
    ASSERT_TRUE(QFile::link(machine.path("setup/Algoritmos"), machine.path("setup/Algoritmos/fotos/loop")));
    EXPECT_EQ(install(), setup::Outcome::Finished);
    EXPECT_EQ(QDir(machine.moduleFolder() + "/Algoritmos").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"DC.htm", "fotos"}));
    EXPECT_EQ(QDir(machine.moduleFolder() + "/Algoritmos/fotos").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Aborto.jpg"}));
}

TEST_F(InstallationTest, ClosingTheWindowDuringAPauseEndsTheProgram)
{
    machine.makeHost();
    ui.closeAtPause = 1;
    EXPECT_EQ(install(), setup::Outcome::End);
    EXPECT_EQ(ui.progress, QList<int>({1, 5}));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(machine.exists("pf/Velmora/Complementos"));
}
