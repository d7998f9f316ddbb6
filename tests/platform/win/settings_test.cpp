#include "win/settings.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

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
