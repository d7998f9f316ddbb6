// Makes sure the clinical database holds the module's tables and the version 1.2 columns. Every
// failure is passed over; nothing is shown.
#pragma once

#include <QString>

#include <cstdint>

namespace bootstrap {

// Where to work: the clinical database, its password and the template database.
struct Paths {
    QString database;
    QString password;
    QString templateFile;  // "basegin.gio" in the module's folder
};

// 1 when a template table has no namesake (compared case-sensitively) in the database, or when
// anything failed; 0 otherwise (ascifformat).
std::int16_t missingTemplateTable(const Paths& paths);

// Creates every template table the database lacks, with the template's column definitions; each
// table whole or not at all. Existing tables are left as they are (formatearbase).
void createMissingTables(const Paths& paths);

// Adds the 26 columns of version 1.2 and lets each accept the empty text, at every start
// (checar_act1_2).
void addVersion12Columns(const Paths& paths);

// The three in start-up order.
void run(const Paths& paths);

}  // namespace bootstrap
