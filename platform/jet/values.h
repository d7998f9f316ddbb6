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

// The default conversion of a value to text: the system's short date (with the time when it is
// not midnight and withTime is set), numbers in the system's locale.
QString displayText(const QVariant& value, bool withTime = true);

}  // namespace jet::detail
