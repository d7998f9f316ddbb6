/*
 * Tests the updater's schedule and launch. isDue counts clock-hour boundaries from a logged
 * last-start text to now, and is due only past 24. formatTime writes the times that readLastStart
 * takes back from the first line of Parchex.log. A missing or empty log gives the default time.
 * tick updates the in-memory time, writes the log and starts Parchex.exe with the environment
 * minus the database password. Fake updaters are shell scripts that leave a file behind, which the
 * tests wait for.
 */
#include "shell/updater.h"
#include "wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

// Builds a local time to the minute, so the zone set in the environment decides the real instant.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Unlike the other file's helper, it makes no folders, so the folder must already exist.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(Updater, DueAfterMoreThan24HourBoundaries)
{
    // Last start at 14 December, 10:30; boundaries are counted from 11:00 that day.
    const QString last = updater::formatTime(at(2026, 12, 14, 10, 30));
    struct Case {
        QDateTime now;
        bool due;
    } cases[] = {
        {at(2026, 12, 15, 10, 59), false},                                   // 24 boundaries
        {at(2026, 12, 15, 11, 0), true},                                     // 25
        {at(2026, 12, 14, 10, 31), false}, {at(2026, 12, 13, 9, 0), false},  // a log time in the future blocks starts
        {at(2027, 1, 1, 0, 0), true},
    };
    // From 10:30, 10:59 the next day has passed 11:00 through 10:00, 24 boundaries, so it is not
    // due; 11:00 makes 25, which is.
    for (const auto& c : cases)
        EXPECT_EQ(updater::isDue(last, c.now), c.due) << c.now.toString().toStdString();
}

