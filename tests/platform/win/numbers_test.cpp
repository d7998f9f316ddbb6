#include "win/numbers.h"

#include "printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

const QLocale kMx(QLocale::Spanish, QLocale::Mexico);
const QLocale kDe(QLocale::German, QLocale::Germany);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The numeric test and the conversion of a typed text, which every window shares.
TEST(Numbers, TypedTextsAreReadAsTheNumericTestReadsThem)
{
    struct Case {
        const char* text;
        const QLocale& locale;
        std::optional<double> value;
    };
    const Case cases[] = {
        // digits, blanks, the decimal separator
        {"85", kMx, 85},
        {"28", kMx, 28},
        {" 28 ", kMx, 28},
        {" 8.5 ", kMx, 8.5},
        {"28.5", kMx, 28.5},
        {".5", kMx, 0.5},
        {"5.", kMx, 5},
        {"28,5", kDe, 28.5},
        {"8,5", kDe, 8.5},
        // group separators only between groups of three digits of the whole part
        {"1,000", kMx, 1000},
        {"12,345.5", kMx, 12345.5},
        {"1,250.5", kMx, 1250.5},
        {"1,000,000", kMx, 1000000},
        {"1,000.25", kUs, 1000.25},
        {"1.000,5", kDe, 1000.5},
        {"1 000", kMx, {}},
        {"1,2345", kMx, {}},
        {"12,34,567", kMx, {}},
        {"1234,567", kMx, {}},
        {"1,000,00", kMx, {}},
        {"1,,000", kMx, {}},
        {"1,000,", kMx, {}},
        {"1,000.5,", kMx, {}},
        {"8.5", kDe, {}},
        // signs, parentheses, the currency symbol
        {"-3", kMx, -3},
        {" -3 ", kMx, -3},
        {"3-", kMx, -3},
        {"5-", kMx, -5},
        {"+4", kMx, 4},
        {"+3", kMx, 3},
        {"-.5", kMx, -0.5},
        {"(7)", kMx, -7},
        {"$30", kMx, 30},
        {"30 €", kDe, 30},
        {"-$5", kMx, -5},
        // exponents
        {"1e1", kMx, 10},
        {"1D1", kMx, 10},
        {"1e3", kMx, 1000},
        {"1D3", kMx, 1000},
        {"2E-1", kMx, 0.2},
        {"2.5E-1", kMx, 0.25},
        {"1e-400", kMx, 0},
        {"-12e-999", kMx, -0.0},
        // radix numbers
        {"&H28", kMx, 40},
        {"&hFFFF", kMx, -1},
        {"&H10000", kMx, 65536},
        {"&O17", kMx, 15},
        // no numbers
        {"", kMx, {}},
        {" ", kMx, {}},
        {"  ", kMx, {}},
        {"abc", kMx, {}},
        {"12a", kMx, {}},
        {"28 días", kMx, {}},
        {".", kMx, {}},
        {"-", kMx, {}},
        {"1.2.3", kMx, {}},
        {"28.5.", kMx, {}},
        {",5", kMx, {}},
        {",123", kMx, {}},
        {"e5", kMx, {}},
        {"1e", kMx, {}},
        {"1e+", kMx, {}},
        {"--5", kMx, {}},
        {"-5-", kMx, {}},
        {"(-5)", kMx, {}},
        {"5 5", kMx, {}},
        {"1 2", kMx, {}},
        {"&H", kMx, {}},
        {"&HG1", kMx, {}},
        {"0x1A", kMx, {}},
        {"0x10", kMx, {}},
        {"\u0663", kMx, {}},
        {"inf", kMx, {}},
        {"nan", kMx, {}},
        {"1e309", kMx, {}},
        {"1e999", kMx, {}},
        {"0.001e400", kMx, {}},
        {"1e99999999999", kMx, {}},
        {"8,5.", kDe, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<double> value = win::toDouble(text, c.locale);
        const std::string label = std::string(c.text) + " in " + c.locale.name().toStdString();
        EXPECT_EQ(win::isNumeric(text, c.locale), c.value.has_value()) << label;
        ASSERT_EQ(value.has_value(), c.value.has_value()) << label;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << label;
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << label;
        }
    }
}

