// The system's short date as every window shows and reads it. One rule, so no two windows can
// disagree: the system's numeric short date with a four-digit year, or "dd/MM/yyyy" when the
// system's form names the month or has no usable separator (the C locale's "d MMM yyyy").
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

namespace win {

// The display pattern, e.g. "dd/MM/yyyy" for Mexican Spanish, "dd.MM.yyyy" for German.
QString shortDateFormat(const QLocale& locale = QLocale());
// The system's date separator ("/" for the fallback), for patterns such as "dd/MM/yyyy" in which
// "/" stands for it.
QString dateSeparator(const QLocale& locale = QLocale());
// A date in the short date form.
QString shortDateText(const QDate& date, const QLocale& locale = QLocale());
// The default conversion of a date to text: the short date, with the time when it is not midnight.
QString dateText(const QDateTime& value, const QLocale& locale = QLocale());
// The fixed pattern "dd/MM/yyyy", "/" being the system's date separator.
QString fixedDateText(const QDate& date, const QLocale& locale = QLocale());
// Reads a text in the short date form (the system's own form too), with an optional time.
QDateTime parseShortDate(const QString& text, const QLocale& locale = QLocale());

// The clock the windows read for what they date today: the system's, unless replaced.
using Clock = std::function<QDateTime()>;
QDateTime now();
QDate today();
// Replaces the clock (an empty one restores the system's); returns the previous one.
Clock setClock(Clock clock);

}  // namespace win
