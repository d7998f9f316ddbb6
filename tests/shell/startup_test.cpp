#include "host/installation.h"
#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/startup.h"
#include "win/msgbox.h"
#include "win/settings.h"

#include "demo_host.h"
#include "wait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Makes a folder the current one, and the previous one current again when it goes.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_previous;
};

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

}  // namespace

TEST(CommandLine, PatientFromTheEnclosedText)
{
    struct Case {
        QString line;
        std::optional<int> patient;
    } cases[] = {
        {"\"123\"", 123},
        {"123", 2},  // the enclosing characters are dropped unexamined
        {"[7]", 7},
        {"\" 42 \"", 42},  // blanks around the number
        {"\"-5\"", -5},
        {"\"0\"", 0},
        {"\"2.5\"", 2},  // half to even
        {"\"3.5\"", 4},
        {"\"3.4\"", 3},
        {"\"32767\"", 32767},
        {"\"-32768\"", -32768},
        {"\"40000\"", std::nullopt},  // out of the 16-bit range: the process ends
        {"\"-32769\"", std::nullopt},
        {"\"abc\"", std::nullopt},  // no number: the process ends
        {"\"12a\"", std::nullopt},
        {"\" \"", std::nullopt},
        {"\"\"", std::nullopt},  // two characters
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = startup::patientFromCommandLine(c.line);
        if (c.patient) {
            ASSERT_TRUE(got.has_value()) << c.line.toStdString();
            EXPECT_EQ(*got, *c.patient) << c.line.toStdString();
        } else {
            EXPECT_FALSE(got.has_value()) << c.line.toStdString();
        }
    }
}

TEST(DatabaseLocation, DefaultRule)
{
    struct Case {
        QString line, folder, path;
    } cases[] = {
        {"DEFAULT", "C:\\Prog\\Host\\Complementos\\Varoze_Raz", "C:\\Prog\\Host\\DEFAULT.mdb"},
        {"DEFAULT", "/opt/Velmora/Complementos/Varoze_Raz", "/opt/Velmora/DEFAULT.mdb"},
        {"DEFAULT", "/xy/Complementos/Varoze_R", "/xDEFAULT.mdb"},  // the 23 characters are not examined
        {"DEFAULT", "/short", "DEFAULT"},                           // shorter than 23: stays DEFAULT
        {"default", "/opt/Velmora/Complementos/Varoze_Raz", "default"},
        {"/data/velmora.mdb", "/opt/Velmora/Complementos/Varoze_Raz", "/data/velmora.mdb"},
        {"", "/opt/Velmora/Complementos/Varoze_Raz", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startup::databasePath(c.line, c.folder), c.path) << c.line.toStdString();
}

TEST(ConfigurationFile, FirstLineOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pconf.vmf");
    EXPECT_EQ(startup::firstLine(path), "");  // missing
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/datos/clinica.mdb\r\nsegunda línea\r\n");
    f.close();
    EXPECT_EQ(startup::firstLine(path), "/datos/clinica.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    EXPECT_EQ(startup::firstLine(path), "");  // empty
}

// The line ends of the host's editors, and a file without one.
TEST(ConfigurationFile, TheFirstLineEndsAtCrLfLfOrALoneCr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pconf.vmf");
    struct Case {
        QByteArray content;
        const char* line;
    } cases[] = {
        {"velmora.mdb\r\nsegunda\r\n", "velmora.mdb"},
        {"velmora.mdb\nsegunda\n", "velmora.mdb"},
        {"velmora.mdb\rsegunda\r", "velmora.mdb"},
        {"velmora.mdb\r", "velmora.mdb"},
        {"velmora.mdb", "velmora.mdb"},
        {"\rvelmora.mdb\r", ""},
        {"\r\n", ""},
    };
    for (const Case& c : cases) {
        writeFile(path, c.content);
        EXPECT_EQ(startup::firstLine(path), c.line) << c.content.toStdString();
    }
}

TEST(DatabaseLocation, ResolvedAgainstTheStartFolder)
{
    QTemporaryDir dir;
    const QString start = dir.filePath("Velmora");
    writeFile(start + "/velmora.mdb", "");
    writeFile(start + "/Datos/Clinica.MDB", "");
    struct Case {
        QString path, resolved;
    } cases[] = {
        {"velmora.mdb", start + "/velmora.mdb"},
        {"VELMORA.mdb", start + "/velmora.mdb"},  // names matched without regard to case
        {"datos\\clinica.mdb", start + "/Datos/Clinica.MDB"},
        {"datos\\falta.mdb", start + "/datos/falta.mdb"},  // a missing file: as written, made absolute
        {dir.filePath("otra/velmora.mdb"), dir.filePath("otra/velmora.mdb")},  // absolute: as written
        {start + "/DATOS/clinica.mdb", start + "/Datos/Clinica.MDB"},
        {"", ""},  // no configuration: nothing to open
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::resolveDatabasePath(c.path, start), c.resolved) << c.path.toStdString();
}

// The host starts the module in its own folder, and "pconf.vmf" may name the database relative to
// it. The updater's tick makes the module's folder current; every connection made after it still
// opens the file named at start-up.
TEST(DatabaseLocation, ARelativePathHoldsWhenTheUpdaterChangesTheCurrentFolder)
{
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    writeFile(host.layout().configFile(), "velmora.mdb\r\n");
    const CurrentFolder started(host.layout().hostFolder());
    FrmMenu menu(host::commandLineFor(1));
    ASSERT_TRUE(menu.start());
    EXPECT_EQ(menu.context().rutabase, host.layout().database());

    // Due after the log's default time: the tick runs before the 500 ms patient header.
    ASSERT_TRUE(menu.Timerload().isActive());
    menu.updaterTick(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    EXPECT_EQ(canonical(QDir::currentPath()), canonical(host.layout().moduleFolder()));

    EXPECT_EVENTUALLY(!menu.Timerload().isActive());
    EXPECT_EQ(menu.tree()->rootText(), QString::fromUtf8("Paciente: García López María Fernanda"));
    // A record window's bound data source, given the database path alone.
    jet::DataControl data;
    data.setDatabaseName(menu.context().rutabase);
    data.setConnect(QStringLiteral("Access 2000;"));
    data.setPassword(settings::databasePassword());
    data.setRecordSource(QStringLiteral("SELECT * FROM Pacientes Where Id=3"));
    ASSERT_NO_THROW(data.refresh());
    ASSERT_FALSE(data.recordset().eof());
    EXPECT_EQ(data.recordset().value(QStringLiteral("Nombre")).toString(), QString::fromUtf8("Ana Sofía"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(StripTerminator, CutsAtTheFirstNul)
{
    EXPECT_EQ(StripTerminator(QString("abc") + QChar(u'\0') + "def"), "abc");
    EXPECT_EQ(StripTerminator("abc"), "abc");
    EXPECT_EQ(StripTerminator(QString(QChar(u'\0')) + "abc"), "");
}