// A decimal comma typed under a locale whose decimal separator is the point is no number, and the
// other way round: never ten or a thousand times the value.
TEST(Numbers, ASeparatorOutOfItsPlaceIsNoNumber)
{
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    struct Case {
        const char* text;
        std::optional<double> mx;
        std::optional<double> es;
    };
    const Case cases[] = {
        {"28,5", {}, 28.5}, {"8,5", {}, 8.5},   {"1,2", {}, 1.2},        {"1,000", 1000, 1},      {"1.000", 1, 1000},
        {"12.5", 12.5, {}}, {"(28)", -28, -28}, {"1.000,5", {}, 1000.5}, {"1,000.5", 1000.5, {}}, {"10,2", {}, 10.2},
    };
    for (const Case& c : cases) {
        for (const auto& [locale, expected] : {std::pair{kMx, c.mx}, std::pair{es, c.es}}) {
            const std::optional<double> value = win::toDouble(QString::fromUtf8(c.text), locale);
            const std::string label = std::string(c.text) + " in " + locale.name().toStdString();
            ASSERT_EQ(value.has_value(), expected.has_value()) << label;
            if (value) {
                EXPECT_DOUBLE_EQ(*value, *expected) << label;
            }
        }
    }
}

TEST(Numbers, RoundsToWholeNumbersHalfToEven)
{
    const std::pair<double, std::optional<std::int16_t>> cases[] = {
        {0.5, 0},           {-0.5, 0},
        {0.6, 1},           {1.5, 2},
        {2.5, 2},           {-1.5, -2},
        {-2.5, -2},         {3.49, 3},
        {32767.4, 32767},   {32767.5, {}},
        {-32768.5, -32768}, {-32768.6, {}},
        {1e10, {}},         {std::numeric_limits<double>::quiet_NaN(), {}},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(win::toInteger(value), expected) << value;
    EXPECT_EQ(win::toLong(80.5), 80);
    EXPECT_EQ(win::toLong(2147483647.4), 2147483647);
    EXPECT_EQ(win::toLong(2147483647.5), std::nullopt);
}

TEST(Numbers, DefaultTextOfADouble)
{
    const std::tuple<double, bool, const char*> cases[] = {
        {85, false, "85"},
        {8.5 * 100 / 10.2, false, "83.3333333333333"},
        {8.5 * 100 / 10.2, true, "83,3333333333333"},
        {-80, false, "-80"},
        {-0.0, false, "0"},
        {123456789012345, false, "123456789012345"},
        {1e15, false, "1E+15"},
        {1234567890123456, false, "1.23456789012346E+15"},
        {0.0001, false, "0.0001"},
        {0.00001, false, "1E-05"},
        {1e100, false, "1E+100"},
    };
    for (const auto& [value, german, expected] : cases)
        EXPECT_EQ(win::numberText(value, german ? kDe : kMx), QString::fromUtf8(expected)) << expected;
}

TEST(Numbers, FormatsWithTheHashPattern)
{
    const std::tuple<double, bool, const char*> cases[] = {
        {1.6129, false, "1.61"},   {3.2229, false, "3.22"},        {99.8229, false, "99.82"}, {-0.0029, false, "-.00"},
        {0, false, ".00"},         {0.004, false, ".00"},          {0.005, false, ".01"},     {0.995, false, "1.00"},
        {1.005, false, "1.01"},    {-1.6129, false, "-1.61"},      {-0.005, false, "-.01"},   {100, false, "100.00"},
        {99.999, false, "100.00"}, {12345.678, false, "12345.68"}, {1e-20, false, ".00"},     {1.6129, true, "1,61"},
        {-0.0029, true, "-,00"},
    };
    for (const auto& [value, german, expected] : cases)
        EXPECT_EQ(win::formatFixed(value, 2, german ? kDe : kMx), QString::fromUtf8(expected)) << expected;
}

}  // namespace
