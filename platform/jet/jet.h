// The clinical database engine: files on disk over SQLite, with the table definitions, dynaset
// recordsets and data sources that the module's windows use. No window code lives here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace jet {

// Why an operation failed; windows show the message, tests look at the kind.
enum class ErrorKind {
    FileNotFound,   // the path names no file (a database is never created by opening it)
    NotADatabase,   // the file is no database of ours, or is damaged
    WrongPassword,  // missing or wrong password for a protected database, or a changed salt or first page,
                    // which the cipher cannot tell from a wrong password
    Locked,         // the file is busy or locked by another connection or process
    NoSuchTable,
    NoSuchField,
    AlreadyExists,    // a table or field of that name exists
    Conversion,       // a value that does not convert into the field's type
    TooLong,          // a text longer than the field's size
    ZeroLength,       // the empty text into a field that does not allow it
    Required,         // Null into a required field
    PropertyRefused,  // a property the field's type does not take (zero length on a number)
    UnsupportedSql,   // a query outside the forms the module uses
    NoCurrentRow,     // BOF, EOF or a deleted row where a current row is needed
    InvalidState,     // Update without AddNew/Edit and the like
    Io,               // anything else the engine reported
    InvalidName,      // a table or field name the engine does not take (empty, reserved, "[" ...)
    WriteConflict,    // Update of an Edit whose row another recordset or connection changed meanwhile
};

enum class FieldType;

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& message);
    Error(ErrorKind kind, const QString& message, int sqliteCode);
    ErrorKind kind() const noexcept { return m_kind; }
    // SQLite's primary result code when SQLite reported the failure, else 0.
    int sqliteCode() const noexcept { return m_sqliteCode; }
    // Readable text for a message box; never holds a password.
    QString message() const { return QString::fromUtf8(what()); }

    // The field whose value a recordset refused (Conversion, TooLong, ZeroLength, Required), when
    // the refusal is about one: its name, type and size.
    const QString& field() const noexcept { return m_field; }
    std::optional<FieldType> fieldType() const noexcept { return m_fieldType; }
    int fieldSize() const noexcept { return m_fieldSize; }
    void setField(const QString& name, FieldType type, int size)
    {
        m_field = name;
        m_fieldType = type;
        m_fieldSize = size;
    }

private:
    ErrorKind m_kind;
    int m_sqliteCode = 0;
    QString m_field;
    std::optional<FieldType> m_fieldType;
    int m_fieldSize = 0;
};

enum class FieldType { Boolean, Byte, Integer, Long, Currency, Single, Double, Date, Text, Memo };

// Field attribute bits, as the template stores them.
inline constexpr int dbFixedField = 0x1;
inline constexpr int dbVariableField = 0x2;
inline constexpr int dbAutoIncrField = 0x10;

// A field definition as created and as read back.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;        // characters for Text (1..255); the engine's fixed size otherwise
    int attributes = 0;  // dbAutoIncrField for an auto number (a Long)
    bool allowZeroLength = false;
    bool required = false;
    QVariant defaultValue;  // null when none

    bool isAutoNumber() const { return (attributes & dbAutoIncrField) != 0; }
    bool operator==(const FieldDef&) const = default;
};

// A field being built for a new table or for appending to a table. Each setter checks the property
// against the type and throws PropertyRefused when refused; the field stays usable either way.
class Field {
public:
    // InvalidName for a name the engine cannot take. A Text of size 0 gets 50, as under Jet; a size
    // outside 1..255 is PropertyRefused. Other types ignore the size and get their fixed one.
    Field(QString name, FieldType type, int size = 0);
    const FieldDef& def() const { return m_def; }
    void setAllowZeroLength(bool allow);
    void setRequired(bool required);
    void setAttributes(int attributes);
    void setDefaultValue(const QVariant& value);

private:
    FieldDef m_def;
};

class TableDef {
public:
    explicit TableDef(QString name) : m_name(std::move(name)) { }
    const QString& name() const { return m_name; }
    void appendField(const Field& field);  // AlreadyExists for a second field of one name
    const std::vector<FieldDef>& fields() const { return m_fields; }

private:
    QString m_name;
    std::vector<FieldDef> m_fields;
};

// A table as stored: its name and its fields in their order.
struct TableInfo {
    QString name;
    std::vector<FieldDef> fields;
};

class Database;

// How long a connection waits for another connection's lock before failing with Locked, for every
// connection opened without a timeout of its own (Database::open, Database::create, data
// controls): 5 s unless set otherwise, for the whole process.
void setDefaultBusyTimeout(int milliseconds);
int defaultBusyTimeout();

