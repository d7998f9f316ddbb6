// The engine's own tables inside each database file: the format mark, the password check of the
// earlier plain files, the table list in creation order, the field properties SQLite does not keep,
// and the auto-number counters. Callers hold the write transaction where one is needed.
#pragma once

#include "engine.h"

#include <QByteArray>

#include <optional>

namespace jet::detail {

inline constexpr int kFormatVersion = 1;

void createCatalog(Connection& c);
// NotADatabase unless the file is a database of this engine.
void checkFormat(Connection& c);

struct PasswordVerifier {
    QByteArray salt;
    int iterations = 0;
    QByteArray hash;
};
// The password check of a protected file of the earlier, unencrypted format.
std::optional<PasswordVerifier> readVerifier(Connection& c);

QStringList tableNames(Connection& c);
// The stored name of the table called name (without regard to case), if there is one.
std::optional<QString> findTable(Connection& c, const QString& name);
QString requireTable(Connection& c, const QString& name);  // NoSuchTable
std::vector<FieldDef> readFields(Connection& c, const QString& table);
std::vector<TableInfo> readCatalogue(Connection& c);

// Every name in the catalogue and every name SQLite holds (other programs' tables included), in
// no order.
QStringList takenNames(Connection& c);
// A table is its SQL table and its catalogue rows. Several tables are made faster by making every
// SQL table first and their catalogue rows after: each new SQL table makes SQLite prepare again
// the statements used after it.
void createSqlTable(Connection& c, const QString& table, const std::vector<FieldDef>& fields);
void insertCatalogue(Connection& c, const QString& table, const std::vector<FieldDef>& fields);
void addField(Connection& c, const QString& table, const FieldDef& field);
void storeAllowZeroLength(Connection& c, const QString& table, const QString& field, bool allow);
// The next auto number of table.field; the caller's write transaction keeps it persisted.
qint32 takeAutoNumber(Connection& c, const QString& table, const QString& field);

// Default values are kept with their own type, so they read back as they were given.
bool isStorableDefault(const QVariant& value);

}  // namespace jet::detail
