#include "startup.h"

#include "win/system.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace startup {

std::optional<std::int16_t> patientFromCommandLine(const QString& commandLine)
{
    if (commandLine.size() < 3)
        return std::nullopt;
    const QString inner = commandLine.mid(1, commandLine.size() - 2).trimmed();
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    if (!number.match(inner).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = inner.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

QString firstLine(const QString& path)
{
    QFile file(win::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

QString databasePath(const QString& configLine, const QString& moduleFolder)
{
    if (configLine != QLatin1String("DEFAULT"))
        return configLine;
    constexpr int kAddOnFolderLength = 23;  // "Complementos\Varoze_Raz"
    if (moduleFolder.size() < kAddOnFolderLength)
        return configLine;
    return moduleFolder.left(moduleFolder.size() - kAddOnFolderLength) + QStringLiteral("DEFAULT") +
           QStringLiteral(".mdb");
}

}  // namespace startup
