/*
 * Drives bootstrap::run and bootstrap::missingTemplateTable against a database that DemoHost sets
 * up holding only the Pacientes table, with the basegin.gio template in the module folder. Each
 * test first shapes the database or the template, then runs the bootstrap on the fixture's
 * paths(), then reopens the file with open() to check its tables, columns and rows. The template
 * is read as a jet database too. Two tests edit its _jet_fields catalogue directly through sqlite3
 * to damage one definition. before12 rebuilds the older shape of a catalogue table, so upgrades of
 * existing tables can be checked.
 */
#include "schema/schema.h"
#include "shell/bootstrap.h"

#include "demo_host.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

namespace {

// The names are compared exactly, so a field whose name differs only in case does not count.
bool hasField(jet::Database& db, const QString& table, const QString& field)
{
    for (const auto& f : db.fields(table)) {
        if (f.name == field)
            return true;
    }
    return false;
}

class Bootstrap : public ::testing::Test {
protected:
    // The three members are the database file, its password and the template file. Tests copy the
    // result and change one member to aim the bootstrap elsewhere.
    bootstrap::Paths paths() const
    {
        return {host.layout().database(), DemoHost::password(), host.layout().moduleFolder() + "/basegin.gio"};
    }
    // Each call opens a new connection to the same file and password that the bootstrap uses.
    std::shared_ptr<jet::Database> open() const
    {
        return jet::Database::open(host.layout().database(), DemoHost::password());
    }
    // A table of the catalogue without its version 1.2 columns, as older templates made it.
    static jet::TableDef before12(const QString& name)
    {
        // A name absent from the catalogue leaves this default-constructed table. If the name is
        // repeated, the last match wins.
        schema::Table table;
        for (const auto& t : schema::moduleTables()) {
            if (t.name == name)
                table = t;
        }
        // Drops only the columns that version12Columns lists under this table's name. All other
        // catalogue columns stay.
        std::erase_if(table.columns, [&](const jet::FieldDef& f) {
            for (const auto& c : schema::version12Columns()) {
                if (c.table == name && c.column == f.name)
                    return true;
            }
            return false;
        });
        return schema::tableDef(table);
    }

    DemoHost host;
};

TEST_F(Bootstrap, FreshDatabaseGetsEveryTemplateTable)
{
    // The check answers 1 while any template table is absent and 0 once all exist. Here the
    // database has only Pacientes.
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 1);
    bootstrap::run(paths());
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 0);

    const auto db = open();
    const auto templ = jet::Database::open(paths().templateFile);
    // Pacientes stays first and the template's tables follow in the template's own order, so the
    // bootstrap must create them in that order.
    QStringList expected{"Pacientes"};
    expected += templ->tableNames();
    EXPECT_EQ(db->tableNames(), expected);
    for (const QString& table : templ->tableNames()) {
        const auto created = db->fields(table);
        const auto source = templ->fields(table);
        ASSERT_EQ(created.size(), source.size()) << table.toStdString();
        for (size_t i = 0; i < created.size(); ++i) {
            EXPECT_EQ(created[i].name, source[i].name);
            EXPECT_EQ(created[i].type, source[i].type) << created[i].name.toStdString();
            EXPECT_EQ(created[i].isAutoNumber(), source[i].isAutoNumber()) << created[i].name.toStdString();
            // Every created column is left not required.
            EXPECT_FALSE(created[i].required);
        }
        // Only the structure is copied. No template rows arrive.
        EXPECT_EQ(db->openRecordset(table)->recordCount(), 0);
    }
    // Tables made from the template also end up with every version 1.2 column.
    for (const auto& c : schema::version12Columns())
        EXPECT_TRUE(hasField(*db, c.table, c.column)) << c.column.toStdString();
}

TEST_F(Bootstrap, CompleteDatabaseIsLeftAsItIs)
{
    bootstrap::run(paths());
    // Captures Rutina's columns after the first run. The second run must leave them equal, field
    // by field.
    const auto before = open()->fields("Rutina");
    bootstrap::run(paths());
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 0);
    EXPECT_EQ(open()->fields("Rutina"), before);
}

