/*
 * Keeps the database's own catalogue in four tables of the SQLite file. _jet_meta holds the format
 * number and the password entries, and _jet_tables the user tables. _jet_fields holds each table's
 * fields by position, with type, size, flags and default, and _jet_counters the next number of
 * each autonumber field. User tables are real SQL tables with a row-key and a row-version column
 * ahead of their fields. Creating one takes createSqlTable and insertCatalogue; adding a field
 * alters the table and then records the field. Every public function runs its work inside c.guard.
 */
#include "catalog.h"

#include <sqlite3.h>

#include <limits>

namespace jet::detail {
namespace {

const char* typeCode(FieldType type)
{
    switch (type) {
    // These names are what the type column stores; typeFromCode reads them back.
    case FieldType::Boolean: return "Boolean";
    case FieldType::Byte: return "Byte";
    case FieldType::Integer: return "Integer";
    case FieldType::Long: return "Long";
    case FieldType::Currency: return "Currency";
    case FieldType::Single: return "Single";
    case FieldType::Double: return "Double";
    case FieldType::Date: return "Date";
    case FieldType::Text: return "Text";
    case FieldType::Memo: return "Memo";
    }
    // Reached only for a value outside the listed enumerators.
    return "Text";
}

std::optional<FieldType> typeFromCode(const std::string& code)
{
    for (FieldType t : {FieldType::Boolean, FieldType::Byte, FieldType::Integer, FieldType::Long, FieldType::Currency,
                        FieldType::Single, FieldType::Double, FieldType::Date, FieldType::Text, FieldType::Memo})
        if (code == typeCode(t))
            return t;
    // An unknown code gives nothing; fieldFromRow turns that into a damaged-catalogue error.
    return std::nullopt;
}

// Dates are ISO text, so that ORDER BY sorts them by time.
const char* sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    // The four integer kinds share INTEGER, the three floating kinds REAL, and Date, Text and Memo
    // share TEXT. Only the catalogue's type code tells them apart.
    case FieldType::Long: return "INTEGER";
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return "REAL";
    case FieldType::Date:
    case FieldType::Text:
    case FieldType::Memo: return "TEXT";
    }
    return "TEXT";
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString text(const SQLite::Column& column)
{
    // The byte count is passed so the text is read to its stored length.
    return QString::fromUtf8(column.getText(), column.getBytes());
}

// The value types a default may have. A default is stored as its type id plus its text, and read
// back by converting the text to that type: a Double default of 1.5 is stored as the Double id
// with "1.5".
const int kDefaultTypes[] = {QMetaType::Bool,      QMetaType::Int,       QMetaType::UInt,  QMetaType::LongLong,
                             QMetaType::ULongLong, QMetaType::Double,    QMetaType::Float, QMetaType::QString,
                             QMetaType::QDate,     QMetaType::QDateTime, QMetaType::QTime};

// The field rows are written several to a statement: a statement run costs more than its rows.
constexpr int kFieldRowsPerInsert = 8;

std::string insertFieldsSql(int rows)
{
    std::string sql = "INSERT INTO _jet_fields (tbl, pos, name, type, size, attributes, allow_zero_length,"
                      " required, default_type, default_value) VALUES ";
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? "(?,?,?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?,?,?)";
    return sql;
}

// Binds one field row as the statement's row `row` (from 0).
void bindFieldRow(SQLite::Statement& st, int row, const std::string& table, int position, const FieldDef& f)
{
    // Parameters are numbered from 1, so row r uses 10r + 1 to 10r + 10.
    const int p = row * 10;
    st.bind(p + 1, table);
    st.bind(p + 2, position);
    st.bind(p + 3, utf8(f.name));
    st.bind(p + 4, typeCode(f.type));
    st.bind(p + 5, f.size);
    st.bind(p + 6, f.attributes);
    st.bind(p + 7, f.allowZeroLength ? 1 : 0);
    st.bind(p + 8, f.required ? 1 : 0);
    // All ten parameters are bound for every row, nulls included, so a reused statement keeps no
    // value from its previous run. A missing default leaves both default columns NULL.
    if (f.defaultValue.isValid() && !f.defaultValue.isNull()) {
        st.bind(p + 9, f.defaultValue.typeId());
        st.bind(p + 10, utf8(f.defaultValue.toString()));
    } else {
        st.bind(p + 9);
        st.bind(p + 10);
    }
}

// The field rows of `fields` at positions first, first + 1, ...
void insertFieldRows(Connection& c, const QString& table, int first, const std::vector<FieldDef>& fields)
{
    const std::string name = utf8(table);
    std::size_t i = 0;
    // Full batches of eight go first, then the rest one row at a time. 19 fields make two 8-row
    // runs, for positions first to first + 15, and three single-row runs. Fewer than eight fields
    // use only the single-row statement.
    if (fields.size() >= kFieldRowsPerInsert) {
        auto st = c.statement(insertFieldsSql(kFieldRowsPerInsert));
        for (; i + kFieldRowsPerInsert <= fields.size(); i += kFieldRowsPerInsert) {
            for (int row = 0; row < kFieldRowsPerInsert; ++row)
                bindFieldRow(*st, row, name, first + static_cast<int>(i) + row, fields[i + row]);
            st->exec();
            // reset lets the same prepared statement run again with new bindings.
            st->reset();
        }
    }
    if (i == fields.size())
        return;
    auto st = c.statement(insertFieldsSql(1));
    for (; i < fields.size(); ++i) {
        bindFieldRow(*st, 0, name, first + static_cast<int>(i), fields[i]);
        st->exec();
        st->reset();
    }
}

void insertCounter(Connection& c, const QString& table, const QString& field, qint64 next)
{
    // INSERT OR REPLACE: a counter already kept for the same table and field is overwritten, not
    // doubled.
    auto st = c.statement("INSERT OR REPLACE INTO _jet_counters (tbl, fld, next) VALUES (?,?,?)");
    st->bind(1, utf8(table));
    st->bind(2, utf8(field));
    st->bind(3, static_cast<int64_t>(next));
    st->exec();
}

}  // namespace

