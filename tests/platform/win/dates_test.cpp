#include "win/dates.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Every locale a machine may run under, the C locale of a fresh machine among them.
TEST(ShortDate, OneRuleForEveryLocale)
{
    struct Case {
        const char* locale;
        const char* format;
        const char* separator;
        const char* text;   // 5 March 2024
        const char* fixed;  // the pattern "dd/MM/yyyy"
    };
    const Case cases[] = {
        {"es_MX", "dd/MM/yyyy", "/", "05/03/2024", "05/03/2024"},
        {"es_ES", "d/M/yyyy", "/", "5/3/2024", "05/03/2024"},
        {"C", "dd/MM/yyyy", "/", "05/03/2024", "05/03/2024"},  // "d MMM yyyy": no separator
        {"en_US", "M/d/yyyy", "/", "3/5/2024", "05/03/2024"},
        {"de_DE", "dd.MM.yyyy", ".", "05.03.2024", "05.03.2024"},
        {"nl_NL", "dd-MM-yyyy", "-", "05-03-2024", "05-03-2024"},
        {"hu_HU", "yyyy. MM. dd", ". ", "2024. 03. 05", "05. 03. 2024"},
        {"ja_JP", "yyyy/MM/dd", "/", "2024/03/05", "05/03/2024"},
        {"ar_EG", "dd/MM/yyyy", "/", nullptr, "05/03/2024"},  // marks around the separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(win::shortDateFormat(locale), c.format);
        EXPECT_EQ(win::dateSeparator(locale), c.separator);
        if (c.text) {
            EXPECT_EQ(win::shortDateText(QDate(2024, 3, 5), locale), c.text);
        }
        if (locale.zeroDigit() == u'0') {
            EXPECT_EQ(win::fixedDateText(QDate(2024, 3, 5), locale), c.fixed);
        }
    }
    EXPECT_EQ(win::fixedDateText(QDate(999, 1, 2), QLocale(QLocale::Spanish, QLocale::Mexico)), "02/01/0999");
}

TEST(ShortDate, DefaultTextOfADateAddsTheTimeWhenNotMidnight)
{
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    const QLocale c = QLocale::c();
    struct Case {
        QDateTime value;
        const QLocale& locale;
        const char* text;
    };
    const Case cases[] = {
        {at(2024, 3, 15), mx, "15/03/2024"},
        {at(2024, 3, 15, 12), mx, "15/03/2024 12:00"},
        {at(2024, 3, 15, 7, 59, 31), mx, "15/03/2024 07:59:31"},
        {at(2024, 3, 15, 7, 59), c, "15/03/2024 07:59"},
        {at(2024, 3, 5, 18, 5), QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2024 18:05"},
        {QDateTime(), mx, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win::dateText(c.value, c.locale), QString::fromUtf8(c.text));
}

TEST(ShortDate, ReadsBackWhatItShowsAndTheSystemsOwnForm)
{
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    const QLocale c = QLocale::c();
    struct Case {
        const QLocale& locale;
        const char* text;
        QDateTime expected;  // invalid: not a date
    };
    const Case cases[] = {
        {mx, "15/03/2024", at(2024, 3, 15)},
        {mx, "15/03/24", at(2024, 3, 15)},  // the system's two-digit year
        {mx, "15/03/45", at(1945, 3, 15)},
        {mx, "15/03/2024 07:59", at(2024, 3, 15, 7, 59)},
        {c, "15/03/2024", at(2024, 3, 15)},
        {c, "15 Mar 2024", at(2024, 3, 15)},
        {c, "15/03/2024 07:59:31", at(2024, 3, 15, 7, 59, 31)},
        {mx, "31/02/2024", QDateTime()},
        {c, "hoy", QDateTime()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(win::parseShortDate(QString::fromUtf8(k.text), k.locale), k.expected) << k.text;
}

}  // namespace