// The write transactions this process has begun on any database file: a step that must not write
// leaves the count as it was. A write inside the caller's transaction is part of that one.
quint64 writeTransactionCount();

// What changed in a recordset, for bound grids. The position is the row's, or -1.
enum class Change { Reset, RowChanged, RowRemoved, RowAppended, CurrentMoved };
using Listener = std::function<void(Change, int position)>;

// A dynaset over the rows a query selected. It keeps the rows' keys, in the query's order, and
// reads a row's values when asked; no statement stays open between calls.
class Recordset {
public:
    enum class EditMode { None, Edit, AddNew };

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int recordCount() const;
    bool bof() const;
    bool eof() const;
    // 0-based position of the current row, or -1 at BOF/EOF or on a deleted row.
    int absolutePosition() const;
    void setAbsolutePosition(int position);  // NoCurrentRow when out of range
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int index) const;
    FieldDef fieldDef(int index) const;
    int fieldIndex(const QString& name) const;  // without regard to case; -1 when none
    // The current row's value (or the pending one during AddNew/Edit). Null is an invalid QVariant.
    // Dates come back as QDateTime (local time), Booleans as bool, Byte/Integer/Long as int,
    // Single as float, Double and Currency as double, texts as QString. A row another connection
    // deleted reads as Null; others' changes show at the next Edit of the row or requery.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    // The value of any row of the set, by position, for grids.
    QVariant valueAt(int position, const QString& field) const;

    // AddNew and Edit drop an edit already pending, and so does any move.
    void addNew();  // an auto number is assigned now and readable through value()
    void edit();    // reads the row as the file holds it now
    void setValue(const QString& field, const QVariant& value);  // converts now; refusals throw
    // Atomic: a refused write changes nothing and leaves the edit pending. An Edit's Update writes
    // the fields set, and fails with WriteConflict when the row changed since Edit.
    void update();
    void cancelUpdate();
    EditMode editMode() const;
    void deleteCurrent();  // the row leaves the set at once; no current row until a move
    void requery();        // re-runs the query; the first row is current

    // Criteria such as "NumAscult=12 AND Icono=3" (equalities with integer literals, joined by
    // AND), evaluated on the rows of the open set.
    void findFirst(const QString& criteria);
    bool noMatch() const;

    // One listener, told after every change of rows or of the current row. A data control's
    // recordset has the control's; set listeners on the control.
    void setListener(Listener listener);

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// One connection to a database file. A database and its recordsets belong to the thread that
// opened it; recordsets keep the connection alive after the Database is gone.
class Database {
public:
    // Opens an existing database. A protected database is encrypted and opens only with its password
    // (WrongPassword). A plain one, such as a template, opens without a password; offered with one it
    // is NotADatabase, since a protected database is never plain without its password check. A
    // protected file of the earlier plain format (with its check) is encrypted in place by its first
    // open with the password. Throws Error (FileNotFound, NotADatabase, WrongPassword, Locked, Io).
    static std::shared_ptr<Database> open(const QString& path, const QString& password = {});
    // The same, waiting at most busyTimeoutMs (instead of the default) for a file that another
    // connection holds locked.
    static std::shared_ptr<Database> open(const QString& path, const QString& password, int busyTimeoutMs);
    // Creates a new, empty database file, encrypted under the password when one is given and plain
    // without; AlreadyExists when the file is there.
    static void create(const QString& path, const QString& password = {});

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    // How long a statement waits for another connection's lock before failing with Locked
    // (the default busy timeout, or the one given to open).
    void setBusyTimeout(int milliseconds);

    // The tables in the engine's order (creation order), names as stored; internal tables left out.
    QStringList tableNames() const;
    std::vector<FieldDef> fields(const QString& table) const;  // NoSuchTable
    // Every table with its fields, as tableNames() and fields() give them, read at once.
    std::vector<TableInfo> catalogue() const;

    // Each of these checks before it writes: a refusal (AlreadyExists, NoSuchTable, NoSuchField,
    // PropertyRefused) and a property already as asked begin no write, so they never wait for a lock.
    void appendTable(const TableDef& table);  // whole or nothing; AlreadyExists
    // Several tables in one write, each whole or not at all: for each, nothing when it was made or
    // the refusal of it (InvalidName, InvalidState, AlreadyExists, a refused definition). A
    // failure of the file (Locked, Io) throws and makes none. Cheaper than one appendTable each.
    std::vector<std::optional<Error>> appendTables(const std::vector<TableDef>& tables);
    void appendField(const QString& table, const Field& field);  // NoSuchTable, AlreadyExists
    void setAllowZeroLength(const QString& table, const QString& field, bool allow);
    void refresh();

