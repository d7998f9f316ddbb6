// Shared fixtures: a fresh database file in a temporary folder, and a table built from a list of
// fields, as the template generator and the host stand-in build theirs.
#pragma once

#include "jet/jet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>

namespace jet {

// Readable kinds in failure messages.
inline void PrintTo(ErrorKind kind, std::ostream* os)
{
    static const char* const names[] = {"FileNotFound", "NotADatabase", "WrongPassword", "Locked", "NoSuchTable",
                                        "NoSuchField", "AlreadyExists", "Conversion", "TooLong", "ZeroLength",
                                        "Required", "PropertyRefused", "UnsupportedSql", "NoCurrentRow",
                                        "InvalidState", "Io", "InvalidName", "WriteConflict"};
    *os << names[static_cast<int>(kind)];
}

}  // namespace jet

namespace jet::testing {

inline Field field(const QString& name, FieldType type, int size = 0, bool allowZeroLength = false,
                   int attributes = 0)
{
    Field f(name, type, size);
    if (allowZeroLength)
        f.setAllowZeroLength(true);
    if (attributes)
        f.setAttributes(attributes);
    return f;
}

inline TableDef table(const QString& name, std::initializer_list<Field> fields)
{
    TableDef t(name);
    for (const Field& f : fields)
        t.appendField(f);
    return t;
}

// A dated table like the module's: patient, date, a finding and a flag.
inline TableDef datedTable(const QString& name = QStringLiteral("Diagnostico"))
{
    return table(name, {field("ID", FieldType::Integer), field("Fecha", FieldType::Date),
                        field("Nota", FieldType::Text, 20, true), field("Marca", FieldType::Integer)});
}

class TempDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("clinica.mdb"));
        Database::create(m_path);
        m_db = Database::open(m_path);
    }

    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    Database& db() { return *m_db; }
    std::shared_ptr<Database> shared() { return m_db; }

    // Adds a row to a dated table through a recordset of its own.
    void addDated(int id, const QString& fecha, const QString& nota, const QString& table = "Diagnostico")
    {
        auto rs = m_db->openRecordset(table);
        rs->addNew();
        rs->setValue("ID", id);
        rs->setValue("Fecha", fecha);
        rs->setValue("Nota", nota);
        rs->update();
    }

    // The values of one field over the whole set, in the set's order.
    static QStringList column(Recordset& rs, const QString& field)
    {
        QStringList values;
        for (int i = 0; i < rs.recordCount(); ++i)
            values << rs.valueAt(i, field).toString();
        return values;
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<Database> m_db;
};

// Runs f and returns the kind of jet::Error it threw, or nullopt.
template <typename F>
std::optional<ErrorKind> errorOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.kind();
    }
    return std::nullopt;
}

}  // namespace jet::testing
