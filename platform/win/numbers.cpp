#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace win {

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
        const bool valid =
            base == 16 ? (isAsciiDigit(c) || (c.toUpper() >= u'A' && c.toUpper() <= u'F')) : (c >= u'0' && c <= u'7');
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

// The parts of a number once signs and currency are gone: the digits of the whole part and of
// the fraction, and the exponent with its sign.
struct Parts {
    std::string whole;
    std::string fraction;
    std::string exponent;
};

std::optional<Parts> split(const QString& s, const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const bool blankGroups = group.size() == 1 && group[0].isSpace();
    const auto digit = [](QChar c) { return static_cast<char>(c.unicode()); };
    Parts parts;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Group separators stand only between groups of three digits: the digits since the last one.
    bool grouped = false;
    size_t sinceGroup = 0;
    while (i < n) {
        const bool separator = (!group.isEmpty() && s.mid(i, group.size()) == group) || (blankGroups && s[i].isSpace());
        if (isAsciiDigit(s[i])) {
            parts.whole += digit(s[i++]);
            ++sinceGroup;
        } else if (!parts.whole.empty() && separator && (grouped ? sinceGroup == 3 : sinceGroup <= 3)) {
            i += blankGroups && s[i].isSpace() ? 1 : group.size();
            grouped = true;
            sinceGroup = 0;
        } else {
            break;
        }
    }
    if (grouped && sinceGroup != 3)
        return std::nullopt;
    if (i < n && s.mid(i, decimal.size()) == decimal) {
        for (i += decimal.size(); i < n && isAsciiDigit(s[i]); ++i)
            parts.fraction += digit(s[i]);
    }
    if (parts.whole.empty() && parts.fraction.empty())
        return std::nullopt;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            if (s[i] == u'-')
                parts.exponent += '-';
            ++i;
        }
        const size_t signLength = parts.exponent.size();
        for (; i < n && isAsciiDigit(s[i]); ++i)
            parts.exponent += digit(s[i]);
        if (parts.exponent.size() == signLength)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return parts;
}

// The value of the parts; a value too large for a double is none, one too small is 0.
std::optional<double> valueOf(const Parts& p, bool negative)
{
    const std::string c = (negative ? "-" : "") + (p.whole.empty() ? std::string("0") : p.whole) + '.' + p.fraction
        + (p.exponent.empty() ? "" : 'e' + p.exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small: the place of the first significant digit tells which.
        const std::string digits = p.whole + p.fraction;
        const size_t significant = digits.find_first_not_of('0');
        if (significant == std::string::npos)
            return negative ? -0.0 : 0.0;
        long long power = 0;
        for (char d : p.exponent) {
            if (d != '-')
                power = std::min(power * 10 + (d - '0'), 1000000LL);
        }
        if (!p.exponent.empty() && p.exponent[0] == '-')
            power = -power;
        const long long order = static_cast<long long>(p.whole.size()) - static_cast<long long>(significant) + power;
        if (order <= 0)
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (error != std::errc() || end != c.data() + c.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <typename Int> std::optional<Int> roundTo(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

}  // namespace

std::optional<double> toDouble(const QString& text, const QLocale& locale)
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

    const std::optional<Parts> parts = split(s, locale);
    if (!parts)
        return std::nullopt;
    return valueOf(*parts, minus.value_or(false));
}

std::optional<std::int16_t> toInteger(double value)
{
    return roundTo<std::int16_t>(value);
}
std::optional<std::int32_t> toLong(double value)
{
    return roundTo<std::int32_t>(value);
}

bool fitsDecimal(double value)
{
    return std::isfinite(value) && std::fabs(value) < std::ldexp(1.0, 96);
}

QString numberText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text;
    for (const char* p = buffer; p != result.ptr; ++p) {
        if (*p == '.')
            text += locale.decimalPoint();
        else if (*p == 'e')
            text += u'E';
        else
            text += QLatin1Char(*p);
    }
    return text;
}

QString formatFixed(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    // The value to 15 significant digits, as a digit string with the place of its point.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string sci(buffer, result.ptr);
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    long long point = std::stoll(sci.substr(e + 1)) + 1;
    if (std::fabs(value) == 0)
        point = 1;
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    const size_t keep = static_cast<size_t>(point) + static_cast<size_t>(decimals);
    if (digits.size() < keep + 1)
        digits.append(keep + 1 - digits.size(), '0');

    // Round half away from zero at the last decimal kept.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        size_t k = keep;
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0) {
            digits.insert(0, 1, '1');
            ++point;
        } else {
            ++digits[k - 1];
        }
    }

    std::string whole = digits.substr(0, static_cast<size_t>(point));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QString::fromLatin1(whole);
    if (decimals > 0)
        text += locale.decimalPoint() + QString::fromLatin1(digits.substr(static_cast<size_t>(point)));
    return text;
}

}  // namespace win
