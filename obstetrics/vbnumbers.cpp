#include "vbnumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vb {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSign(QChar c) { return c == u'+' || c == u'-'; }

// The digits from position i on, appended to out.
int takeDigits(const QString& s, qsizetype& i, std::string& out)
{
    int count = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++count)
        out += static_cast<char>(s[i].unicode());
    return count;
}

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and −2.5 (floor −3, odd)
    // gives −2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <typename Int>
std::optional<Int> roundTo(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundHalfEven(value);
    // The check is on the rounded value: for a 16-bit target, 32767.4 gives 32767, but 32767.5
    // rounds to 32768 and gives nothing.
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

}  // namespace

std::optional<double> toDouble(const QString& text, const QLocale& locale)
{
    const QString s = text.trimmed();
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    qsizetype i = 0;
    bool negative = false;
    bool signSeen = false;
    if (i < s.size() && isSign(s[i])) {
        negative = s[i] == u'-';
        signSeen = true;
        ++i;
    }

    // The whole part: digits, or 1 to 3 digits followed by groups of three behind separators.
    std::string whole;
    const int first = takeDigits(s, i, whole);
    // Grouping is accepted only after one to three leading digits, and only when the locale has a
    // separator. Each group must then be exactly three digits, because takeDigits reads on past
    // three. With "," as separator, "1,234,567" gives 1234567, while "12,34" and "1,2345" give
    // nothing.
    if (first > 0 && first <= 3 && !group.isEmpty()) {
        while (s.mid(i, group.size()) == group) {
            qsizetype j = i + group.size();
            if (takeDigits(s, j, whole) != 3)
                return std::nullopt;
            i = j;
        }
    }

    std::string fraction;
    if (s.mid(i, point.size()) == point) {
        i += point.size();
        takeDigits(s, i, fraction);
    }
    // At least one digit is needed before or after the point, so "." or "-" alone gives nothing.
    if (whole.empty() && fraction.empty())
        return std::nullopt;

    std::string exponent;
    // Both E and D mark the exponent, which needs at least one digit: "1e" gives nothing.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        ++i;
        if (i < s.size() && isSign(s[i])) {
            if (s[i] == u'-')
                exponent += '-';
            ++i;
        }
        if (takeDigits(s, i, exponent) == 0)
            return std::nullopt;
    }
    // A sign may stand at the end instead of the start, so "5-" reads as −5. After a leading sign,
    // a trailing one is left unread and fails the next check.
    if (!signSeen && i < s.size() && isSign(s[i])) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i != s.size())
        return std::nullopt;

    // Rebuilt in C notation, whatever the locale, for from_chars: "-12,5e3" in a locale with a
    // decimal comma becomes "-12.5e3".
    std::string c = (negative ? "-" : "") + (whole.empty() ? std::string("0") : whole) + '.'
                    + fraction + (exponent.empty() ? "" : 'e' + exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small: the place of the first significant digit tells which.
        const std::string digits = whole + fraction;
        const size_t significant = digits.find_first_not_of('0');
        if (significant == std::string::npos)
            return negative ? -0.0 : 0.0;
        // The exponent is capped at a million while it accumulates, so a long run of exponent
        // digits cannot overflow power.
        long long power = 0;
        for (char d : exponent) {
            if (d != '-')
                power = std::min(power * 10 + (d - '0'), 1000000LL);
        }
        if (!exponent.empty() && exponent[0] == '-')
            power = -power;
        // order is the decimal place of the first significant digit. For "1e400" it is 1 − 0 + 400
        // = 401, too large, so nothing is returned. For "0.0001e-400" it is 1 − 4 − 400 = −403, an
        // underflow that becomes zero with its sign kept.
        const long long order = static_cast<long long>(whole.size()) - static_cast<long long>(significant) + power;
        if (order <= 0)
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (error != std::errc() || end != c.data() + c.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> toInteger(double value) { return roundTo<std::int16_t>(value); }
std::optional<std::int32_t> toLong(double value) { return roundTo<std::int32_t>(value); }

bool fitsDecimal(double value)
{
    // Finite and below 2 to the 96th in magnitude.
    return std::isfinite(value) && std::fabs(value) < std::ldexp(1.0, 96);
}

QString toText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    char buffer[64];
    // Precision 15 in general format gives "0.1" for 0.1, and "1e+20" for 1e20, which is printed
    // as "1E+20".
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
    // Fourteen digits after the point of a scientific form make 15 significant digits. point, the
    // exponent plus one, is the count of digits before the decimal point.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    const std::string sci(buffer, result.ptr);
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    long long point = std::stoll(sci.substr(e + 1)) + 1;
    if (std::fabs(value) == 0)
        point = 1;
    // A value below 0.1 has a negative point: 0.001234 gives digits "1234…" with point −2, so two
    // zeros go in front and point becomes 0.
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
        // A carry runs back through trailing nines: 9.995 with two decimals gives "999", then
        // "000", then "1000" with point 2, printed as "10.00".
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
    // Leading zeros of the integer part are dropped, all of them when it is zero, so 0.5 with two
    // decimals prints as ".50".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QString::fromLatin1(whole);
    // With no decimals, neither the point nor a fraction is written.
    if (decimals > 0)
        text += locale.decimalPoint() + QString::fromLatin1(digits.substr(static_cast<size_t>(point)));
    return text;
}

}  // namespace vb