// Hour boundaries are the clock's: on the days of the change to and from summer time in Madrid the
// start falls at the same clock time as on any other day, not an hour late or early.
TEST(Updater, DaylightSavingChangesMoveNoStart)
{
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // tzset makes the C library pick up the new TZ before any local time is built.
    qputenv("TZ", "Europe/Madrid");
    tzset();
    // The two days are 23 and 25 hours long in this zone.
    ASSERT_EQ(at(2026, 3, 28, 12, 0).secsTo(at(2026, 3, 29, 12, 0)), 23 * 3600);
    // Here 25 real hours pass, yet 10:00 to 10:59 the next day still crosses only 24 boundaries;
    // due comes at 11:00, as on any day.
    ASSERT_EQ(at(2026, 10, 24, 12, 0).secsTo(at(2026, 10, 25, 12, 0)), 25 * 3600);
    struct Case {
        QDateTime last;
        QDateTime now;
        bool due;
    } cases[] = {
        {at(2026, 3, 28, 10, 0), at(2026, 3, 29, 10, 59), false},   // spring: 24 boundaries
        {at(2026, 3, 28, 10, 0), at(2026, 3, 29, 11, 0), true},     // 25
        {at(2026, 10, 24, 10, 0), at(2026, 10, 25, 10, 0), false},  // autumn: 24
        {at(2026, 10, 24, 10, 0), at(2026, 10, 25, 10, 59), false},
        {at(2026, 10, 24, 10, 0), at(2026, 10, 25, 11, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updater::isDue(updater::formatTime(c.last), c.now), c.due) << c.now.toString().toStdString();
    // Puts TZ back, or removes it, as it was before the test.
    hadTz ? qputenv("TZ", oldTz) : qunsetenv("TZ");
    tzset();
}

TEST(Updater, DefaultAndGarbageTimesAreDue)
{
    EXPECT_TRUE(updater::isDue(updater::kDefaultTime, at(2026, 12, 15, 9, 0)));
    // From the default time, 12:59 on the next day has crossed 13:00 through 12:00, 24 boundaries,
    // so it is not yet due.
    EXPECT_FALSE(updater::isDue(updater::kDefaultTime, at(2011, 1, 2, 12, 59)));
    // An unreadable or empty time counts as due.
    EXPECT_TRUE(updater::isDue("no es una fecha", at(2026, 12, 15, 9, 0)));
    EXPECT_TRUE(updater::isDue("", at(2026, 12, 15, 9, 0)));
}

TEST(Updater, TimeFormatUsesTheMonthAbbreviationOfTheLanguage)
{
    const QString text = updater::formatTime(at(2026, 12, 5, 9, 7));
    EXPECT_TRUE(text.startsWith("05/")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("/2026 09:07")) << text.toStdString();
    EXPECT_TRUE(text.contains("dic")) << text.toStdString();
    // From 09:07 on the 5th, 09:59 on the 6th crosses 24 boundaries and is not due, so the
    // formatted text is read back as a time and not counted as unreadable.
    EXPECT_FALSE(updater::isDue(text, at(2026, 12, 6, 9, 59)));
}

TEST(Updater, ReadLastStartTakesTheFirstLineOrTheDefault)
{
    QTemporaryDir dir;
    EXPECT_EQ(updater::readLastStart(dir.path()), "01/01/2011 12:00");  // missing
    writeFile(dir.filePath("Parchex.log"), "");
    EXPECT_EQ(updater::readLastStart(dir.path()), "01/01/2011 12:00");  // empty
    writeFile(dir.filePath("Parchex.log"), "14/dic/2026 10:30\r\notra\r\n");
    EXPECT_EQ(updater::readLastStart(dir.path()), "14/dic/2026 10:30");
    writeFile(dir.filePath("Parchex.log"), "basura");
    // The first line is returned as it stands, unchecked; isDue is what treats it as due.
    EXPECT_EQ(updater::readLastStart(dir.path()), "basura");
}

TEST(Updater, TickWritesTheLogThenStartsTheUpdaterHidden)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    // A script that only creates the marker file shows that tick really started the program.
    writeFile(dir.filePath("Parchex.exe"), QByteArray("#!/bin/sh\ntouch '") + marker.toLocal8Bit() + "'\n");
    // The execute permission is needed for the script to run as a program.
    QFile::setPermissions(dir.filePath("Parchex.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString ultimaact = updater::kDefaultTime;
    const QDateTime now = at(2026, 12, 15, 10, 0);
    EXPECT_TRUE(updater::tick(ultimaact, dir.path(), now));
    EXPECT_EQ(ultimaact, updater::formatTime(now));
    EXPECT_EQ(updater::readLastStart(dir.path()), ultimaact);
    QFile log(dir.filePath("Parchex.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds the new time followed by CRLF.
    EXPECT_EQ(log.readAll(), ultimaact.toLocal8Bit() + "\r\n");
    // The launch is not awaited, so the marker is polled for up to 5 seconds.
    EXPECT_EVENTUALLY_WITHIN(QFileInfo::exists(marker), 5000);

    // Not due again within the day.
    EXPECT_FALSE(updater::tick(ultimaact, dir.path(), now.addSecs(3600 * 20)));
}

TEST(Updater, MissingUpdaterOrUnwritableLogArePassedOver)
{
    QTemporaryDir dir;
    QString ultimaact = "basura";
    // With no Parchex.exe the tick still returns true and sets the new time.
    EXPECT_TRUE(updater::tick(ultimaact, dir.path(), at(2026, 12, 15, 10, 0)));  // no Parchex.exe
    EXPECT_EQ(ultimaact, updater::formatTime(at(2026, 12, 15, 10, 0)));

    const QString readOnly = dir.filePath("ro");
    QDir().mkdir(readOnly);
    writeFile(readOnly + "/Parchex.log", "01/01/2011 12:00\r\n");
    // The folder loses its write permission to make replacing the log fail.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    QString time = updater::kDefaultTime;
    EXPECT_TRUE(updater::tick(time, readOnly, at(2026, 12, 15, 10, 0)));
    EXPECT_EQ(time, updater::formatTime(at(2026, 12, 15, 10, 0)));  // still set in memory
    // Checked only when the log reads as unwritable here.
    if (!QFileInfo(readOnly + "/Parchex.log").isWritable()) {
        EXPECT_EQ(updater::readLastStart(readOnly), "01/01/2011 12:00");  // old log kept whole
    }
    // Restores write permission so the temporary folder can be deleted.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The updater is the host's program: it gets the module's environment, but never the database
// password that the module may have been given in it.
TEST(Updater, TheUpdaterGetsTheEnvironmentLessTheDatabasePassword)
{
    const bool hadPassword = qEnvironmentVariableIsSet("VAZARI_DB_PASSWORD");
    const QByteArray oldPassword = qgetenv("VAZARI_DB_PASSWORD");
    // The marker variable, with a non-ASCII value, shows that the rest of the environment is
    // passed on, and passed in UTF-8.
    qputenv("VAZARI_DB_PASSWORD", "Clave;de-prueba");
    qputenv("VAZARI_UPDATER_MARK", "año 2026");

    QTemporaryDir dir;
    const QString seen = dir.filePath("environment");
    // The script writes the environment to a .part file and renames it, so the file the test polls
    // for only ever appears complete.
    writeFile(dir.filePath("Parchex.exe"),
              "#!/bin/sh\nenv > '" + seen.toLocal8Bit() + ".part' && mv '" + seen.toLocal8Bit() + ".part' '"
                  + seen.toLocal8Bit() + "'\n");
    QFile::setPermissions(dir.filePath("Parchex.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString ultimaact = updater::kDefaultTime;
    EXPECT_TRUE(updater::tick(ultimaact, dir.path(), at(2026, 12, 15, 10, 0)));
    EXPECT_EVENTUALLY_WITHIN(QFileInfo::exists(seen), 5000);

    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A leading newline lets each variable be matched as newline, then name and "=", including the
    // first one.
    const QByteArray environment = "\n" + file.readAll();
    EXPECT_FALSE(environment.contains("VAZARI_DB_PASSWORD"));
    EXPECT_FALSE(environment.contains("Clave;de-prueba"));
    EXPECT_TRUE(environment.contains(QStringLiteral("\nVAZARI_UPDATER_MARK=año 2026\n").toUtf8()));
    EXPECT_TRUE(environment.contains("\nPATH=")) << "the rest of the environment goes with it";

    qunsetenv("VAZARI_UPDATER_MARK");
    // Restores or removes the password variable as it was before the test.
    hadPassword ? qputenv("VAZARI_DB_PASSWORD", oldPassword) : qunsetenv("VAZARI_DB_PASSWORD");
}
