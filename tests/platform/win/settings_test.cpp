#include "win/settings.h"
#include "win/system.h"

#include <gtest/gtest.h>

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
