#include "bootstrap.h"

#include "failurereason.h"
#include "jet/jet.h"
#include "schema/schema.h"
#include "win/system.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace bootstrap {

namespace {

std::shared_ptr<jet::Database> openClinical(const Paths& paths)
{
    return jet::Database::open(paths.database, paths.password);
}

std::shared_ptr<jet::Database> openTemplate(const Paths& paths)
{
    return jet::Database::open(win::nativePath(paths.templateFile));
}

// The writes of one start, grouped in one transaction that is begun only when there is something
// to write. A file locked by another process ends the writes at its first refusal, so start-up
// waits one busy timeout at the most; every other failure is passed over.
class Writes {
public:
    explicit Writes(jet::Database& db) : m_db(db) { }
    ~Writes()
    {
        if (m_begun)
            attempt([this] { m_db.commitTrans(); });
    }
    Writes(const Writes&) = delete;
    Writes& operator=(const Writes&) = delete;

    // Whether the step ran without failing.
    template <typename Step> bool write(Step&& step)
    {
        if (m_stopped)
            return false;
        try {
            if (!m_begun) {
                m_db.beginTrans();
                m_begun = true;
            }
            step();
            return true;
        } catch (const jet::Error& e) {
            if (e.kind() == jet::ErrorKind::Locked)
                m_stopped = true;
        } catch (const std::exception&) {
        }
        return false;
    }

private:
    jet::Database& m_db;
    bool m_begun = false;
    bool m_stopped = false;
};

bool hasTable(const QStringList& tables, const QString& name)
{
    return tables.contains(name, Qt::CaseInsensitive);  // the engine's own rule for names
}

// The template table's definition to create, or nothing when one of its columns cannot be made:
// a table is created whole or not at all. Refused properties are passed over.
std::optional<jet::TableDef> definition(const jet::TableInfo& source)
{
    std::optional<jet::TableDef> made;
    attempt([&] {
        jet::TableDef table(source.name);
        for (const jet::FieldDef& column : source.fields) {
            jet::Field field(column.name, column.type, column.size);
            if (column.type == jet::FieldType::Text || column.type == jet::FieldType::Memo)
                attempt([&] { field.setAllowZeroLength(true); });
            attempt([&] { field.setRequired(false); });
            attempt([&] { field.setAttributes(column.attributes); });
            attempt([&] { field.setDefaultValue(column.defaultValue); });
            table.appendField(field);
        }
        made = std::move(table);
    });
    return made;
}

// The clinical database's tables, or nothing when they cannot be read.
std::optional<QStringList> tablesOf(jet::Database& clinical)
{
    std::optional<QStringList> tables;
    attempt([&] { tables = clinical.tableNames(); });
    return tables;
}

// Whether a template table is missing from `present` (the clinical tables, when they could be read).
std::int16_t missingTemplateTable(const std::optional<QStringList>& present, jet::Database& templ)
{
    if (!present)
        return 1;
    QStringList tables;
    if (!attempt([&] { tables = templ.tableNames(); }))
        return 1;
    for (const QString& table : tables) {
        if (!present->contains(table, Qt::CaseSensitive))
            return 1;
    }
    return 0;
}

// The template's definitions, in one read; no row of its tables is read. When a definition is
// damaged, each table is read on its own, so that only the damaged one is passed over.
std::vector<jet::TableInfo> templateTables(jet::Database& templ)
{
    std::vector<jet::TableInfo> tables;
    if (attempt([&] { tables = templ.catalogue(); }))
        return tables;
    tables.clear();
    QStringList names;
    attempt([&] { names = templ.tableNames(); });
    for (const QString& name : names)
        attempt([&] { tables.push_back({name, templ.fields(name)}); });
    return tables;
}

// `present`: the clinical tables as already read, if they could be.
void createMissingTables(jet::Database& clinical, std::optional<QStringList> present, jet::Database* templ,
                         Writes& writes)
{
    if (!templ)
        return;
    if (!present)
        present = tablesOf(clinical).value_or(QStringList());
    std::vector<jet::TableInfo> tables;
    attempt([&] { tables = templateTables(*templ); });
    std::vector<jet::TableDef> missing;
    for (const jet::TableInfo& source : tables) {
        if (hasTable(*present, source.name))
            continue;  // an existing table stays as it is
        if (std::optional<jet::TableDef> table = definition(source))
            missing.push_back(std::move(*table));
    }
    // One write for them all; a table the engine refuses is passed over.
    if (!missing.empty())
        writes.write([&] { clinical.appendTables(missing); });
    attempt([&] { clinical.refresh(); });
}

void addVersion12Columns(jet::Database& clinical, Writes& writes)
{
    QString table;
    std::vector<jet::FieldDef> fields;
    for (const schema::UpgradeColumn& column : schema::version12Columns()) {
        if (column.table != table) {
            table = column.table;
            fields.clear();
            attempt([&] { fields = clinical.fields(table); });
            if (fields.empty())
                continue;  // no such table: nothing to add
        } else if (fields.empty()) {
            continue;
        }
        auto found = std::find_if(fields.begin(), fields.end(), [&](const jet::FieldDef& f) {
            return f.name.compare(column.column, Qt::CaseInsensitive) == 0;
        });
        if (found == fields.end()) {
            if (!writes.write([&] { clinical.appendField(table, jet::Field(column.column, column.type, 50)); }))
                continue;
            writes.write([&] { clinical.setAllowZeroLength(table, column.column, true); });
        } else if (!found->allowZeroLength
                   && (found->type == jet::FieldType::Text || found->type == jet::FieldType::Memo)) {
            writes.write([&] { clinical.setAllowZeroLength(table, found->name, true); });
        }
    }
}

}  // namespace

std::int16_t missingTemplateTable(const Paths& paths)
{
    std::int16_t missing = 1;
    attempt([&] {
        const auto clinical = openClinical(paths);
        const auto templ = openTemplate(paths);
        missing = missingTemplateTable(tablesOf(*clinical), *templ);
    });
    return missing;
}

void createMissingTables(const Paths& paths)
{
    std::shared_ptr<jet::Database> clinical;
    std::shared_ptr<jet::Database> templ;
    attempt([&] { clinical = openClinical(paths); });
    attempt([&] { templ = openTemplate(paths); });
    if (!clinical)
        return;
    Writes writes(*clinical);
    createMissingTables(*clinical, std::nullopt, templ.get(), writes);
}

void addVersion12Columns(const Paths& paths)
{
    std::shared_ptr<jet::Database> clinical;
    attempt([&] { clinical = openClinical(paths); });
    if (!clinical)
        return;
    Writes writes(*clinical);
    addVersion12Columns(*clinical, writes);
}

void run(const Paths& paths)
{
    // One connection to each file for the whole bootstrap, and one transaction for its writes.
    std::shared_ptr<jet::Database> clinical;
    std::shared_ptr<jet::Database> templ;
    attempt([&] { clinical = openClinical(paths); });
    if (!clinical)
        return;  // nothing can be created or added
    attempt([&] { templ = openTemplate(paths); });
    Writes writes(*clinical);
    const std::optional<QStringList> present = tablesOf(*clinical);
    if (!templ || missingTemplateTable(present, *templ) != 0)
        createMissingTables(*clinical, present, templ.get(), writes);
    addVersion12Columns(*clinical, writes);
}

}  // namespace bootstrap
