/*
 * Converts the values windows write into each field's Jet type, stores them in SQLite and reads
 * them back. convertForField dispatches on the field type to toBoolean, toInteger, toReal, toDate
 * or toText, which throw an Error naming the field when a value cannot be taken; bindStored then
 * writes the converted QVariant, with dates as fixed-width "yyyy-MM-dd hh:mm:ss" text. Reading
 * goes through readStored, or through packedStoredDate and expandPackedDate when a date is kept as
 * a yyyyMMddhhmmss number until it is read. Expanded dates are memoized per thread and dropped by
 * checkTimeZone when TZ changes, or by forgetConvertedDates.
 */
#include "values.h"

#include "engine.h"
#include "win/dates.h"

#include <QLocale>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace jet::detail {
namespace {

// A value that cannot be read as the field's type at all; noreturn lets callers end a branch
// without returning.
[[noreturn]] void refuse(const FieldDef& f)
{
    throw Error(
        ErrorKind::Conversion,
        QStringLiteral("El valor de %1 no es válido para un campo de tipo %2").arg(f.name, fieldTypeName(f.type)));
}

// Same Conversion kind as refuse, for a value that was read but does not fit the field's range.
[[noreturn]] void outOfRange(const FieldDef& f)
{
    throw Error(ErrorKind::Conversion,
                QStringLiteral("El valor de %1 está fuera del intervalo de un campo de tipo %2")
                    .arg(f.name, fieldTypeName(f.type)));
}

// Bool is not listed; callers test for Bool before asking this.
bool isIntegral(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool isText(int type)
{
    return type == QMetaType::QString || type == QMetaType::QChar || type == QMetaType::QByteArray;
}

// Byte arrays are decoded as UTF-8; any other text comes through toString.
QString textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// A number typed as text: an integer, or a decimal in the C form or in the system's.
std::optional<double> parseNumber(const QString& text, std::optional<qint64>* integer = nullptr)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A whole number is tried first so that values beyond a double's precision reach *integer
    // exactly, e.g. "9007199254740993".
    const qint64 i = t.toLongLong(&ok, 10);
    if (ok) {
        if (integer)
            *integer = i;
        return static_cast<double>(i);
    }
    // The C form first, so "1.5" reads the same under every locale. Group separators are rejected,
    // so "1,500" fails here and may then be read as 1.5 by a comma-decimal system locale.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double d = c.toDouble(t, &ok);
    if (!ok) {
        QLocale sys;
        sys.setNumberOptions(QLocale::RejectGroupSeparator);
        d = sys.toDouble(t, &ok);
    }
    // Infinity and NaN count as no number.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

qint64 toInteger(const FieldDef& f, const QVariant& v, qint64 min, qint64 max)
{
    const int type = v.typeId();
    qint64 n = 0;
    std::optional<double> real;
    if (type == QMetaType::Bool) {
        n = v.toBool() ? -1 : 0;  // Jet's True
    } else if (isIntegral(type)) {
        // Checked before toLongLong, which would wrap an unsigned value above the signed maximum:
        // 2^64-1 would become -1 and pass for a Long.
        if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
            if (v.toULongLong() > static_cast<quint64>(max))
                outOfRange(f);
        }
        n = v.toLongLong();
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        real = v.toDouble();
        if (!std::isfinite(*real))
            refuse(f);
    } else if (isText(type)) {
        std::optional<qint64> whole;
        real = parseNumber(textOf(v), &whole);
        if (!real)
            refuse(f);
        // Integer text skips the rounding below, so large values keep full precision.
        if (whole) {
            n = *whole;
            real.reset();
        }
    } else {
        refuse(f);
    }
    if (real) {
        // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range is tested on
        // the double before the cast, since casting an out-of-range double to qint64 is undefined.
        const double r = std::nearbyint(*real);  // ties to even, as Jet rounds
        if (r < static_cast<double>(min) || r > static_cast<double>(max))
            outOfRange(f);
        n = static_cast<qint64>(r);
    }
    if (n < min || n > max)
        outOfRange(f);
    return n;
}

double toReal(const FieldDef& f, const QVariant& v)
{
    const int type = v.typeId();
    double d = 0;
    if (type == QMetaType::Bool)
        d = v.toBool() ? -1 : 0;
    else if (isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float)
        d = v.toDouble();
    else if (isText(type)) {
        const auto parsed = parseNumber(textOf(v));
        if (!parsed)
            refuse(f);
        d = *parsed;
    } else
        refuse(f);
    // Also catches an infinite double or float passed in directly.
    if (!std::isfinite(d))
        refuse(f);
    return d;
}

// Numbers are true when nonzero; text may be an English or Spanish word (case-insensitive,
// trimmed) or a number, so " Sí " gives true and "0.0" false.
bool toBoolean(const FieldDef& f, const QVariant& v)
{
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool();
    if (isIntegral(type) || type == QMetaType::Double || type == QMetaType::Float)
        return v.toDouble() != 0;
    if (isText(type)) {
        const QString t = textOf(v).trimmed();
        for (const char* yes : {"true", "yes", "on", "verdadero", "sí", "si"})
            if (t.compare(QString::fromUtf8(yes), Qt::CaseInsensitive) == 0)
                return true;
        for (const char* no : {"false", "no", "off", "falso"})
            if (t.compare(QString::fromUtf8(no), Qt::CaseInsensitive) == 0)
                return false;
        if (const auto n = parseNumber(t))
            return *n != 0;
    }
    // Reached for unrecognised text and for any type that is neither number nor text.
    refuse(f);
}

QDateTime toDate(const FieldDef& f, const QVariant& v)
{
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        dt = v.toDateTime();
        // Non-local times are moved to local time, the form every stored date is in.
        if (dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        break;
    case QMetaType::QDate: dt = QDateTime(v.toDate(), QTime(0, 0)); break;
    case QMetaType::QTime: dt = QDateTime(QDate(1899, 12, 30), v.toTime()); break;  // Jet's day zero
    default:
        if (!isText(v.typeId()))
            refuse(f);
        if (const auto parsed = parseDateText(textOf(v)))
            dt = *parsed;
        else
            refuse(f);
    }
    // The year must fall in 100–9999.
    if (!dt.isValid())
        refuse(f);
    if (dt.date().year() < 100 || dt.date().year() > 9999)
        outOfRange(f);
    // Milliseconds are dropped; the stored form keeps whole seconds.
    const QTime t = dt.time();
    return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
}

// Bool becomes "-1" or "0"; doubles and dates take their locale display form.
QString toText(const FieldDef& f, const QVariant& v)
{
    const int type = v.typeId();
    QString s;
    if (isText(type))
        s = textOf(v);
    else if (type == QMetaType::Bool)
        s = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else if (isIntegral(type))
        s = QString::number(v.toLongLong());
    else if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::QDateTime
             || type == QMetaType::QDate || type == QMetaType::QTime)
        s = displayText(v);
    else if (v.canConvert<QString>())
        s = v.toString();
    else
        refuse(f);
    // Only Text has a length limit, counted in QString units; Memo has none.
    if (f.type == FieldType::Text && s.size() > f.size)
        throw Error(ErrorKind::TooLong,
                    QStringLiteral("El valor de %1 es demasiado largo (máximo %2 caracteres)").arg(f.name).arg(f.size));
    if (s.isEmpty() && !f.allowZeroLength)
        throw Error(ErrorKind::ZeroLength, QStringLiteral("El campo %1 no admite un texto vacío").arg(f.name));
    return s;
}

