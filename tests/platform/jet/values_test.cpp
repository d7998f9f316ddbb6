// What a write converts into, and what it refuses: one case per row of the table below, each
// written through a recordset into a field of its own, stored, and read back by a new connection.
#include "jet_fixture.h"

#include <QLocale>

#include <ctime>

namespace jet::testing {
namespace {

struct Target {
    FieldType type;
    int size = 0;
    bool allowZeroLength = false;
    bool required = false;
};

struct ConversionCase {
    const char* label;
    Target target;
    QVariant written;
    QVariant stored;                   // read back as this value and type (invalid: Null)
    std::optional<ErrorKind> refused;  // or refused with this kind
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.label;
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

const Target kDate{FieldType::Date};
const Target kInteger{FieldType::Integer};
const Target kByte{FieldType::Byte};
const Target kLong{FieldType::Long};
const Target kBoolean{FieldType::Boolean};
const Target kSingle{FieldType::Single};
const Target kDouble{FieldType::Double};
const Target kCurrency{FieldType::Currency};
const Target kText5{FieldType::Text, 5};
const Target kText5Empty{FieldType::Text, 5, true};
const Target kMemo{FieldType::Memo, 0, true};
const Target kRequiredText{FieldType::Text, 10, true, true};

const auto Refused = [](ErrorKind kind) { return std::optional<ErrorKind>(kind); };
const std::nullopt_t Stored = std::nullopt;

const std::vector<ConversionCase>& cases()
{
    static const std::vector<ConversionCase> all = {
        // Record dates as the windows write them: day, month, year, whatever the locale.
        {"record date", kDate, "15,12,2026", at(2026, 12, 15), Stored},
        {"record date with time", kDate, "15,12,2026 09:30", at(2026, 12, 15, 9, 30), Stored},
        {"record date, one digit", kDate, "5,1,2026", at(2026, 1, 5), Stored},
        {"record date, blanks around", kDate, " 05,01,2026 ", at(2026, 1, 5), Stored},
        {"ISO date", kDate, "2026-12-15", at(2026, 12, 15), Stored},
        {"ISO date and time", kDate, "2026-12-15 23:59:58", at(2026, 12, 15, 23, 59, 58), Stored},
        {"ISO with T", kDate, "2026-12-15T07:05", at(2026, 12, 15, 7, 5), Stored},
        {"system short date", kDate, QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat), at(2026, 12, 15),
         Stored},
        {"system short date and time", kDate,
         QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat) + " "
             + QLocale().toString(QTime(9, 30), QLocale::ShortFormat),
         at(2026, 12, 15, 9, 30), Stored},
        {"picker date", kDate, QDate(2024, 3, 1), at(2024, 3, 1), Stored},
        {"picker date and time, milliseconds dropped", kDate, QDateTime(QDate(2024, 3, 1), QTime(15, 30, 1, 999)),
         at(2024, 3, 1, 15, 30, 1), Stored},
        {"date null", kDate, QVariant(), QVariant(), Stored},
        {"date: day 32", kDate, "32,12,2026", {}, Refused(ErrorKind::Conversion)},
        {"date: 31 February", kDate, "31,02,2026", {}, Refused(ErrorKind::Conversion)},
        {"date: month 13", kDate, "15,13,2026", {}, Refused(ErrorKind::Conversion)},
        {"date: 25 o'clock", kDate, "15,12,2026 25:00", {}, Refused(ErrorKind::Conversion)},
        {"date: a word", kDate, "mañana", {}, Refused(ErrorKind::Conversion)},
        {"date: empty text", kDate, "", {}, Refused(ErrorKind::Conversion)},
        {"date: a blank", kDate, " ", {}, Refused(ErrorKind::Conversion)},
        {"date: a number", kDate, 5, {}, Refused(ErrorKind::Conversion)},
        {"date: year 50", kDate, QDate(50, 1, 1), {}, Refused(ErrorKind::Conversion)},

        // 16-bit integers.
        {"integer", kInteger, 5, 5, Stored},
        {"integer from text", kInteger, "12", 12, Stored},
        {"integer from text with blanks and sign", kInteger, " -7 ", -7, Stored},
        {"integer from decimal text", kInteger, "2.5", 2, Stored},
        {"integer rounds half to even", kInteger, 2.5, 2, Stored},
        {"integer rounds 3.5 up", kInteger, 3.5, 4, Stored},
        {"integer from True", kInteger, true, -1, Stored},
        {"integer from False", kInteger, false, 0, Stored},
        {"integer top", kInteger, "32767", 32767, Stored},
        {"integer bottom", kInteger, -32768, -32768, Stored},
        {"integer above 16 bits", kInteger, 32768, {}, Refused(ErrorKind::Conversion)},
        {"integer below 16 bits", kInteger, "-32769", {}, Refused(ErrorKind::Conversion)},
        {"integer from a word", kInteger, "abc", {}, Refused(ErrorKind::Conversion)},
        {"integer from empty text", kInteger, "", {}, Refused(ErrorKind::Conversion)},
        {"integer from a date", kInteger, QDate(2026, 1, 1), {}, Refused(ErrorKind::Conversion)},
        {"byte", kByte, 255, 255, Stored},
        {"byte above", kByte, 256, {}, Refused(ErrorKind::Conversion)},
        {"byte negative", kByte, -1, {}, Refused(ErrorKind::Conversion)},
        {"long from text beyond 16 bits", kLong, "70000", 70000, Stored},
        {"long top", kLong, 2147483647, 2147483647, Stored},
        {"long above 32 bits", kLong, 2147483648LL, {}, Refused(ErrorKind::Conversion)},
        {"long from exponent text", kLong, "1e3", 1000, Stored},