bool isStorableDefault(const QVariant& value)
{
    // A null or invalid default stores nothing, so it is always storable.
    if (!value.isValid() || value.isNull())
        return true;
    for (int t : kDefaultTypes)
        if (value.typeId() == t)
            return true;
    return false;
}

void createCatalog(Connection& c)
{
    c.guard([&] {
        // The WITHOUT ROWID tables are keyed by their natural keys. seq in _jet_tables is an
        // integer primary key, so a new table gets a seq above any present, and the readers order
        // by it.
        c.exec("CREATE TABLE _jet_meta (key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
               "CREATE TABLE _jet_tables (seq INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
               "CREATE TABLE _jet_fields (tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT NULL,"
               " type TEXT NOT NULL, size INTEGER NOT NULL, attributes INTEGER NOT NULL,"
               " allow_zero_length INTEGER NOT NULL, required INTEGER NOT NULL, default_type INTEGER,"
               " default_value TEXT, PRIMARY KEY (tbl, pos)) WITHOUT ROWID;"
               "CREATE TABLE _jet_counters (tbl TEXT NOT NULL, fld TEXT NOT NULL, next INTEGER NOT NULL,"
               " PRIMARY KEY (tbl, fld)) WITHOUT ROWID;");
        auto st = c.statement("INSERT INTO _jet_meta (key, value) VALUES ('format', ?)");
        // The number checkFormat later compares against.
        st->bind(1, kFormatVersion);
        st->exec();
    });
}

void checkFormat(Connection& c)
{
    const auto notOurs = [&] {
        return Error(ErrorKind::NotADatabase,
                     QStringLiteral("El archivo no es una base de datos de este programa: %1").arg(c.path()));
    };
    int version = 0;
    try {
        version = c.guard([&] {
            auto st = c.statement("SELECT value FROM _jet_meta WHERE key = 'format'");
            // A file with no format row reads as 0, which is refused below.
            return st->executeStep() ? st->getColumn(0).getInt() : 0;
        });
    } catch (const Error& e) {
        // A SQLite file without our tables answers "no such table".
        if (e.sqliteCode() == SQLITE_ERROR)
            throw notOurs();
        throw;
    }
    // A version below 1 or above kFormatVersion is refused too, so a file of a newer format is not
    // opened.
    if (version < 1 || version > kFormatVersion)
        throw notOurs();
}

std::optional<PasswordVerifier> readVerifier(Connection& c)
{
    return c.guard([&]() -> std::optional<PasswordVerifier> {
        PasswordVerifier v;
        // LIKE matches the prefix ignoring ASCII case; the keys are then compared exactly, and any
        // other password key is ignored.
        auto st = c.statement("SELECT key, value FROM _jet_meta WHERE key LIKE 'password.%'");
        while (st->executeStep()) {
            const std::string key = st->getColumn(0).getString();
            const SQLite::Column value = st->getColumn(1);
            if (key == "password.salt")
                v.salt = QByteArray(static_cast<const char*>(value.getBlob()), value.getBytes());
            else if (key == "password.hash")
                v.hash = QByteArray(static_cast<const char*>(value.getBlob()), value.getBytes());
            else if (key == "password.iterations") {
                // A count that does not fit is no count (the caller refuses 0).
                const int64_t n = value.getInt64();
                v.iterations = n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
            }
        }
        // Without a stored hash there is no verifier, whatever salt or count is present.
        if (v.hash.isEmpty())
            return std::nullopt;
        return v;
    });
}

