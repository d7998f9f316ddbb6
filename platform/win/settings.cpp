#include "settings.h"

#include "system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace settings {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the other bytes are the Unicode characters of their value.
// The five bytes the code page leaves undefined map to the control characters of their value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The file's text: UTF-8 when its bytes are valid UTF-8, otherwise Windows-1252, the code page in
// which a Spanish desktop saves text files as "ANSI".
QString decodeSettings(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += QChar(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// The key "password" of the section "[database]", read as written on its line: the text after the
// first "=", without the blanks around it, so ";", "," and "=" are part of the password. A value
// between double quotes is taken as it stands between them (blanks at its ends included). A line
// with an empty value counts as no line.
std::optional<QString> passwordLine(const QString& file)
{
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString section;
    std::optional<QString> found;
    const QStringList lines = decodeSettings(ini.readAll()).split(u'\n');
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
        if (!value.isEmpty())
            found = value;  // the last line of the key wins
    }
    return found;
}

}  // namespace

QString databasePassword()
{
    // An empty value counts as unset, in the environment as on the line.
    if (const QString password = qEnvironmentVariable(kPasswordEnv); !password.isEmpty())
        return password;
    const QString file = QDir(win::moduleFolder()).filePath(kSettingsFile);
    if (QFileInfo::exists(file)) {
        if (const std::optional<QString> password = passwordLine(file))
            return *password;
    }
    return QStringLiteral("Torv473K6");
}

}  // namespace settings