// On a database that has every table, column and property the bootstrap begins no write at all, so
// a start-up never waits for another process's lock.
TEST_F(Bootstrap, ACompleteDatabaseIssuesNoWrite)
{
    bootstrap::run(paths());
    // The counter is read from the jet layer for the whole process, so the difference across the
    // second run is the number of write transactions it began.
    const quint64 before = jet::writeTransactionCount();
    bootstrap::run(paths());
    EXPECT_EQ(jet::writeTransactionCount(), before);
}

// Another process holds the write lock: the first refusal ends the writes of this start, so the
// bootstrap waits one busy timeout at the most; the next start does the work.
TEST_F(Bootstrap, UnderALockTheFirstRefusalEndsTheWrites)
{
    // A short busy timeout keeps the refused write quick. It is set back to 5000 before the next
    // start.
    jet::setDefaultBusyTimeout(100);
    {
        // This second connection's uncommitted insert into Pacientes holds the write lock for the
        // whole run.
        const auto other = open();
        other->beginTrans();
        const auto rs = other->openRecordset("Pacientes");
        rs->addNew();
        rs->setValue("ID", 99);
        rs->update();
        const quint64 before = jet::writeTransactionCount();
        bootstrap::run(paths());
        // At most one write transaction may begin, the refused one. The rest of that run's writes
        // are not attempted.
        EXPECT_LE(jet::writeTransactionCount() - before, 1u);
        other->rollback();
    }
    jet::setDefaultBusyTimeout(5000);
    // Once the lock is released, nothing has been created yet. A run with the normal timeout then
    // creates every table.
    EXPECT_EQ(open()->tableNames(), QStringList({"Pacientes"}));
    bootstrap::run(paths());
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 0);
}

TEST_F(Bootstrap, NameDifferingOnlyInCaseCountsAsMissingAndIsNotTouched)
{
    {
        const auto db = open();
        // Because the name is lower case, the template's Diagnostico is still counted as missing.
        // The bootstrap neither alters this table nor creates Diagnostico beside it.
        jet::TableDef lower("diagnostico");
        lower.appendField(jet::Field("ID", jet::FieldType::Integer));
        db->appendTable(lower);
    }
    bootstrap::run(paths());
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 1);
    const auto db = open();
    EXPECT_TRUE(db->tableNames().contains("diagnostico", Qt::CaseSensitive));
    EXPECT_FALSE(db->tableNames().contains("Diagnostico", Qt::CaseSensitive));
    EXPECT_EQ(db->fields("diagnostico").size(), 1u);                          // not changed
    EXPECT_TRUE(db->tableNames().contains("AntGeneral", Qt::CaseSensitive));  // the others created
}

TEST_F(Bootstrap, DatabaseFromBeforeVersion12GainsTheColumns)
{
    {
        const auto db = open();
        for (const char* t : {"AntVazari", "AscultaIn", "Rutina"})
            db->appendTable(before12(t));
        // A row with ID 1 is added before the upgrade, to check that existing data survives the
        // added columns.
        const auto rutina = db->openRecordset("SELECT * from Rutina where ID=1");
        rutina->addNew();
        rutina->setValue("ID", 1);
        rutina->update();
    }
    bootstrap::run(paths());
    const auto db = open();
    for (const auto& c : schema::version12Columns())
        EXPECT_TRUE(hasField(*db, c.table, c.column)) << c.column.toStdString();
    const auto rutina = db->openRecordset("SELECT * from Rutina where ID=1");
    ASSERT_EQ(rutina->recordCount(), 1);
    // The row's new column starts null. Storing empty strings in HgbR and CuartoR needs zero
    // length to be allowed on them.
    EXPECT_TRUE(rutina->value("HgbR").isNull());
    rutina->edit();
    rutina->setValue("HgbR", QString(""));
    rutina->setValue("CuartoR", QString(""));
    rutina->update();
    EXPECT_EQ(rutina->value("HgbR").toString(), "");
}

