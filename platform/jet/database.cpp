#include "catalog.h"
#include "cipher.h"
#include "engine.h"
#include "password.h"
#include "values.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace jet {

using detail::Connection;
using detail::WriteTransaction;

// ---- Field and TableDef ----

Field::Field(QString name, FieldType type, int size)
{
    detail::checkName(name, "campo");
    m_def.name = detail::normalizedName(name);
    m_def.type = type;
    switch (type) {
    case FieldType::Text:
        if (size == 0)
            size = 50;  // Jet's default text size
        if (size < 1 || size > 255)
            throw Error(ErrorKind::PropertyRefused,
                        QStringLiteral("El tamaño del campo %1 debe estar entre 1 y 255").arg(m_def.name));
        m_def.size = size;
        break;
    case FieldType::Memo: m_def.size = 0; break;  // a memo has no size; the argument is ignored
    case FieldType::Boolean:
    case FieldType::Byte: m_def.size = 1; break;
    case FieldType::Integer: m_def.size = 2; break;
    case FieldType::Long:
    case FieldType::Single: m_def.size = 4; break;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: m_def.size = 8; break;
    }
}

void Field::setAllowZeroLength(bool allow)
{
    if (m_def.type != FieldType::Text && m_def.type != FieldType::Memo)
        throw Error(ErrorKind::PropertyRefused,
                    QStringLiteral("El campo %1 no admite la propiedad AllowZeroLength").arg(m_def.name));
    m_def.allowZeroLength = allow;
}

void Field::setRequired(bool required)
{
    m_def.required = required;
}

void Field::setAttributes(int attributes)
{
    const int known = dbFixedField | dbVariableField | dbAutoIncrField;
    if ((attributes & ~known) != 0 || ((attributes & dbAutoIncrField) && m_def.type != FieldType::Long))
        throw Error(ErrorKind::PropertyRefused,
                    QStringLiteral("El campo %1 no admite los atributos %2").arg(m_def.name).arg(attributes));
    m_def.attributes = attributes;
}

void Field::setDefaultValue(const QVariant& value)
{
    const auto refused = [&] {
        return Error(ErrorKind::PropertyRefused,
                     QStringLiteral("El valor predeterminado del campo %1 no es válido").arg(m_def.name));
    };
    if (!detail::isStorableDefault(value))
        throw refused();
    if (detail::isNullValue(value)) {
        m_def.defaultValue = QVariant();
        return;
    }
    FieldDef relaxed = m_def;
    relaxed.required = false;
    relaxed.allowZeroLength = true;
    try {
        detail::convertForField(relaxed, value);
    } catch (const Error&) {
        throw refused();
    }
    m_def.defaultValue = value;
}

void TableDef::appendField(const Field& field)
{
    for (const FieldDef& f : m_fields)
        if (detail::sameName(f.name, field.def().name))
            throw Error(ErrorKind::AlreadyExists,
                        QStringLiteral("El campo %1 ya existe en la tabla %2").arg(field.def().name, m_name));
    m_fields.push_back(field.def());
}

// ---- Database ----

namespace {

std::shared_ptr<Connection> connect(const QString& path, bool create, int busyTimeoutMs,
                                    const detail::CipherKey* key = nullptr)
{
    try {
        return std::make_shared<Connection>(path, create, busyTimeoutMs, key);
    } catch (const SQLite::Exception& e) {
        detail::raise(e, path);
    }
}

Error notADatabase(const QString& path)
{
    return Error(ErrorKind::NotADatabase,
                 QStringLiteral("El archivo no es una base de datos válida o está dañado: %1").arg(path));
}

Error passwordMissing(const QString& path)
{
    return Error(ErrorKind::WrongPassword,
                 QStringLiteral("Contraseña no válida: la base de datos %1 está protegida").arg(path));
}

Error wrongPassword(const QString& path)
{
    return Error(ErrorKind::WrongPassword, QStringLiteral("Contraseña no válida para la base de datos %1").arg(path));
}

// The file does not read under the key: a wrong password, or a changed salt or first page, which
// give a wrong key or a wrong tag alike.
Error wrongPasswordOrDamaged(const QString& path)
{
    return Error(ErrorKind::WrongPassword,
                 QStringLiteral("Contraseña no válida para la base de datos %1, o el archivo está dañado").arg(path),
                 SQLITE_NOTADB);
}

// An encrypted file: its key is the check, since a wrong one reads no page.
std::shared_ptr<Connection> openEncrypted(const QString& path, const QString& password, const QByteArray& salt,
                                          int busyTimeoutMs)
{
    if (password.isEmpty())
        throw passwordMissing(path);
    const detail::CipherKey key = detail::deriveKey(password, salt, false);
    auto connection = connect(path, false, busyTimeoutMs, &key);
    try {
        detail::checkFormat(*connection);
    } catch (const Error& e) {
        // The first page does not read under this key; or the journal that an unfinished write left
        // beside the file, which the first read plays back, does not.
        if (e.sqliteCode() == SQLITE_NOTADB
            || (e.sqliteCode() == SQLITE_CORRUPT && QFileInfo::exists(path + QStringLiteral("-journal"))))
            throw wrongPasswordOrDamaged(path);
        throw;
    }
    return connection;
}

// A plain file: a template (no password, no check) or a protected file of the earlier format, whose
// check is verified here. Null when the file was converted and is to be opened again.
std::shared_ptr<Connection> openPlain(const QString& path, const QString& password, int busyTimeoutMs)
{
    const auto opened = detail::ReplacementWatch::identity(path);
    auto connection = connect(path, false, busyTimeoutMs);
    const detail::ReplacementWatch watch(*connection, path, busyTimeoutMs);
    if (detail::ReplacementWatch::identity(path) != opened)
        throw Error(ErrorKind::Locked,
                    QStringLiteral("La base de datos está bloqueada por otro usuario o proceso: %1").arg(path));
    detail::checkFormat(*connection);
    const auto verifier = detail::readVerifier(*connection);
    if (!verifier) {
        // A protected database is never plain without its check: such a file was tampered with.
        if (!password.isEmpty())
            throw notADatabase(path);
        return connection;
    }
    // The file is untrusted: earlier builds wrote the engine's own cost and a 16-byte salt, and a
    // check far from them would only serve to hang the open, so it is a damaged file.
    if (verifier->iterations < detail::kPasswordIterations / 4 || verifier->iterations > detail::kPasswordIterations * 4
        || verifier->hash.size() != 32 || verifier->salt.size() < 8 || verifier->salt.size() > 64)
        throw notADatabase(path);
    if (password.isEmpty())
        throw passwordMissing(path);
    const detail::Utf8Secret utf8(password);
    const QByteArray digest = detail::cachedPbkdf2Sha256(utf8.bytes(), verifier->salt, verifier->iterations,
                                                         static_cast<int>(verifier->hash.size()));
    if (!detail::equalDigests(digest, verifier->hash))
        throw wrongPassword(path);
    detail::encryptPlainFile(connection, password, busyTimeoutMs);
    return nullptr;
}

}  // namespace

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
}