        // Yes/No.
        {"yes/no from True", kBoolean, true, true, Stored},
        {"yes/no from 1", kBoolean, 1, true, Stored},
        {"yes/no from -1", kBoolean, -1, true, Stored},
        {"yes/no from 0", kBoolean, 0, false, Stored},
        {"yes/no from text", kBoolean, "True", true, Stored},
        {"yes/no from Spanish text", kBoolean, "falso", false, Stored},
        {"yes/no from a word", kBoolean, "quizás", {}, Refused(ErrorKind::Conversion)},

        // Real numbers.
        {"single", kSingle, 1357.25, 1357.25f, Stored},
        {"single from text", kSingle, "2.5", 2.5f, Stored},
        {"single too large", kSingle, 1e39, {}, Refused(ErrorKind::Conversion)},
        {"double from text", kDouble, "3.25", 3.25, Stored},
        {"double from a word", kDouble, "tres", {}, Refused(ErrorKind::Conversion)},
        {"currency keeps four decimals", kCurrency, 1.23456, 1.2346, Stored},

        // Texts.
        {"text", kText5, "abc", "abc", Stored},
        {"text to its size", kText5, "abcde", "abcde", Stored},
        {"text longer than its size", kText5, "abcdef", {}, Refused(ErrorKind::TooLong)},
        {"text of accents to its size", kText5, "ñáéíó", "ñáéíó", Stored},
        {"empty text where refused", kText5, "", {}, Refused(ErrorKind::ZeroLength)},
        {"null string is the empty text", kText5, QString(), {}, Refused(ErrorKind::ZeroLength)},
        {"a blank is no empty text", kText5, " ", " ", Stored},
        {"empty text where allowed", kText5Empty, "", "", Stored},
        {"number into text", kText5Empty, 12, "12", Stored},
        {"Null into text", kText5Empty, QVariant(), QVariant(), Stored},
        {"long memo", kMemo, QString(70000, 'm'), QString(70000, 'm'), Stored},
        {"Null into a required field", kRequiredText, QVariant(), {}, Refused(ErrorKind::Required)},
        {"text into a required field", kRequiredText, "ok", "ok", Stored},
    };
    return all;
}

class Conversions : public TempDatabase, public ::testing::WithParamInterface<ConversionCase> { };

TEST_P(Conversions, WriteStoreAndReadBack)
{
    const ConversionCase& c = GetParam();
    Field f("Campo", c.target.type, c.target.size);
    if (c.target.allowZeroLength)
        f.setAllowZeroLength(true);
    f.setRequired(c.target.required);
    TableDef t("Valores");
    t.appendField(Field("ID", FieldType::Long));
    t.appendField(f);
    db().appendTable(t);

    auto rs = db().openRecordset("Valores");
    rs->addNew();
    rs->setValue("ID", 1);
    if (c.refused) {
        try {
            rs->setValue("Campo", c.written);
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), *c.refused);
            EXPECT_TRUE(e.message().contains("Campo")) << "the text names the field: " << e.message().toStdString();
        }
        rs->cancelUpdate();
        EXPECT_EQ(rs->recordCount(), 0);
        return;
    }
    rs->setValue("Campo", c.written);
    rs->update();

    auto again = reopen()->openRecordset("Valores");
    ASSERT_EQ(again->recordCount(), 1);
    const QVariant read = again->value("Campo");
    EXPECT_EQ(read.typeId(), c.stored.typeId()) << read.typeName();
    EXPECT_EQ(read, c.stored) << read.toString().left(40).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, Conversions, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return std::to_string(info.index) + "_" + name;
                         });

using DateOrder = TempDatabase;

TEST_F(DateOrder, DatesSortByTimeNotByTheirText)
{
    db().appendTable(datedTable());
    // Day-first texts would sort "10,06,2026" before "20,01,2025".
    for (const char* fecha : {"10,06,2026", "20,01,2025", "10,06,2026 08:00", "01,02,2025", "31,12,2024 23:59"})
        addDated(1, fecha, QString::fromUtf8(fecha));
    auto rs = db().openRecordset("SELECT * FROM Diagnostico ORDER BY Fecha");
    EXPECT_EQ(column(*rs, "Nota"),
              (QStringList{"31,12,2024 23:59", "20,01,2025", "01,02,2025", "10,06,2026", "10,06,2026 08:00"}));
    EXPECT_EQ(rs->value("Fecha").typeId(), QMetaType::QDateTime);
}

// Dates are converted when read, each distinct one once; what a read gives is always what the
// conversion gives in the time zone the process has when the rows are read. A time that the
// spring change skips shows it: New York moves it, UTC does not.
TEST_F(DateOrder, ADateReadAfterTheTimeZoneChangedIsConvertedInTheNewZone)
{
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto setZone = [](const char* z) {
        qputenv("TZ", z);
        tzset();
    };
    db().appendTable(datedTable());
    addDated(1, "08,03,2026 02:30", "salto");
    const QDateTime skipped(QDate(2026, 3, 8), QTime(2, 30));
    auto rs = db().openRecordset("Diagnostico");
    QStringList seen;
    QStringList expected;
    for (const char* z : {"UTC", "America/New_York", "UTC"}) {
        setZone(z);
        rs->requery();
        const QDateTime fresh(skipped.date(), skipped.time());
        seen << rs->value("Fecha").toDateTime().toString(Qt::ISODate);
        expected << fresh.toString(Qt::ISODate);
    }
    hadZone ? qputenv("TZ", zone) : qunsetenv("TZ");
    tzset();
    EXPECT_EQ(seen, expected);
    EXPECT_NE(expected[0], expected[1]) << "the zones do not differ on this time; the case shows nothing";
}

}  // namespace
}  // namespace jet::testing
