/*
 * Derives from the locale a numeric short date format, made of day, month and four-digit year with
 * one separator, and uses it to write and read dates. It falls back to dd/MM/yyyy whenever the
 * locale's format cannot be reduced to that form. split breaks the locale's format into fields and
 * separators, and shortDateFormat checks and rebuilds them; the text and parsing functions all go
 * through it. now and today read a clock that setClock can replace.
 */
#include "dates.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace win {

namespace {

const QString kFallback = QStringLiteral("dd/MM/yyyy");

// The system's short date split into its three fields and the separators between them.
struct Parts {
    QStringList fields;
    QStringList separators;
};

// Letters inside quotes, and every other character, collect as separator text. A change of letter
// ends a field, so "ddMM" gives two fields with an empty separator between them, and "d.M.yyyy"
// gives fields d, M and yyyy with separators "." and ".".
Parts split(const QString& format)
{
    Parts parts;
    QString field;
    QString separator;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote marks themselves stay in the separator, which usableSeparator then rejects.
        if (c == u'\'') {
            quoted = !quoted;
            separator += c;
        } else if (!quoted && (c == u'd' || c == u'M' || c == u'y')) {
            if (!field.isEmpty() && field.back() != c) {
                parts.fields << field;
                field.clear();
            }
            if (field.isEmpty() && !parts.fields.isEmpty()) {
                parts.separators << separator;
                separator.clear();
            }
            field += c;
        } else if (field.isEmpty() && parts.fields.isEmpty()) {
            separator += c;  // text before the first field
        } else {
            if (!field.isEmpty()) {
                parts.fields << field;
                field.clear();
            }
            separator += c;
        }
    }
    if (!field.isEmpty())
        parts.fields << field;
    return parts;
}

bool usableSeparator(const QString& separator)
{
    const QString s = separator.trimmed();
    // Blanks around the mark are allowed and kept in the format, as in ". ".
    return s.size() == 1 && (s == u'/' || s == u'-' || s == u'.');
}

}  // namespace

QString shortDateFormat(const QLocale& locale)
{
    const Parts parts = split(locale.dateFormat(QLocale::ShortFormat));
    if (parts.fields.size() != 3 || parts.separators.size() != 2)
        return kFallback;
    QString format;
    QString letters;
    for (int i = 0; i < 3; ++i) {
        QString field = parts.fields[i];
        // "MMM" or "dddd" would write names, not numbers, so such formats take the fallback; a
        // year of any length becomes yyyy.
        if (field.size() > 2 && field[0] != u'y')
            return kFallback;  // a day or month name
        if (field[0] == u'y')
            field = QStringLiteral("yyyy");
        letters += field[0];
        format += field;
        if (i < 2) {
            if (!usableSeparator(parts.separators[i]) || parts.separators[i] != parts.separators[0])
                return kFallback;
            format += parts.separators[i];
        }
    }
    std::sort(letters.begin(), letters.end());
    // Sorted, the letters read "Mdy" only when day, month and year each appear once, in any order;
    // "dd/dd/yy" fails. Example: "yy/MM/dd" becomes "yyyy/MM/dd".
    return letters == QStringLiteral("Mdy") ? format : kFallback;
}

QString dateSeparator(const QLocale& locale)
{
    const QString format = shortDateFormat(locale);
    const auto isField = [](QChar c) { return c == u'd' || c == u'M' || c == u'y'; };
    qsizetype first = 0;
    // The separator is the run of non-letters after the first field: "." from "dd.MM.yyyy", or "/"
    // from the fallback.
    while (first < format.size() && isField(format[first]))
        ++first;
    qsizetype end = first;
    while (end < format.size() && !isField(format[end]))
        ++end;
    return format.mid(first, end - first);
}

QString shortDateText(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, shortDateFormat(locale)) : QString();
}

QString dateText(const QDateTime& value, const QLocale& locale)
{
    if (!value.isValid())
        return {};
    QString text = shortDateText(value.date(), locale);
    const QTime t = value.time();
    // Midnight counts as no time. Seconds are shown only when not zero, giving 14:05 or 14:05:07,
    // in 24-hour form.
    if (t.isValid() && t != QTime(0, 0))
        text += u' ' + t.toString(t.second() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    return text;
}

QString fixedDateText(const QDate& date, const QLocale& locale)
{
    const QString separator = dateSeparator(locale);
    const auto padded = [](int value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    // The order is always day, month, year, zero-padded, whatever the locale's order: 5 March 2024
    // with "." gives "05.03.2024".
    return padded(date.day(), 2) + separator + padded(date.month(), 2) + separator + padded(date.year(), 4);
}

QDateTime parseShortDate(const QString& text, const QLocale& locale)
{
    const QString systemFormat = locale.dateFormat(QLocale::ShortFormat);
    // The derived format is tried before the locale's own. Each date format is tried first alone
    // (at midnight) and then followed by a space and each time format; the first valid reading
    // wins.
    QStringList formats{shortDateFormat(locale)};
    if (!formats.contains(systemFormat))
        formats << systemFormat;
    // True when the locale writes the year with yy and not yyyy. Only then, and only for a match
    // with the locale's own format, is a year below 1930 moved a century on: 05, read as 1905,
    // becomes 2005.
    const bool twoDigitYear =
        !systemFormat.contains(QLatin1String("yyyy")) && systemFormat.contains(QLatin1String("yy"));
    const QStringList timeFormats{QString(), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"),
                                  locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat)};
    const QString trimmed = text.trimmed();
    for (const QString& df : formats) {
        for (const QString& tf : timeFormats) {
            QDateTime dt = tf.isEmpty() ? QDateTime(locale.toDate(trimmed, df), QTime(0, 0))
                                        : locale.toDateTime(trimmed, df + QLatin1Char(' ') + tf);
            if (!dt.isValid())
                continue;
            // Two-digit years as the platform reads them: 30 to 99 in the 1900s, 00 to 29 in the 2000s.
            if (twoDigitYear && df == systemFormat && dt.date().year() < 1930)
                dt = dt.addYears(100);
            return dt;
        }
    }
    return {};
}

namespace {

Clock& replacedClock()
{
    // Holds an empty Clock until setClock stores one; while it is empty, now() reads the system
    // time.
    static Clock clock;
    return clock;
}

}  // namespace

QDateTime now()
{
    const Clock& clock = replacedClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

Clock setClock(Clock clock)
{
    // Returns the clock it replaces so that the caller can put it back; passing an empty Clock
    // sends now() back to the system time.
    return std::exchange(replacedClock(), std::move(clock));
}

}  // namespace win