TEST_F(Bootstrap, ExistingTableKeepsItsColumnsButGainsVersion12Ones)
{
    {
        const auto db = open();
        jet::TableDef rutina("Rutina");
        rutina.appendField(jet::Field("ID", jet::FieldType::Integer));
        db->appendTable(rutina);
    }
    bootstrap::run(paths());
    const auto fields = open()->fields("Rutina");
    // One existing column plus Rutina's version 1.2 columns and no other template columns. An
    // existing table gains only the upgrade's columns, appended after its own.
    ASSERT_EQ(fields.size(), 1u + 17u);
    EXPECT_EQ(fields[1].name, "HgbR");
    EXPECT_EQ(fields[1].type, jet::FieldType::Memo);
    EXPECT_TRUE(fields[1].allowZeroLength);
}

TEST_F(Bootstrap, MissingTemplateCreatesNothingButStillUpgrades)
{
    {
        const auto db = open();
        db->appendTable(before12("AscultaIn"));
    }
    // Without the template no table can be created, yet the existing AscultaIn still gains its
    // version 1.2 columns.
    QFile::remove(paths().templateFile);
    EXPECT_EQ(bootstrap::missingTemplateTable(paths()), 1);
    bootstrap::run(paths());
    const auto db = open();
    EXPECT_EQ(db->tableNames(), QStringList({"Pacientes", "AscultaIn"}));
    EXPECT_TRUE(hasField(*db, "AscultaIn", "Otro"));
}

// A template column the engine cannot create (a text longer than it holds) keeps its whole table
// out; a property it refuses (the empty text on a number) is passed over.
TEST_F(Bootstrap, ATableWithARefusedColumnIsNotCreated)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(paths().templateFile.toUtf8().constData(), &raw), SQLITE_OK);
    // Changes the size of the last Text column of Diagnostico in the template's own field
    // catalogue. A change count of 1 confirms that this row exists.
    ASSERT_EQ(sqlite3_exec(raw,
                           "UPDATE _jet_fields SET size = 300 WHERE tbl = 'Diagnostico' AND pos = "
                           "(SELECT MAX(pos) FROM _jet_fields WHERE tbl = 'Diagnostico' AND type = 'Text')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(raw), 1);
    sqlite3_close(raw);

    bootstrap::run(paths());
    const auto db = open();
    EXPECT_FALSE(db->tableNames().contains("Diagnostico"));
    EXPECT_TRUE(db->tableNames().contains("AscultaEx"));
    // AntGeneral is still made with every template column.
    EXPECT_EQ(db->fields("AntGeneral").size(), jet::Database::open(paths().templateFile)->fields("AntGeneral").size());
}

// A damaged definition in the template keeps only its own table out.
TEST_F(Bootstrap, ADamagedTemplateDefinitionKeepsOnlyItsTableOut)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(paths().templateFile.toUtf8().constData(), &raw), SQLITE_OK);
    // Gives column position 1 of Diagnostico a type name that the catalogue does not know.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE _jet_fields SET type = 'Nada' WHERE tbl = 'Diagnostico' AND pos = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(raw), 1);
    sqlite3_close(raw);

    bootstrap::run(paths());
    const QStringList made = open()->tableNames();
    EXPECT_FALSE(made.contains("Diagnostico"));
    // Pacientes plus every catalogue table except Diagnostico. The count assumes the template
    // holds exactly the catalogue's tables.
    EXPECT_EQ(made.size(), 1 + static_cast<int>(schema::moduleTables().size()) - 1) << made.join(", ").toStdString();
}

TEST_F(Bootstrap, DamagedTemplateOrWrongPasswordChangeNothing)
{
    auto wrong = paths();
    wrong.password = "otra";
    // With a wrong password the database cannot be read, and the check reports a missing table
    // instead of failing.
    EXPECT_EQ(bootstrap::missingTemplateTable(wrong), 1);
    bootstrap::run(wrong);
    EXPECT_EQ(open()->tableNames(), QStringList({"Pacientes"}));

    QFile damaged(paths().templateFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the template with plain text so that it no longer opens as a database.
    damaged.write("esto no es una base de datos");
    damaged.close();
    bootstrap::run(paths());
    EXPECT_EQ(open()->tableNames(), QStringList({"Pacientes"}));

    auto missing = paths();
    // Points at a file that does not exist, and the bootstrap must not create it.
    missing.database = host.path("nada.mdb");
    bootstrap::run(missing);
    EXPECT_FALSE(QFile::exists(missing.database));  // never created by opening
}

}  // namespace