QStringList tableNames(Connection& c)
{
    return c.guard([&] {
        QStringList names;
        auto st = c.statement("SELECT name FROM _jet_tables ORDER BY seq");
        while (st->executeStep())
            names << text(st->getColumn(0));
        return names;
    });
}

std::optional<QString> findTable(Connection& c, const QString& name)
{
    return c.guard([&]() -> std::optional<QString> {
        // An ASCII name can only be the same as a name equal to it but for ASCII case or one
        // holding other characters, so SQLite hands over just those; any other name is compared
        // with every one.
        const bool ascii = isAscii(name);
        auto st = c.statement(ascii ? "SELECT name FROM _jet_tables WHERE name = ? COLLATE NOCASE"
                                      " OR length(name) <> length(CAST(name AS BLOB)) ORDER BY seq"
                                    : "SELECT name FROM _jet_tables ORDER BY seq");
        if (ascii)
            st->bind(1, utf8(name));
        while (st->executeStep()) {
            QString stored = text(st->getColumn(0));
            // The first match in seq order wins, and the stored spelling is returned, not the one
            // asked for.
            if (sameName(stored, name))
                return stored;
        }
        return std::nullopt;
    });
}

QString requireTable(Connection& c, const QString& name)
{
    if (auto t = findTable(c, name))
        return *t;
    // For callers that need the table to exist; like findTable, it returns the stored spelling.
    throw Error(ErrorKind::NoSuchTable, QStringLiteral("No se encontró la tabla %1").arg(name));
}

namespace {

// One field from the columns name, type, size, attributes, allow_zero_length, required,
// default_type, default_value, starting at column `first`.
FieldDef fieldFromRow(SQLite::Statement& st, int first, const QString& table)
{
    FieldDef f;
    f.name = text(st.getColumn(first));
    // A type code missing from typeCode's list means the catalogue is damaged, and the read stops.
    const auto type = typeFromCode(st.getColumn(first + 1).getString());
    if (!type)
        throw Error(ErrorKind::NotADatabase,
                    QStringLiteral("La definición del campo %1 de la tabla %2 está dañada").arg(f.name, table));
    f.type = *type;
    f.size = st.getColumn(first + 2).getInt();
    f.attributes = st.getColumn(first + 3).getInt();
    f.allowZeroLength = st.getColumn(first + 4).getInt() != 0;
    f.required = st.getColumn(first + 5).getInt() != 0;
    if (!st.getColumn(first + 6).isNull()) {
        QVariant d(text(st.getColumn(first + 7)));
        // The text is converted to the stored type; if that fails, the default is left unset
        // instead of failing the read.
        if (d.convert(QMetaType(st.getColumn(first + 6).getInt())))
            f.defaultValue = d;
    }
    return f;
}

}  // namespace

std::vector<FieldDef> readFields(Connection& c, const QString& table)
{
    return c.guard([&] {
        std::vector<FieldDef> fields;
        auto st = c.statement("SELECT name, type, size, attributes, allow_zero_length, required, default_type,"
                              " default_value FROM _jet_fields WHERE tbl = ? ORDER BY pos");
        st->bind(1, utf8(table));
        while (st->executeStep())
            fields.push_back(fieldFromRow(*st, 0, table));
        return fields;
    });
}

std::vector<TableInfo> readCatalogue(Connection& c)
{
    return c.guard([&] {
        std::vector<TableInfo> tables;
        // One statement, so one read of the file however many tables it has.
        auto st = c.statement("SELECT t.name, f.name, f.type, f.size, f.attributes, f.allow_zero_length, f.required,"
                              " f.default_type, f.default_value FROM _jet_tables t LEFT JOIN _jet_fields f"
                              " ON f.tbl = t.name ORDER BY t.seq, f.pos");
        // Because of ORDER BY t.seq, a table's rows are adjacent. A new TableInfo starts whenever
        // the name's bytes differ from the last. tables.empty() covers the first row, since the
        // still-empty last could equal an empty name.
        std::string last;
        while (st->executeStep()) {
            const SQLite::Column name = st->getColumn(0);
            if (tables.empty() || last.compare(0, std::string::npos, name.getText(), name.getBytes()) != 0) {
                last.assign(name.getText(), name.getBytes());
                tables.push_back({text(name), {}});
            }
            // The LEFT JOIN gives a table with no fields one row whose field columns are NULL, so
            // the table is still listed, with no fields.
            if (!st->getColumn(1).isNull())
                tables.back().fields.push_back(fieldFromRow(*st, 1, tables.back().name));
        }
        return tables;
    });
}

QStringList takenNames(Connection& c)
{
    return c.guard([&] {
        QStringList names;
        // The catalogue's names plus every name in sqlite_schema, which also covers indexes,
        // triggers and the catalogue tables themselves. UNION ALL lists a name found in both
        // twice.
        auto st = c.statement("SELECT name FROM _jet_tables UNION ALL SELECT name FROM sqlite_schema");
        while (st->executeStep())
            names << text(st->getColumn(0));
        return names;
    });
}