    // "SELECT * FROM T [WHERE C = n] [ORDER BY C [ASC|DESC]]" in any keyword case and spacing,
    // or a bare table name. Anything else is UnsupportedSql.
    std::unique_ptr<Recordset> openRecordset(const QString& source);

    // Groups several updates into one transaction (nesting is not supported). A rollback puts every
    // recordset of this database back as it was at beginTrans (told Reset) and cancels pending
    // edits; auto numbers taken inside it may be given again, since no row kept them.
    void beginTrans();
    void commitTrans();
    void rollback();

    struct Impl;
    Impl& impl() const { return *d; }

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// One transaction on a database, begun when made and rolled back when it goes out of scope unless
// commit() ran: code that writes several rows is a block with one commit() at its end. A commit
// that fails leaves the transaction to the rollback.
class Transaction {
public:
    explicit Transaction(Database& database) : m_database(database) { m_database.beginTrans(); }
    ~Transaction()
    {
        if (m_done)
            return;
        try {
            m_database.rollback();
        } catch (...) {
            // The engine gave the transaction up itself; nothing is left to undo.
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        if (m_done)
            throw Error(ErrorKind::InvalidState, QStringLiteral("La transacción ya terminó"));
        m_database.commitTrans();
        m_done = true;
    }

private:
    Database& m_database;
    bool m_done = false;
};

// An add or an edit of one row of a recordset, begun when made and cancelled when it goes out of
// scope unless update() stored it: code that writes a row is a block with one update() at its end.
// A refused update leaves the edit pending, so the guard cancels it too.
class PendingEdit {
public:
    enum Kind { AddNew, Edit };
    PendingEdit(Recordset& recordset, Kind kind) : m_recordset(recordset)
    {
        if (kind == AddNew)
            m_recordset.addNew();
        else
            m_recordset.edit();
    }
    ~PendingEdit()
    {
        if (m_done || m_recordset.editMode() == Recordset::EditMode::None)
            return;
        try {
            m_recordset.cancelUpdate();
        } catch (...) {
            // Nothing is left pending.
        }
    }
    PendingEdit(const PendingEdit&) = delete;
    PendingEdit& operator=(const PendingEdit&) = delete;

    void update()
    {
        m_recordset.update();
        m_done = true;
    }

private:
    Recordset& m_recordset;
    bool m_done = false;
};

// An invisible data source: a database name, a record source and a password, opened by refresh().
class DataControl {
public:
    DataControl() = default;
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    void setDatabaseName(const QString& path) { m_databaseName = path; }
    const QString& databaseName() const { return m_databaseName; }
    void setRecordSource(const QString& source) { m_recordSource = source; }
    const QString& recordSource() const { return m_recordSource; }
    // The connect string's text ("Access 2000;"); the password is given apart, as its own argument.
    void setConnect(const QString& connect) { m_connect = connect; }
    const QString& connect() const { return m_connect; }
    void setPassword(const QString& password) { m_password = password; }
    // Uses an open database instead of opening one of its own, so that several controls share one
    // connection and one transaction (beginTrans on it covers all of them). Sets the database name.
    void setDatabase(std::shared_ptr<Database> database);

    // Opens the database if needed and (re)opens the record source; the first row is current.
    // Throws Error; on failure the data control keeps no recordset.
    void refresh();
    bool isOpen() const { return m_recordset != nullptr; }
    // InvalidState when not open. The reference is valid until the next refresh.
    Recordset& recordset();
    Database* database() const { return m_database.get(); }
    // Passed on to every recordset the control opens; told Reset at each refresh.
    void setListener(Listener listener);
    // Further listeners (a grid's model besides the window); the number removes one again.
    int addListener(Listener listener);
    void removeListener(int id);

private:
    void notify(Change change, int position);

    Listener m_listener;
    QString m_databaseName;
    QString m_recordSource;
    QString m_connect;
    QString m_password;
    std::shared_ptr<Database> m_database;
    QString m_openedPath;
    std::unique_ptr<Recordset> m_recordset;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};

// Overwrites a password its holder no longer needs and empties it: the keys derived from it serve
// the connections opened later.
void forgetPassword(QString& password);

}  // namespace jet
