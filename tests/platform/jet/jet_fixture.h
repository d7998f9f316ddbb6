// Shared fixtures: a fresh database file in a temporary folder, and a table built from a list of
// fields, as the template generator and the host stand-in build theirs.
#pragma once

#include "jet/cipher.h"
#include "jet/jet.h"
#include "jet/password.h"

#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>

namespace jet {

// Readable kinds in failure messages.
inline void PrintTo(ErrorKind kind, std::ostream* os)
{
    static const char* const names[] = {
        "FileNotFound",   "NotADatabase", "WrongPassword", "Locked",     "NoSuchTable", "NoSuchField",
        "AlreadyExists",  "Conversion",   "TooLong",       "ZeroLength", "Required",    "PropertyRefused",
        "UnsupportedSql", "NoCurrentRow", "InvalidState",  "Io",         "InvalidName", "WriteConflict"};
    *os << names[static_cast<int>(kind)];
}

}  // namespace jet

namespace jet::testing {

inline Field field(const QString& name, FieldType type, int size = 0, bool allowZeroLength = false, int attributes = 0)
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
    return table(name,
                 {field("ID", FieldType::Integer), field("Fecha", FieldType::Date),
                  field("Nota", FieldType::Text, 20, true), field("Marca", FieldType::Integer)});
}

// A connection of SQLite alone on a database file, given the file's key when it is encrypted: what
// another program that knows the password sees.
inline std::unique_ptr<SQLite::Database> rawConnection(const QString& path, const QString& password,
                                                       int flags = SQLite::OPEN_READWRITE)
{
    auto raw = std::make_unique<SQLite::Database>(path.toStdString(), flags);
    QByteArray salt;
    if (detail::fileFormat(path, &salt) == detail::FileFormat::Encrypted)
        detail::applyKey(raw->getHandle(), path, detail::deriveKey(password, salt, false));
    return raw;
}

// Adds the password's check to a plain database, as earlier builds kept it: a salted PBKDF2 digest
// in the engine's own table. Such a file is a protected database of the earlier, unencrypted format.
inline void writeEarlierCheck(const QString& path, const QString& password,
                              int iterations = detail::kPasswordIterations)
{
    const QByteArray salt = detail::randomSalt();
    const QByteArray hash = detail::pbkdf2Sha256(password.toUtf8(), salt, iterations);
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement st(raw, "INSERT OR REPLACE INTO _jet_meta (key, value) VALUES (?, ?)");
    st.bind(1, "password.salt");
    st.bind(2, salt.constData(), static_cast<int>(salt.size()));
    st.exec();
    st.reset();
    st.bind(1, "password.iterations");
    st.bind(2, iterations);
    st.exec();
    st.reset();
    st.bind(1, "password.hash");
    st.bind(2, hash.constData(), static_cast<int>(hash.size()));
    st.exec();
}

// A fresh clinical database: encrypted under its password, as the host's is.
class TempDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("clinica.mdb"));
        Database::create(m_path, password());
        m_db = Database::open(m_path, password());
    }

    static QString password() { return QStringLiteral("Torv;473K6"); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    Database& db() { return *m_db; }
    std::shared_ptr<Database> shared() { return m_db; }
    // A second connection to the file, as another window opens it.
    std::shared_ptr<Database> reopen() const { return Database::open(m_path, password()); }
    std::unique_ptr<SQLite::Database> raw(int flags = SQLite::OPEN_READWRITE) const
    {
        return rawConnection(m_path, password(), flags);
    }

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
template <typename F> std::optional<ErrorKind> errorOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.kind();
    }
    return std::nullopt;
}

}  // namespace jet::testing
