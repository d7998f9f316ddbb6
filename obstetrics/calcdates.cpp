#include "calcdates.h"

#include <QTimeZone>

#include <cmath>
#include <cstdint>
#include <utility>

namespace calcdates {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// &H and &O numbers: up to 16 bits they are Integers (&HFFFF is -1), up to 32 bits Longs.
std::optional<double> radixNumber(const QString& digits, int base)
{
    if (digits.isEmpty() || digits.size() > (base == 16 ? 8 : 11))
        return std::nullopt;
    for (const QChar c : digits) {
        const bool valid = base == 16 ? (isAsciiDigit(c) || (c.toUpper() >= u'A' && c.toUpper() <= u'F'))
                                      : (c >= u'0' && c <= u'7');
        if (!valid)
            return std::nullopt;
    }
    const qulonglong value = digits.toULongLong(nullptr, base);
    if (value <= 0xFFFFu)
        return static_cast<double>(static_cast<std::int16_t>(value));
    if (value <= 0xFFFFFFFFu)
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return std::nullopt;
}

// Takes a sign off the front or the back of s; returns whether it was a minus, or nullopt.
std::optional<bool> takeSign(QString& s, bool front, const QLocale& locale)
{
    const std::pair<QString, bool> signs[] = {{QStringLiteral("-"), true},
                                              {locale.negativeSign(), true},
                                              {QStringLiteral("+"), false},
                                              {locale.positiveSign(), false}};
    for (const auto& [sign, minus] : signs) {
        if (!sign.isEmpty() && (front ? s.startsWith(sign) : s.endsWith(sign))) {
            s = (front ? s.mid(sign.size()) : s.chopped(sign.size())).trimmed();
            return minus;
        }
    }
    return std::nullopt;
}

// The digits, separators and exponent left once signs and currency are gone, as C-locale text.
std::optional<QString> plainNumber(const QString& s, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const bool blankGroups = group.size() == 1 && group[0].isSpace();
    QString plain;
    bool digits = false;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (isAsciiDigit(s[i])) {
            plain += s[i++];
            digits = true;
        } else if (digits && !group.isEmpty() && s.mid(i, group.size()) == group) {
            i += group.size();
        } else if (digits && blankGroups && s[i].isSpace()) {
            ++i;
        } else {
            break;
        }
    }
    if (i < n && s.mid(i, decimal.size()) == decimal) {
        plain += u'.';
        for (i += decimal.size(); i < n && isAsciiDigit(s[i]); ++i) {
            plain += s[i];
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        plain += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            plain += s[i++];
        bool exponent = false;
        for (; i < n && isAsciiDigit(s[i]); ++i) {
            plain += s[i];
            exponent = true;
        }
        if (!exponent)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return plain;
}

QDateTime utc(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

}  // namespace

std::optional<double> parseNumber(const QString& text, const QLocale& locale)
{
    QString s = text.trimmed();
    if (s.size() > 2 && s[0] == u'&') {
        const QChar radix = s[1].toUpper();
        if (radix == u'H')
            return radixNumber(s.mid(2), 16);
        if (radix == u'O')
            return radixNumber(s.mid(2), 8);
        return std::nullopt;
    }

    // One sign at most: in front of or behind the currency symbol, at the end, or parentheses.
    std::optional<bool> minus;
    if (s.size() > 2 && s.startsWith(u'(') && s.endsWith(u')')) {
        minus = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const QString currency = locale.currencySymbol();
    if (!minus)
        minus = takeSign(s, true, locale);
    if (!currency.isEmpty() && s.startsWith(currency))
        s = s.mid(currency.size()).trimmed();
    if (!minus)
        minus = takeSign(s, true, locale);
    if (!currency.isEmpty() && s.endsWith(currency))
        s.chop(currency.size());
    s = s.trimmed();
    if (!minus)
        minus = takeSign(s, false, locale);

    const std::optional<QString> plain = plainNumber(s, locale);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(*plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return minus.value_or(false) ? -value : value;
}

Cycle judgeCycle(const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return {CycleCheck::Empty};
    const std::optional<double> days = parseNumber(text, locale);
    if (!days)
        return {CycleCheck::NotNumeric};
    if (*days > 40)
        return {CycleCheck::TooLong, *days};
    return {CycleCheck::Ok, *days};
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
