// The arithmetic of the two obstetric calculators, free of windows: the checks of a typed cycle,
// the ovulation and birth dates, and the texts the result boxes show. Dates are clock
// readings without a time zone: only their date() and time() are read, and results carry UTC so
// that no daylight-saving rule moves them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace calcdates {

// The checks "Calcular" runs on the cycle box, in their order (the number read by the platform's rule).
enum class CycleCheck { Empty, NotNumeric, TooLong, Ok };
struct Cycle {
    CycleCheck check;
    double days = 0;  // the cycle length when check is Ok
};
Cycle judgeCycle(const QString& text, const QLocale& locale = QLocale());

// The cycles the calculators' cycle combo lists.
inline const QStringList kCycleChoices = {"28", "29", "30", "31", "32", "33", "34", "35"};

// What "Calcular" says when the cycle check fails, notNumeric for a cycle that is not a number
// (each calculator words it its own way); the empty text for Ok.
QString cycleRefusal(CycleCheck check, const QString& notNumeric);

// A date value from a picker's date and time (a time zone that changes its clock plays no part).
QDateTime dateValue(const QDate& date, const QTime& time);

// The first and last instants a date value of the program may hold.
QDateTime firstDate();
QDateTime lastDate();

// from + days (fractions kept, to the second), or nullopt outside firstDate()..lastDate().
std::optional<QDateTime> addDays(const QDateTime& from, double days);

// The five ovulation dates: d = last + (cycle - 14) days, then d + k * cycle days for k = 0..4.
// nullopt when one of them falls outside the dates the program holds.
using OvulationDates = std::array<QDateTime, 5>;
std::optional<OvulationDates> ovulationDates(const QDateTime& lastMenstruation, double cycleDays);

// Days after the last menstruation of fecundation, birth and 5, 10, 11, 14, 23 and 27 weeks.
inline constexpr std::array<int, 8> kBirthOffsets = {14, 280, 35, 70, 77, 98, 161, 189};
using BirthDates = std::array<QDate, 8>;
// The time of day of the last menstruation plays no part. nullopt past the last date.
std::optional<BirthDates> birthDates(const QDate& lastMenstruation);

}  // namespace calcdates
