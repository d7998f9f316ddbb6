#include "updater.h"

#include "win/system.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <optional>

namespace updater {

namespace {

QString logPath(const QString& moduleFolder)
{
    return QDir(moduleFolder).filePath(QStringLiteral("Parchex.log"));
}

// A date text read back as the system reads dates: the log's own form, or a numeric date.
std::optional<QDateTime> readTime(const QString& text)
{
    const QLocale locale;
    const QString t = text.trimmed();
    for (const QString& format :
         {QStringLiteral("dd/MMM/yyyy hh:mm"), QStringLiteral("dd/MM/yyyy hh:mm"), QStringLiteral("d/M/yyyy h:mm"),
          QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy")}) {
        QDateTime time = locale.toDateTime(t, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Counted on the clock, from the date and hour fields of the two local times, so a change to or
// from daylight saving time moves no start by an hour.
qint64 hourBoundaries(const QDateTime& from, const QDateTime& to)
{
    return from.date().daysTo(to.date()) * 24 + (to.time().hour() - from.time().hour());
}

}  // namespace

QString readLastStart(const QString& moduleFolder)
{
    const QString path = logPath(moduleFolder);
    if (!win::fileExists(path))
        return QString::fromLatin1(kDefaultTime);
    QFile file(win::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString::fromLatin1(kDefaultTime);
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return QString::fromLatin1(kDefaultTime);
    return QString::fromLocal8Bit(line);
}

QString formatTime(const QDateTime& time)
{
    return QLocale().toString(time, QStringLiteral("dd/MMM/yyyy hh:mm"));
}

bool isDue(const QString& last, const QDateTime& now)
{
    const auto then = readTime(last);
    if (!then)
        return true;
    return hourBoundaries(*then, now) > 24;
}

bool tick(QString& ultimaact, const QString& moduleFolder, const QDateTime& now)
{
    if (!isDue(ultimaact, now))
        return false;
    ultimaact = formatTime(now);
    QSaveFile log(win::nativePath(logPath(moduleFolder)));
    if (log.open(QIODevice::WriteOnly)) {
        log.write(ultimaact.toLocal8Bit() + "\r\n");
        log.commit();
    }
    win::SetCurrentDirectoryA(moduleFolder);
    win::startHidden(QDir(moduleFolder).filePath(QStringLiteral("Parchex.exe")));
    return true;
}

}  // namespace updater
