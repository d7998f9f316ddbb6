#include "win/settings.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>
#include <string>

TEST(DatabasePassword, EnvironmentThenSettingsFileThenDefault)
{
    const bool wasSet = qEnvironmentVariableIsSet(settings::kPasswordEnv);
    const QByteArray was = qgetenv(settings::kPasswordEnv);
    QTemporaryDir dir;
    win::setModuleFolderOverride(dir.path());
    qunsetenv(settings::kPasswordEnv);

    EXPECT_EQ(settings::databasePassword(), "Torv473K6");
    {
        QSettings ini(dir.filePath(settings::kSettingsFile), QSettings::IniFormat);
        ini.setValue("database/password", "de;archivo");
    }
    EXPECT_EQ(settings::databasePassword(), "de;archivo");
    qputenv(settings::kPasswordEnv, "del;entorno");
    EXPECT_EQ(settings::databasePassword(), "del;entorno");

    win::setModuleFolderOverride(std::nullopt);
    wasSet ? qputenv(settings::kPasswordEnv, was) : qunsetenv(settings::kPasswordEnv);
}

// The password line of vazari.ini as a user writes it: INI comment and list syntax do not apply.
TEST(DatabasePassword, TheSettingsLineIsReadAsWritten)
{
    const bool wasSet = qEnvironmentVariableIsSet(settings::kPasswordEnv);
    const QByteArray was = qgetenv(settings::kPasswordEnv);
    qunsetenv(settings::kPasswordEnv);
    QTemporaryDir dir;
    win::setModuleFolderOverride(dir.path());
    struct Case {
        const char* file;
        const char* password;
    };
    const Case cases[] = {
        {"[database]\npassword=Torv473;K6\n", "Torv473;K6"},
        {"[database]\r\npassword=Torv,473\r\n", "Torv,473"},
        {"[database]\npassword=a=b=c\n", "a=b=c"},
        {"[database]\npassword = Torv473K6  \n", "Torv473K6"},
        {"[database]\npassword=\"  dos blancos  \"\n", "  dos blancos  "},
        {"[database]\npassword=\"comillas\n", "\"comillas"},
        {"[database]\npassword=sin;comentario # ni esto\n", "sin;comentario # ni esto"},
        {"\xEF\xBB\xBF[Database]\nPassword=ñandú\n", "ñandú"},
        {"[otra]\npassword=no\n[database]\nusuario=x\npassword=sí\n", "sí"},
        {"[otra]\npassword=no\n", "Torv473K6"},  // none under [database]: the default
    };
    for (const Case& c : cases) {
        QFile ini(dir.filePath(settings::kSettingsFile));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.file);
        ini.close();
        EXPECT_EQ(settings::databasePassword(), QString::fromUtf8(c.password)) << c.file;
    }
    win::setModuleFolderOverride(std::nullopt);
    wasSet ? qputenv(settings::kPasswordEnv, was) : qunsetenv(settings::kPasswordEnv);
}

namespace {

// Puts the environment variable and the module folder back when it goes.
class PasswordSources {
public:
    PasswordSources()
        : m_wasSet(qEnvironmentVariableIsSet(settings::kPasswordEnv)), m_was(qgetenv(settings::kPasswordEnv))
    {
        win::setModuleFolderOverride(m_dir.path());
    }
    ~PasswordSources()
    {
        win::setModuleFolderOverride(std::nullopt);
        m_wasSet ? qputenv(settings::kPasswordEnv, m_was) : qunsetenv(settings::kPasswordEnv);
    }
    PasswordSources(const PasswordSources&) = delete;
    PasswordSources& operator=(const PasswordSources&) = delete;

    // nullptr: no vazari.ini.
    void writeIni(const char* content)
    {
        const QString path = m_dir.filePath(settings::kSettingsFile);
        QFile::remove(path);
        if (!content)
            return;
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(content);
    }

private:
    QTemporaryDir m_dir;
    bool m_wasSet;
    QByteArray m_was;
};

}  // namespace

// An empty value counts as unset: an empty variable gives way to the line, an empty line to the
// default. Failures name the case, never the password.
TEST(DatabasePassword, AnEmptyValueCountsAsUnset)
{
    PasswordSources sources;
    enum class Env { Unset, Empty, Set };
    struct Ini {
        const char* name;
        const char* content;
        const char* password;  // what the file gives, nullptr: nothing
    } inis[] = {
        {"no vazari.ini", nullptr, nullptr},
        {"no line", "[database]\n", nullptr},
        {"password=", "[database]\npassword=\n", nullptr},
        {"password= blanks", "[database]\npassword=   \r\n", nullptr},
        {"password=\"\"", "[database]\npassword=\"\"\n", nullptr},
        {"an empty line after a set one", "[database]\npassword=de;archivo\npassword=\n", "de;archivo"},
        {"password set", "[database]\npassword=de;archivo\n", "de;archivo"},
    };
    for (const Env env : {Env::Unset, Env::Empty, Env::Set}) {
        for (const Ini& ini : inis) {
            const char* envName = env == Env::Unset ? "unset" : env == Env::Empty ? "empty" : "set";
            SCOPED_TRACE(std::string("environment ") + envName + ", " + ini.name);
            if (env == Env::Unset)
                qunsetenv(settings::kPasswordEnv);
            else
                qputenv(settings::kPasswordEnv, env == Env::Empty ? QByteArray() : QByteArray("del;entorno"));
            ASSERT_EQ(qEnvironmentVariableIsSet(settings::kPasswordEnv), env != Env::Unset);
            sources.writeIni(ini.content);
            const QString expected = env == Env::Set ? QStringLiteral("del;entorno")
                : ini.password                       ? QString::fromUtf8(ini.password)
                                                     : QStringLiteral("Torv473K6");
            EXPECT_TRUE(settings::databasePassword() == expected);
        }
    }
}

// A vazari.ini saved in the Windows code page is read as Windows-1252; one in UTF-8 stays UTF-8.
TEST(DatabasePassword, ASettingsFileThatIsNotUtf8IsReadAsWindows1252)
{
    PasswordSources sources;
    qunsetenv(settings::kPasswordEnv);
    struct Case {
        const char* name;
        const char* file;
        const char* password;  // UTF-8
    } cases[] = {
        {"Windows-1252",
         "[database]\r\npassword=\xF1"
         "and\xFA\r\n",
         "ñandú"},
        {"Windows-1252, the bytes 0x80 to 0x9F", "[database]\r\npassword=\x80\x8A\x9F\x81\r\n", "€ŠŸ\xC2\x81"},
        {"UTF-8 without a mark", "[database]\npassword=ñandú\n", "ñandú"},
        {"UTF-8 cut inside a character", "[database]\npassword=and\xC3", "and\xC3\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sources.writeIni(c.file);
        EXPECT_TRUE(settings::databasePassword() == QString::fromUtf8(c.password));
    }
}
