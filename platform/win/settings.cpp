#include "settings.h"

#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace settings {

namespace {

// The key "password" of the section "[database]", read as written on its line: the text after the
// first "=", without the blanks around it, so ";", "," and "=" are part of the password. A value
// between double quotes is taken as it stands between them (blanks at its ends included).
std::optional<QString> passwordLine(const QString& file)
{
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString section;
    std::optional<QString> found;
    const QStringList lines = QString::fromUtf8(ini.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || section.compare(QLatin1String("database"), Qt::CaseInsensitive) != 0)
            continue;
        if (line.left(equals).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        found = value;  // the last line of the key wins
    }
    return found;
}

}  // namespace

QString databasePassword()
{
    if (qEnvironmentVariableIsSet(kPasswordEnv))
        return qEnvironmentVariable(kPasswordEnv);
    const QString file = QDir(win::moduleFolder()).filePath(kSettingsFile);
    if (QFileInfo::exists(file)) {
        if (const std::optional<QString> password = passwordLine(file))
            return *password;
    }
    return QStringLiteral("Torv473K6");
}

}  // namespace settings