void createSqlTable(Connection& c, const QString& table, const std::vector<FieldDef>& fields)
{
    c.guard([&] {
        // The row key is INTEGER PRIMARY KEY AUTOINCREMENT, so SQLite does not reuse the key of a
        // deleted row. The row version starts at 0, and column types come from sqlType.
        std::string sql = "CREATE TABLE " + quoted(table) + " (\"" + kRowKey
            + "\" INTEGER PRIMARY KEY AUTOINCREMENT, \"" + kRowVersion + "\" INTEGER NOT NULL DEFAULT 0";
        for (const FieldDef& f : fields)
            sql += ", " + quoted(f.name) + " " + sqlType(f.type);
        sql += ")";
        c.exec(sql.c_str());
    });
}

void insertCatalogue(Connection& c, const QString& table, const std::vector<FieldDef>& fields)
{
    c.guard([&] {
        {
            auto st = c.statement("INSERT INTO _jet_tables (name) VALUES (?)");
            st->bind(1, utf8(table));
            st->exec();
        }
        // Fields take positions 0 upward in the order given.
        insertFieldRows(c, table, 0, fields);
        for (const FieldDef& f : fields)
            if (f.isAutoNumber())
                insertCounter(c, table, f.name, 1);
    });
}

void addField(Connection& c, const QString& table, const FieldDef& field)
{
    c.guard([&] {
        const std::string sql =
            "ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(field.name) + " " + sqlType(field.type);
        c.exec(sql.c_str());
        int position = 0;
        {
            // The next position after the highest, or 0 when the catalogue has no field for the
            // table.
            auto st = c.statement("SELECT COALESCE(MAX(pos) + 1, 0) FROM _jet_fields WHERE tbl = ?");
            st->bind(1, utf8(table));
            if (st->executeStep())
                position = st->getColumn(0).getInt();
        }
        insertFieldRows(c, table, position, {field});
        if (field.isAutoNumber()) {
            // The rows already there are numbered in their order of insertion.
            qint64 next = 1;
            std::vector<int64_t> rows;
            {
                // Ordered by row key, so three existing rows get 1, 2 and 3, and the counter is
                // left at 4.
                auto st = c.statement("SELECT \"" + std::string(kRowKey) + "\" FROM " + quoted(table) + " ORDER BY 1");
                while (st->executeStep())
                    rows.push_back(st->getColumn(0).getInt64());
            }
            auto up = c.statement("UPDATE " + quoted(table) + " SET " + quoted(field.name) + " = ? WHERE \"" + kRowKey
                                  + "\" = ?");
            for (int64_t row : rows) {
                up->bind(1, static_cast<int64_t>(next++));
                up->bind(2, row);
                up->exec();
                // tryReset readies the update for the next row.
                up->tryReset();
            }
            insertCounter(c, table, field.name, next);
        }
    });
}

void storeAllowZeroLength(Connection& c, const QString& table, const QString& field, bool allow)
{
    c.guard([&] {
        // Matched by exact table and field name; if no such field row exists, nothing changes.
        auto st = c.statement("UPDATE _jet_fields SET allow_zero_length = ? WHERE tbl = ? AND name = ?");
        st->bind(1, allow ? 1 : 0);
        st->bind(2, utf8(table));
        st->bind(3, utf8(field));
        st->exec();
    });
}

qint32 takeAutoNumber(Connection& c, const QString& table, const QString& field)
{
    return c.guard([&] {
        qint64 number = 0;
        {
            auto st = c.statement("SELECT next FROM _jet_counters WHERE tbl = ? AND fld = ?");
            st->bind(1, utf8(table));
            st->bind(2, utf8(field));
            if (st->executeStep())
                number = st->getColumn(0).getInt64();
        }
        if (number == 0) {
            // No counter (a damaged catalogue): continue after the highest number stored.
            auto st = c.statement("SELECT COALESCE(MAX(" + quoted(field) + "), 0) + 1 FROM " + quoted(table));
            // On an empty table MAX is NULL, so the number is 0 + 1 = 1.
            if (st->executeStep())
                number = st->getColumn(0).getInt64();
        }
        // A stored 0 also counts as missing above. The number must fit a 32-bit field, so once
        // next passes 2147483647 the field is exhausted and nothing is stored.
        if (number < 1 || number > std::numeric_limits<qint32>::max())
            throw Error(
                ErrorKind::Io,
                QStringLiteral("Se agotaron los números automáticos del campo %1 de la tabla %2").arg(field, table));
        // The counter moves on before the number is returned: a next of 5 returns 5 and leaves 6.
        insertCounter(c, table, field, number + 1);
        return static_cast<qint32>(number);
    });
}

}  // namespace jet::detail
