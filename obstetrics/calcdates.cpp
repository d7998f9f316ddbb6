#include "calcdates.h"

#include "win/numbers.h"

#include <QTimeZone>

#include <cmath>

namespace calcdates {
namespace {

QDateTime utc(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

}  // namespace

Cycle judgeCycle(const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return {CycleCheck::Empty};
    const std::optional<double> days = win::toDouble(text, locale);
    if (!days)
        return {CycleCheck::NotNumeric};
    if (*days > 40)
        return {CycleCheck::TooLong, *days};
    return {CycleCheck::Ok, *days};
}

QString cycleRefusal(CycleCheck check, const QString& notNumeric)
{
    switch (check) {
    case CycleCheck::Empty: return QStringLiteral("¡Elija un ciclo menstrual!");
    case CycleCheck::NotNumeric: return notNumeric;
    case CycleCheck::TooLong: return QString::fromUtf8("¡Cantidad no válida para ciclo menstrual!");
    case CycleCheck::Ok: break;
    }
    return {};
}

QDateTime dateValue(const QDate& date, const QTime& time)
{
    return utc(date, time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0));
}

QDateTime firstDate()
{
    return utc(QDate(100, 1, 1), QTime(0, 0));
}

QDateTime lastDate()
{
    return utc(QDate(9999, 12, 31), QTime(23, 59, 59));
}

std::optional<QDateTime> addDays(const QDateTime& from, double days)
{
    // Beyond four million days every result is out of range; this also keeps llround exact.
    if (!from.isValid() || !std::isfinite(days) || std::abs(days) > 4.0e6)
        return std::nullopt;
    const QDateTime result = dateValue(from.date(), from.time()).addSecs(std::llround(days * 86400.0));
    if (result < firstDate() || result > lastDate())
        return std::nullopt;
    return result;
}

std::optional<OvulationDates> ovulationDates(const QDateTime& lastMenstruation, double cycleDays)
{
    OvulationDates dates;
    for (int k = 0; k < 5; ++k) {
        const std::optional<QDateTime> date = addDays(lastMenstruation, (cycleDays - 14) + k * cycleDays);
        if (!date)
            return std::nullopt;
        dates[k] = *date;
    }
    return dates;
}

std::optional<BirthDates> birthDates(const QDate& lastMenstruation)
{
    BirthDates dates;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        dates[k] = lastMenstruation.addDays(kBirthOffsets[k]);
        if (!dates[k].isValid() || dates[k] < firstDate().date() || dates[k] > lastDate().date())
            return std::nullopt;
    }
    return dates;
}

}  // namespace calcdates
