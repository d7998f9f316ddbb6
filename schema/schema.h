// The catalogue of the clinical database's tables: the one source of truth for the template
// database "basegin.gio", the version 1.2 upgrade and the host stand-in's table Pacientes.
#pragma once

#include "jet/jet.h"

#include <QString>
#include <vector>

namespace schema {

struct Table {
    QString name;
    std::vector<jet::FieldDef> columns;  // in column order
};

// Every module table, in the template's order, with all its columns (version 1.2 ones included).
const std::vector<Table>& moduleTables();

// The host's table Pacientes as the host stand-in creates it: ID, the name columns and the 26
// history columns, with the kinds of value the module writes into them.
const Table& pacientesTable();

// One column that the version 1.2 upgrade adds, in the order of the upgrade.
struct UpgradeColumn {
    QString table;
    QString column;
    jet::FieldType type;  // Text or Memo; the size argument is always 50
};
const std::vector<UpgradeColumn>& version12Columns();

// A table definition ready to append, with every property of its columns.
jet::TableDef tableDef(const Table& table);

// Writes a new template database (no password, no rows) holding every module table.
void writeTemplate(const QString& path);

}  // namespace schema