// The number written in the n characters at p, or -1.
int digits(const char* p, int n)
{
    // Any non-digit gives -1, which the callers' range and validity checks then reject.
    int value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

std::optional<QDateTime> fromParts(int y, int mo, int d, int h, int mi, int s)
{
    // An impossible date such as 31 February gives nullopt.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDateTime> fromMatch(const QRegularExpressionMatch& m, int yi, int moi, int di)
{
    // Absent time groups count as 0, so "5,3,2020" is midnight of 5 March 2020.
    const auto part = [&](int i) { return m.capturedView(i).isEmpty() ? 0 : m.capturedView(i).toInt(); };
    return fromParts(part(yi), part(moi), part(di), part(4), part(5), part(6));
}

std::optional<QDateTime> fromSystemShortDate(const QString& text)
{
    const QDateTime dt = win::parseShortDate(text);
    return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
}

}  // namespace

bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    case QMetaType::QDate: return !value.toDate().isValid();
    case QMetaType::QTime: return !value.toTime().isValid();
    default: return false;
    }
}

QVariant convertForField(const FieldDef& f, const QVariant& v)
{
    // Null into a required field throws Required; otherwise it becomes an invalid QVariant, which
    // bindStored stores as NULL.
    if (isNullValue(v)) {
        if (f.required)
            throw Error(ErrorKind::Required, QStringLiteral("El campo %1 requiere un valor").arg(f.name));
        return {};
    }
    switch (f.type) {
    case FieldType::Boolean: return toBoolean(f, v);
    // Byte and Integer are returned as int so that bindStored's Int case binds them.
    case FieldType::Byte: return static_cast<int>(toInteger(f, v, 0, 255));
    case FieldType::Integer: return static_cast<int>(toInteger(f, v, -32768, 32767));
    case FieldType::Long:
        return static_cast<int>(
            toInteger(f, v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case FieldType::Currency: {
        // Rounded to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
        const double d = std::nearbyint(toReal(f, v) * 10000.0) / 10000.0;
        if (std::fabs(d) > 922337203685477.0)
            outOfRange(f);
        return d;
    }
    case FieldType::Single: {
        const double d = toReal(f, v);
        // Checked against FLT_MAX before narrowing, so an oversized value fails instead of
        // becoming infinity.
        if (std::fabs(d) > FLT_MAX)
            outOfRange(f);
        return static_cast<float>(d);
    }
    case FieldType::Double: return toReal(f, v);
    case FieldType::Date: return toDate(f, v);
    case FieldType::Text:
    case FieldType::Memo: return toText(f, v);
    }
    // Reached only when the field type holds a value outside the enum's cases.
    refuse(f);
}

std::optional<QDateTime> parseDateText(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The module's record dates: day, month, year whatever the locale.
    static const QRegularExpression comma(
        QStringLiteral(R"(^(\d{1,2}),(\d{1,2}),(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // ISO takes either 'T' or a space before the time; fractional seconds are matched and
    // discarded.
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    // The comma form is tried first, then ISO, then the system's short date; "25,12,2020 9:30"
    // gives 25 December 2020 09:30.
    if (const auto m = comma.match(text); m.hasMatch())
        return fromMatch(m, 3, 2, 1);
    if (const auto m = iso.match(text); m.hasMatch())
        return fromMatch(m, 1, 2, 3);
    return fromSystemShortDate(text);
}

// Zero-padded and always 19 characters, so text order is time order and packedStoredDate and
// readStored can test the exact length.
std::string storedDate(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second());
    return buffer;
}

// Expects convertForField's output: an invalid QVariant binds NULL, QString and other types bind
// as text.
void bindStored(SQLite::Statement& st, int index, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: st.bind(index); break;
    // True is stored as -1, as Jet does; readStored takes any nonzero as true.
    case QMetaType::Bool: st.bind(index, v.toBool() ? -1 : 0); break;
    case QMetaType::Int: st.bind(index, v.toInt()); break;
    case QMetaType::Double:
    case QMetaType::Float: st.bind(index, v.toDouble()); break;
    case QMetaType::QDateTime: st.bind(index, storedDate(v.toDateTime())); break;
    default: st.bind(index, v.toString().toStdString()); break;
    }
}

namespace {

// Converting local date and time into a date of the system's time zone is slow (it consults the
// zone each time), and windows read the same dates over and over: each distinct one is converted
// once per thread, until the zone changes.
struct DateMemo {
    // Keyed by the packed yyyyMMddhhmmss number.
    std::unordered_map<qint64, QDateTime> dates;
    // The TZ value in force when the entries were converted.
    QByteArray zone = qgetenv("TZ");
};

DateMemo& dateMemo()
{
    // One memo per thread, so no lock is needed.
    thread_local DateMemo memo;
    return memo;
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

void checkTimeZone()
{
    DateMemo& memo = dateMemo();
    QByteArray zone = qgetenv("TZ");
    // The map is cleared only when TZ differs from the value recorded with it.
    if (zone != memo.zone) {
        memo.dates.clear();
        memo.zone = std::move(zone);
    }
}

void forgetConvertedDates()
{
    dateMemo().dates.clear();
}

QDateTime expandPackedDate(const QVariant& value)
{
    // Reads the qint64 straight from the variant's storage, so the value must hold a LongLong, as
    // isPackedDate checks.
    const qint64 packed = *static_cast<const qint64*>(value.constData());
    DateMemo& memo = dateMemo();
    if (const auto it = memo.dates.find(packed); it != memo.dates.end())
        return it->second;
    // For 20201225093000 the parts are 2020, 12, 25, 09, 30 and 00.
    const auto part = [packed](qint64 divisor, qint64 modulo) { return static_cast<int>(packed / divisor % modulo); };
    const QDateTime dt(QDate(part(10'000'000'000, 10'000), part(100'000'000, 100), part(1'000'000, 100)),
                       QTime(part(10'000, 100), part(100, 100), part(1, 100)));
    // At 65536 entries the whole map is cleared rather than evicting one entry.
    if (memo.dates.size() >= 65536)
        memo.dates.clear();
    memo.dates.emplace(packed, dt);
    return dt;
}

qint64 packedStoredDate(sqlite3_stmt* st, int i)
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // Only the exact stored form is packed; a non-digit makes digits return -1, which the range
    // test below rejects.
    if (sqlite3_column_bytes(st, i) != 19 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return -1;
    const int y = digits(p, 4);
    const int mo = digits(p + 5, 2);
    const int d = digits(p + 8, 2);
    const int h = digits(p + 11, 2);
    const int mi = digits(p + 14, 2);
    const int sec = digits(p + 17, 2);
    // Only a date and time that QDate and QTime take is kept packed; anything else is read as before.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Ensures QDate and QTime will accept every packed number, so expandPackedDate needs no
    // validity check; 2000-02-29 passes, 1900-02-29 does not.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && isLeapYear(y) ? 1 : 0) || h < 0 || h > 23
        || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        return -1;
    // 2020-12-25 09:30:00 packs to 20201225093000.
    return ((((qint64(y) * 100 + mo) * 100 + d) * 100 + h) * 100 + mi) * 100 + sec;
}

QVariant readStored(sqlite3_stmt* st, int i, FieldType type)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return {};
    switch (type) {
    // Any nonzero integer is true, matching the -1 that bindStored writes.
    case FieldType::Boolean: return sqlite3_column_int64(st, i) != 0;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return sqlite3_column_int(st, i);
    case FieldType::Currency:
    case FieldType::Double: return sqlite3_column_double(st, i);
    case FieldType::Single: return static_cast<float>(sqlite3_column_double(st, i));
    case FieldType::Date: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        // The stored form is decoded directly; fromParts rejects -1 digit results and impossible
        // dates.
        if (n == 19 && p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
            if (auto dt = fromParts(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2), digits(p + 11, 2),
                                    digits(p + 14, 2), digits(p + 17, 2)))
                return *dt;
        }
        // Other text is tried in every accepted date form before being returned as plain text.
        const QString text = QString::fromUtf8(p, n);
        if (auto dt = parseDateText(text))
            return *dt;
        return text;  // not a date: shown as it is
    }
    case FieldType::Text:
    case FieldType::Memo: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    }
    }
    return {};
}

QString displayText(const QVariant& v, bool withTime)
{
    if (isNullValue(v))
        return {};
    QLocale sys;
    // No thousands separator, so a number's text stays readable by parseNumber.
    sys.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = v.toDateTime();
        return withTime ? win::dateText(dt, sys) : win::shortDateText(dt.date(), sys);
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    // 15 significant digits for a double, 7 for a float.
    case QMetaType::Double: return sys.toString(v.toDouble(), 'g', 15);
    case QMetaType::Float: return sys.toString(v.toDouble(), 'g', 7);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: return v.toString();
    }
}

}  // namespace jet::detail
