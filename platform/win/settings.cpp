#include "settings.h"

#include "system.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace settings {

QString databasePassword()
{
    if (qEnvironmentVariableIsSet(kPasswordEnv))
        return qEnvironmentVariable(kPasswordEnv);
    const QString file = QDir(win::moduleFolder()).filePath(kSettingsFile);
    if (QFileInfo::exists(file)) {
        const QSettings ini(file, QSettings::IniFormat);
        const QVariant value = ini.value(QStringLiteral("database/password"));
        if (value.isValid())
            return value.toString();
    }
    return QStringLiteral("Torv473K6");
}

}  // namespace settings
