/*
 * Start-up helpers that read the patient from the command line, read the first line of the
 * configuration file, and turn it into a native absolute database path.
 */
#include "startup.h"

#include "win/numbers.h"
#include "win/system.h"

#include <QDir>
#include <QFile>

namespace startup {

std::optional<std::int16_t> patientFromCommandLine(const QString& commandLine)
{
    // At least three characters are needed, because the first and last are dropped; for example,
    // "[42]" gives "42", which gives 42.
    if (commandLine.size() < 3)
        return std::nullopt;
    // The platform's conversion to a 32-bit whole number, then the 16-bit identifier.
    const std::optional<double> value = win::toDouble(commandLine.mid(1, commandLine.size() - 2));
    const std::optional<std::int32_t> whole = value ? win::toLong(*value) : std::nullopt;
    // A whole number outside the 16-bit range, such as 40000, gives no patient.
    if (!whole || *whole < -32768 || *whole > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(*whole);
}

QString firstLine(const QString& path)
{
    QFile file(win::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    qsizetype end = 0;
    // The line ends at the first CR or LF; a file that cannot be opened gives an empty text.
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return QString::fromLocal8Bit(text.left(end));
}

QString databasePath(const QString& configLine, const QString& moduleFolder)
{
    if (configLine != QLatin1String("DEFAULT"))
        return configLine;
    // Only "DEFAULT" is rewritten, by cutting 23 characters off the folder; for example,
    // "C:\App\Complementos\Varoze_Raz" gives "C:\App\DEFAULT.mdb". A shorter folder keeps
    // "DEFAULT" as it is.
    constexpr int kAddOnFolderLength = 23;  // "Complementos\Varoze_Raz"
    if (moduleFolder.size() < kAddOnFolderLength)
        return configLine;
    return moduleFolder.left(moduleFolder.size() - kAddOnFolderLength) + QStringLiteral("DEFAULT")
        + QStringLiteral(".mdb");
}

QString resolveDatabasePath(const QString& path, const QString& startFolder)
{
    if (path.isEmpty())
        return path;
    QString p = path;
    // Backslashes become slashes so that QDir can test whether the path is relative; a relative
    // path is joined to startFolder.
    p.replace(u'\\', u'/');
    if (QDir::isRelativePath(p))
        p = QDir(startFolder).filePath(p);
    return win::nativePath(p);
}

}  // namespace startup

QString StripTerminator(const QString& text)
{
    // Cuts the text at the first NUL character, or keeps all of it when there is none.
    const qsizetype p = text.indexOf(QChar(u'\0'));
    return p < 0 ? text : text.left(p);
}
