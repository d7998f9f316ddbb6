#include "bootstrap.h"

#include "jet/jet.h"
#include "shell/schema.h"
#include "win/system.h"

#include <memory>

namespace bootstrap {

namespace {

std::shared_ptr<jet::Database> openClinical(const Paths& paths)
{
    return jet::Database::open(win::nativePath(paths.database), paths.password);
}

std::shared_ptr<jet::Database> openTemplate(const Paths& paths)
{
    return jet::Database::open(win::nativePath(paths.templateFile));
}

// Runs one step, passing over whatever it throws.
template <typename Step>
void passOver(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

std::int16_t ascifformat(const Paths& paths)
{
    try {
        const auto clinical = openClinical(paths);
        const auto templ = openTemplate(paths);
        const QStringList present = clinical->tableNames();
        for (const QString& table : templ->tableNames()) {
            if (!present.contains(table, Qt::CaseSensitive))
                return 1;
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void formatearbase(const Paths& paths)
{
    std::shared_ptr<jet::Database> clinical;
    std::shared_ptr<jet::Database> templ;
    passOver([&] { clinical = openClinical(paths); });
    passOver([&] { templ = openTemplate(paths); });
    if (!clinical || !templ)
        return;
    QStringList tables;
    passOver([&] { tables = templ->tableNames(); });
    // One commit for the lot; each table is still whole or not at all within it.
    bool grouped = false;
    passOver([&] {
        clinical->beginTrans();
        grouped = true;
    });
    for (const QString& name : tables) {
        std::unique_ptr<jet::Recordset> rows;
        passOver([&] { rows = templ->openRecordset(name); });
        if (!rows)
            continue;
        jet::TableDef table(name);
        const int count = rows->fieldCount();
        for (int i = 0; i < count; ++i) {
            passOver([&] {
                const jet::FieldDef source = rows->fieldDef(i);
                jet::Field field(source.name, source.type, source.size);
                passOver([&] { field.setAllowZeroLength(true); });
                passOver([&] { field.setRequired(false); });
                passOver([&] { field.setAttributes(source.attributes); });
                passOver([&] { field.setDefaultValue(source.defaultValue); });
                table.appendField(field);
            });
        }
        // An existing table of that name makes this fail, which leaves that table unchanged.
        passOver([&] { clinical->appendTable(table); });
    }
    if (grouped)
        passOver([&] { clinical->commitTrans(); });
    passOver([&] { clinical->refresh(); });
}

void checar_act1_2(const Paths& paths)
{
    std::shared_ptr<jet::Database> clinical;
    passOver([&] { clinical = openClinical(paths); });
    if (!clinical)
        return;
    bool grouped = false;
    passOver([&] {
        clinical->beginTrans();
        grouped = true;
    });
    for (const schema::UpgradeColumn& column : schema::version12Columns()) {
        passOver([&] { clinical->appendField(column.table, jet::Field(column.column, column.type, 50)); });
        passOver([&] { clinical->setAllowZeroLength(column.table, column.column, true); });
    }
    if (grouped)
        passOver([&] { clinical->commitTrans(); });
}

void run(const Paths& paths)
{
    if (ascifformat(paths) != 0)
        formatearbase(paths);
    checar_act1_2(paths);
}

}  // namespace bootstrap
