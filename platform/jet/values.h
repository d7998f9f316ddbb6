// Conversions between the values windows write and read (QVariant) and what the file stores.
#pragma once

#include "jet.h"

#include <QDateTime>

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <optional>

namespace jet::detail {

// Null: an invalid QVariant, a null pointer, or an invalid date.
bool isNullValue(const QVariant& value);

// Converts a value written into a field as Jet would, or throws an Error naming the field
// (Conversion, TooLong, ZeroLength, Required). Returns Null or the field's own type: bool, int,
// double, float (Single), QDateTime or QString.
QVariant convertForField(const FieldDef& field, const QVariant& value);

// "d,M,yyyy[ h:mm[:ss]]" (day first whatever the locale), ISO "yyyy-MM-dd[ hh:mm[:ss]]", or the
// system's short date with or without a time.
std::optional<QDateTime> parseDateText(const QString& text);

// Stored form of a date: "yyyy-MM-dd hh:mm:ss", which sorts by time.
std::string storedDate(const QDateTime& value);

void bindStored(SQLite::Statement& statement, int index, const QVariant& converted);
// The value of column i of the statement's current row.
QVariant readStored(sqlite3_stmt* statement, int i, FieldType type);
// A date in its stored form as one number, yyyyMMddhhmmss, or -1 when the text is no valid one.
qint64 packedStoredDate(sqlite3_stmt* statement, int i);

// The value of column i as readStored gives it, but a date in its stored form is kept packed into
// a number until someone reads it: a set of many rows converts only the dates that are read, each
// once. make receives the arguments of the QVariant's constructor, so that a cache builds the value
// in place.
template <typename Make> void readStoredLazily(sqlite3_stmt* st, int i, FieldType type, Make&& make)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return make();
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return make(sqlite3_column_int(st, i));
    case FieldType::Currency:
    case FieldType::Double: return make(sqlite3_column_double(st, i));
    case FieldType::Text:
    case FieldType::Memo:
        return make(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    case FieldType::Date:
        if (const qint64 packed = packedStoredDate(st, i); packed >= 0)
            return make(packed);
        break;
    case FieldType::Boolean:
    case FieldType::Single: break;
    }
    make(readStored(st, i, type));
}
inline bool isPackedDate(const QVariant& value, FieldType type)
{
    return type == FieldType::Date && value.typeId() == QMetaType::LongLong;
}
// A packed date (isPackedDate) as the date it stands for.
QDateTime expandPackedDate(const QVariant& packed);
// Forgets the dates converted so far when the time zone changed since (the process's TZ).
void checkTimeZone();
// Forgets them in any case, so that the next reads convert again (for measurements).
void forgetConvertedDates();

// The default conversion of a value to text: the system's short date (with the time when it is
// not midnight and withTime is set), numbers in the system's locale.
QString displayText(const QVariant& value, bool withTime = true);

}  // namespace jet::detail
