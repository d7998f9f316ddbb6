#include "shell/startup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

TEST(StripTerminator, CutsAtTheFirstNul)
{
    EXPECT_EQ(StripTerminator(QString("abc") + QChar(u'\0') + "def"), "abc");
    EXPECT_EQ(StripTerminator("abc"), "abc");
    EXPECT_EQ(StripTerminator(QString(QChar(u'\0')) + "abc"), "");
}