Database::~Database()
{
    // Recordsets may keep the connection alive; the caller's transaction ends with its database.
    if (d && d->connection && d->connection->inUserTransaction()) {
        try {
            d->connection->rollbackUserTransaction();
        } catch (...) {
        }
    }
}

std::shared_ptr<Database> Database::open(const QString& path, const QString& password)
{
    return open(path, password, defaultBusyTimeout());
}

std::shared_ptr<Database> Database::open(const QString& path, const QString& password, int busyTimeoutMs)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw Error(ErrorKind::FileNotFound, QStringLiteral("No se encontró la base de datos: %1").arg(path));
    const QString file = info.absoluteFilePath();
    std::shared_ptr<Connection> connection;
    // A file of the earlier format is converted, then opened again; a second process converting it
    // at the same time makes this one open it again as well.
    for (int attempt = 0; !connection; ++attempt) {
        if (attempt == 3)
            throw Error(ErrorKind::Locked,
                        QStringLiteral("La base de datos está bloqueada por otro usuario o proceso: %1").arg(path));
        QByteArray salt;
        switch (detail::fileFormat(file, &salt)) {
        case detail::FileFormat::Unknown: throw notADatabase(path);
        case detail::FileFormat::Encrypted: connection = openEncrypted(file, password, salt, busyTimeoutMs); break;
        case detail::FileFormat::Plain: try { connection = openPlain(file, password, busyTimeoutMs);
            } catch (const Error& e) {
                // Another process replaced the file by its encrypted copy while this one waited for
                // the old file: open it again by its name.
                if (e.kind() != ErrorKind::Locked || detail::fileFormat(file) == detail::FileFormat::Plain)
                    throw;
            }
            break;
        }
    }
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(connection);
    return std::shared_ptr<Database>(new Database(std::move(impl)));
}

void Database::create(const QString& path, const QString& password)
{
    const QFileInfo info(path);
    if (info.exists())
        throw Error(ErrorKind::AlreadyExists, QStringLiteral("Ya existe el archivo %1").arg(path));
    {
        // NewOnly: never over a file that appeared meanwhile.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                throw Error(ErrorKind::AlreadyExists, QStringLiteral("Ya existe el archivo %1").arg(path));
            throw Error(ErrorKind::Io, QStringLiteral("No se pudo crear la base de datos %1").arg(path));
        }
    }
    try {
        // A password encrypts the file under a key of its own salt; without one the file is plain.
        std::optional<detail::CipherKey> key;
        if (!password.isEmpty())
            key = detail::deriveKey(password, detail::randomSalt(), true);
        auto connection = connect(info.absoluteFilePath(), false, defaultBusyTimeout(), key ? &*key : nullptr);
        WriteTransaction t(*connection);
        detail::createCatalog(*connection);
        t.commit();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

QString Database::path() const
{
    return d->connection->path();
}

void Database::setBusyTimeout(int milliseconds)
{
    d->connection->setBusyTimeout(milliseconds);
}

QStringList Database::tableNames() const
{
    return detail::tableNames(*d->connection);
}

std::vector<FieldDef> Database::fields(const QString& table) const
{
    Connection& c = *d->connection;
    // A table always has fields, so rows under the name as given are that table's.
    std::vector<FieldDef> fields = detail::readFields(c, table);
    if (!fields.empty())
        return fields;
    return detail::readFields(c, detail::requireTable(c, table));
}

std::vector<TableInfo> Database::catalogue() const
{
    return detail::readCatalogue(*d->connection);
}

namespace {

// The table's stored name; NoSuchTable, or AlreadyExists when it has the field.
QString tableWithoutField(Connection& c, const QString& table, const QString& field)
{
    const QString stored = detail::requireTable(c, table);
    for (const FieldDef& f : detail::readFields(c, stored))
        if (detail::sameName(f.name, field))
            throw Error(ErrorKind::AlreadyExists,
                        QStringLiteral("El campo %1 ya existe en la tabla %2").arg(field, stored));
    return stored;
}

}  // namespace

// Each step checks first, without a write, and again inside its write, since another connection
// may have changed the file in between.
void Database::appendTable(const TableDef& table)
{
    const std::vector<std::optional<Error>> refusals = appendTables({table});
    if (refusals.front())
        throw *refusals.front();
}

std::vector<std::optional<Error>> Database::appendTables(const std::vector<TableDef>& tables)
{
    std::vector<std::optional<Error>> refusals(tables.size());
    std::vector<QString> names(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        try {
            detail::checkName(tables[i].name(), "tabla");
            names[i] = detail::normalizedName(tables[i].name());
            if (tables[i].fields().empty())
                throw Error(ErrorKind::InvalidState, QStringLiteral("La tabla %1 no tiene campos").arg(names[i]));
        } catch (const Error& e) {
            refusals[i] = e;
        }
    }
    const auto allRefused = [&] {
        return std::all_of(refusals.begin(), refusals.end(), [](const auto& r) { return r.has_value(); });
    };
    QStringList taken;
    const auto isTaken = [&](const QString& name) {
        return std::any_of(taken.begin(), taken.end(), [&](const QString& t) { return detail::sameName(t, name); });
    };
    const auto refuseTaken = [&] {
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (!refusals[i] && isTaken(names[i]))
                refusals[i] = Error(ErrorKind::AlreadyExists, QStringLiteral("La tabla %1 ya existe").arg(names[i]));
    };
    if (allRefused())
        return refusals;
    Connection& c = *d->connection;
    if (!c.inUserTransaction()) {
        // A first look spares the wait for the write lock when there is nothing to make.
        taken = detail::takenNames(c);
        refuseTaken();
        if (allRefused())
            return refusals;
    }
    WriteTransaction t(c);
    taken = detail::takenNames(c);
    refuseTaken();
    std::vector<std::size_t> made;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (refusals[i])
            continue;
        if (isTaken(names[i])) {  // twice in the list
            refusals[i] = Error(ErrorKind::AlreadyExists, QStringLiteral("La tabla %1 ya existe").arg(names[i]));
            continue;
        }
        try {
            detail::createSqlTable(c, names[i], tables[i].fields());
        } catch (const Error& e) {
            // A refused statement leaves the transaction as it was; a failure of the file ends it.
            const bool refused = e.sqliteCode() == SQLITE_ERROR || e.sqliteCode() == SQLITE_CONSTRAINT;
            if (!refused || sqlite3_get_autocommit(c.handle()))
                throw;
            refusals[i] = e;
            continue;
        }
        taken << names[i];
        made.push_back(i);
    }
    for (std::size_t i : made)
        detail::insertCatalogue(c, names[i], tables[i].fields());
    t.commit();
    return refusals;
}

void Database::appendField(const QString& table, const Field& field)
{
    Connection& c = *d->connection;
    if (!c.inUserTransaction())
        tableWithoutField(c, table, field.def().name);
    WriteTransaction t(c);
    const QString stored = tableWithoutField(c, table, field.def().name);
    detail::addField(c, stored, field.def());
    t.commit();
}

void Database::setAllowZeroLength(const QString& table, const QString& field, bool allow)
{
    Connection& c = *d->connection;
    const QString stored = detail::requireTable(c, table);
    for (const FieldDef& f : detail::readFields(c, stored)) {
        if (!detail::sameName(f.name, field))
            continue;
        if (f.type != FieldType::Text && f.type != FieldType::Memo)
            throw Error(ErrorKind::PropertyRefused,
                        QStringLiteral("El campo %1 no admite la propiedad AllowZeroLength").arg(f.name));
        if (f.allowZeroLength == allow)
            return;
        WriteTransaction t(c, false);
        detail::storeAllowZeroLength(c, stored, f.name, allow);
        t.commit();
        return;
    }
    throw Error(ErrorKind::NoSuchField, QStringLiteral("No se encontró el campo %1 en la tabla %2").arg(field, stored));
}

void Database::refresh()
{
    // Definitions are read from the file at every use; there is nothing to re-read.
}

void Database::beginTrans()
{
    d->connection->beginUserTransaction();
}

void Database::commitTrans()
{
    d->connection->commitUserTransaction();
}

void Database::rollback()
{
    d->connection->rollbackUserTransaction();
}

}  // namespace jet
