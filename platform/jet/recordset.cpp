/*
 * Implements the dynaset Recordset over one table of a SQLite connection. openRecordset parses the
 * source, reads the table's fields and builds three statements; load then runs the keyset query,
 * filling the ordered row keys and a first cache of values. Reads go through row(), which re-reads
 * missing rows in blocks of up to 64 keys and drops cached values whenever the connection's
 * generation shows a write since they were read. AddNew and Edit gather pending values that
 * insertPending or updateEdited write inside a WriteTransaction, where a row version column
 * detects others' changes. As a TransactionObserver, Impl snapshots its keys and place when a
 * transaction begins and restores them on rollback.
 */
#include "catalog.h"
#include "engine.h"
#include "sql.h"
#include "values.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace jet {

using detail::Connection;
using detail::WriteTransaction;

namespace {

// Rows are re-read in blocks of this many keys, with one statement.
constexpr int kBlock = 64;

[[noreturn]] void noCurrentRow()
{
    throw Error(ErrorKind::NoCurrentRow, QStringLiteral("No hay un registro activo"));
}

// Booleans compare as -1 for true and 0 for false, so "Flag=-1" finds true rows. A text matches
// when its trimmed text parses as that integer, so " 12 " matches 12. Null and every Date never
// match.
bool matches(const QVariant& value, FieldType type, qint64 literal)
{
    if (!value.isValid())
        return false;
    switch (type) {
    case FieldType::Boolean: return (value.toBool() ? -1 : 0) == literal;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return value.toLongLong() == literal;
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return value.toDouble() == static_cast<double>(literal);
    case FieldType::Text:
    case FieldType::Memo: {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok && n == literal;
    }
    case FieldType::Date: return false;
    }
    return false;
}

}  // namespace

// The values of a set's rows, a fixed number of fields per row, in the set's order. A row that is
// not loaded is read again from the file when asked for. Rows live in chunks, so that a growing set
// never moves the values it holds.
class RowCache {
public:
    void reset(size_t width)
    {
        // A width of 0 is kept at 1, so each row still has a slot of its own for a table without
        // fields.
        m_width = std::max<size_t>(width, 1);
        m_chunks.clear();
        m_loaded.clear();
    }
    int size() const { return static_cast<int>(m_loaded.size()); }
    // Appends a loaded row: value(i, make) calls make with the constructor arguments of value i,
    // which is built in place.
    template <typename Value> void append(Value&& value)
    {
        // A new chunk starts every 256 rows and is reserved in full, so emplace_back never
        // reallocates and pointers from row() stay valid as the set grows.
        if (m_loaded.size() % kChunkRows == 0) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kChunkRows * m_width);
        }
        std::vector<QVariant>& chunk = m_chunks.back();
        const auto make = [&chunk](auto&&... arguments) {
            chunk.emplace_back(std::forward<decltype(arguments)>(arguments)...);
        };
        for (size_t i = 0; i < m_width; ++i)
            value(i, make);
        m_loaded.push_back(1);
    }
    QVariant* row(int position)
    {
        const auto p = static_cast<size_t>(position);
        // No bounds check: position must be below size(). With width 4, row 300 is in chunk 1 at
        // offset (300 - 256) * 4 = 176.
        return m_chunks[p / kChunkRows].data() + (p % kChunkRows) * m_width;
    }
    bool loaded(int position) const { return m_loaded[static_cast<size_t>(position)] != 0; }
    void setLoaded(int position, bool loaded) { m_loaded[static_cast<size_t>(position)] = loaded ? 1 : 0; }
    void unloadAll() { std::fill(m_loaded.begin(), m_loaded.end(), 0); }
    void erase(int position)
    {
        // Shifts every later row down by one, across chunk borders, then trims the last slot,
        // which now holds moved-from values, off the last chunk.
        const int last = size() - 1;
        for (int p = position; p < last; ++p) {
            std::move(row(p + 1), row(p + 1) + m_width, row(p));
            m_loaded[static_cast<size_t>(p)] = m_loaded[static_cast<size_t>(p) + 1];
        }
        std::vector<QVariant>& chunk = m_chunks.back();
        chunk.resize(chunk.size() - m_width);
        m_loaded.pop_back();
        if (chunk.empty())
            m_chunks.pop_back();
    }
    // Gives rows Null slots, all marked unloaded, so each is read from the file when first asked
    // for.
    void resizeUnloaded(int rows)
    {
        reset(m_width);
        for (int i = 0; i < rows; ++i)
            append([](size_t, const auto& make) { make(); });
        unloadAll();
    }

private:
    static constexpr size_t kChunkRows = 256;
    size_t m_width = 1;
    std::vector<std::vector<QVariant>> m_chunks;
    std::vector<char> m_loaded;
};

// keys holds the set in the query's order. place and index give the current row; after a delete,
// index is the position the deleted row had, which now holds the row that followed it.
struct Recordset::Impl final : detail::TransactionObserver {
    enum class Place { Bof, Eof, Row, Deleted };
    struct Snapshot {
        std::vector<qint64> keys;
        Place place;
        int index;
    };

    std::shared_ptr<Connection> connection;
    QString table;
    std::vector<FieldDef> fields;
    std::optional<int> whereField;
    qint64 whereValue = 0;
    std::optional<int> orderField;
    bool descending = false;

    std::string keysetSql;
    std::string rowSql;
    std::string blockSql;

    std::vector<qint64> keys;
    RowCache rows;
    // The connection's generation when rows was last known to match the file; see sync.
    quint64 cacheGeneration = 0;

    Place place = Place::Eof;
    int index = 0;

    EditMode mode = EditMode::None;
    std::vector<QVariant> pending;
    std::vector<bool> dirty;
    // The key and version of the row Edit read; updateEdited's WHERE asks for both, so a row
    // changed meanwhile updates nothing.
    qint64 editKey = 0;
    qint64 editVersion = 0;

    bool noMatch = false;
    Listener listener;
    // Taken when a transaction begins on the connection, used and cleared when it ends.
    std::optional<Snapshot> snapshot;

    // Registering with the connection is what makes transactionBegun and transactionEnded be
    // called; the destructor unregisters.
    explicit Impl(std::shared_ptr<Connection> c) : connection(std::move(c)) { connection->attach(this); }
    ~Impl() { connection->detach(this); }

    Connection& conn() const { return *connection; }
    int count() const { return static_cast<int>(keys.size()); }

    void notify(Change change, int position)
    {
        if (!listener)
            return;
        try {
            listener(change, position);
        } catch (...) {
            // The change is done; a listener's failure must not report it as failed.
        }
    }

    int fieldIndex(const QString& name) const
    {
        // Windows read fields by name over and over: the exact name first, cheaply rejected.
        const qsizetype n = name.size();
        const FieldDef* const begin = fields.data();
        const FieldDef* const end = begin + fields.size();
        if (n > 0) {
            const QChar first = name.front();
            for (const FieldDef* f = begin; f != end; ++f)
                if (f->name.size() == n && f->name.front() == first
                    && std::memcmp(f->name.constData(), name.constData(), static_cast<size_t>(n) * sizeof(QChar)) == 0)
                    return static_cast<int>(f - begin);
        }
        // Then without regard to case, through sameName.
        for (const FieldDef* f = begin; f != end; ++f)
            if (detail::sameName(f->name, name))
                return static_cast<int>(f - begin);
        return -1;
    }

    int requireField(const QString& name) const
    {
        const int i = fieldIndex(name);
        if (i < 0)
            throw Error(ErrorKind::NoSuchField,
                        QStringLiteral("No se encontró el campo %1 en la tabla %2").arg(name, table));
        return i;
    }

    int requireField(int i) const
    {
        if (i < 0 || i >= static_cast<int>(fields.size()))
            throw Error(ErrorKind::NoSuchField,
                        QStringLiteral("No existe el campo número %1 en la tabla %2").arg(i).arg(table));
        return i;
    }

    void buildSql()
    {
        const std::string key = std::string("\"") + detail::kRowKey + "\"";
        std::string columnList = key;  // the key, then every field
        for (const FieldDef& f : fields)
            columnList += ", " + detail::quoted(f.name);
        const std::string from = " FROM " + detail::quoted(table);
        keysetSql = "SELECT " + columnList + from;
        if (whereField)
            keysetSql += " WHERE " + detail::quoted(fields[*whereField].name) + " = ?";
        // There is always an ORDER BY: the chosen field, with texts compared without regard to
        // case, then the row key; with no field, the key alone. ORDER BY Nombre DESC thus sorts by
        // Nombre descending, then by the key ascending.
        keysetSql += " ORDER BY ";
        if (orderField) {
            const FieldDef& f = fields[*orderField];
            keysetSql += detail::quoted(f.name);
            if (f.type == FieldType::Text || f.type == FieldType::Memo)
                keysetSql += " COLLATE NOCASE";
            keysetSql += descending ? " DESC, " : " ASC, ";
        }
        // Equal sort keys, and no ORDER BY at all, keep the order in which rows were added.
        keysetSql += key;
        // The version column comes after the fields, at column fields.size() + 1, which is where
        // readFresh reads it.
        rowSql = "SELECT " + columnList + ", \"" + detail::kRowVersion + "\"" + from + " WHERE " + key + " = ?";
        // Always kBlock placeholders; row() binds only as many keys as it wants, and in SQLite an
        // unbound parameter is NULL, which matches no key.
        blockSql = "SELECT " + columnList + from + " WHERE " + key + " IN (?";
        for (int i = 1; i < kBlock; ++i)
            blockSql += ",?";
        blockSql += ")";
    }

    // Column i + 1 of the statement's row: the value of field i, a date packed until it is read.
    template <typename Make> void readValue(const detail::RawStatement& st, size_t i, Make&& make) const
    {
        // Column 0 is the row key, so field i is column i + 1.
        detail::readStoredLazily(st.get(), static_cast<int>(i) + 1, fields[i].type, make);
    }
    void readValues(const detail::RawStatement& st, QVariant* values) const
    {
        for (size_t i = 0; i < fields.size(); ++i)
            readValue(st, i, [&](auto&&... arguments) {
                values[i] = QVariant(std::forward<decltype(arguments)>(arguments)...);
            });
    }
    // Field i of the row at position, as a window reads it: a packed date as its date.
    QVariant rowValue(int position, int i)
    {
        const QVariant& v = row(position)[i];
        if (detail::isPackedDate(v, fields[static_cast<size_t>(i)].type))
            return detail::expandPackedDate(v);
        return v;
    }

    // Runs the query: the keys in its order, with the rows' values as a first cache.
    void load()
    {
        detail::checkTimeZone();
        // Keys and rows are built aside and moved in only after the query has run to its end, so a
        // query that throws leaves the set as it was.
        std::vector<qint64> newKeys;
        RowCache newRows;
        newRows.reset(fields.size());
        detail::RawStatement st(conn(), keysetSql);
        if (whereField)
            st.bind(1, whereValue);
        while (st.step()) {
            newKeys.push_back(sqlite3_column_int64(st.get(), 0));
            newRows.append([&](size_t i, const auto& make) { readValue(st, i, make); });
        }
        keys = std::move(newKeys);
        rows = std::move(newRows);
        cacheGeneration = conn().generation();
        // The first row becomes current; an empty set is at EOF.
        place = keys.empty() ? Place::Eof : Place::Row;
        index = 0;
    }

    // Drops cached rows when anything was written through this connection since they were read.
    void sync()
    {
        if (cacheGeneration == conn().generation())
            return;
        // Only marks rows unloaded; their slots stay, and row() fills them again on demand.
        rows.unloadAll();
        cacheGeneration = conn().generation();
    }

    // The values of the row at position, fields.size() of them, dates maybe packed; valid until the
    // set changes.
    QVariant* row(int position)
    {
        sync();
        if (rows.loaded(position))
            return rows.row(position);
        std::vector<int> wanted;
        // Up to kBlock unloaded positions from position onward, loaded ones skipped. At position
        // 10 of 100 rows, with rows 12 and 15 loaded, it asks for 10, 11, 13, 14, 16 and so on
        // until it has 64 keys.
        for (int p = position; p < count() && static_cast<int>(wanted.size()) < kBlock; ++p)
            if (!rows.loaded(p))
                wanted.push_back(p);
        {
            detail::RawStatement st(conn(), blockSql);
            for (size_t i = 0; i < wanted.size(); ++i)
                st.bind(static_cast<int>(i) + 1, keys[wanted[i]]);
            // Results come back in no set order, so each one is matched to its position by key.
            while (st.step()) {
                const qint64 key = sqlite3_column_int64(st.get(), 0);
                for (int p : wanted)
                    if (keys[p] == key) {
                        readValues(st, rows.row(p));
                        rows.setLoaded(p, true);
                    }
            }
        }
        // A row that another connection deleted reads as Null in every field.
        for (int p : wanted) {
            if (rows.loaded(p))
                continue;
            std::fill(rows.row(p), rows.row(p) + fields.size(), QVariant());
            rows.setLoaded(p, true);
        }
        return rows.row(position);
    }

    // The row as the file holds it now, with its version.
    std::optional<std::pair<std::vector<QVariant>, qint64>> readFresh(qint64 key)
    {
        // nullopt when no row with that key exists any more.
        detail::RawStatement st(conn(), rowSql);
        st.bind(1, key);
        if (!st.step())
            return std::nullopt;
        std::vector<QVariant> values(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            values[i] = detail::readStored(st.get(), static_cast<int>(i) + 1, fields[i].type);
        return std::pair(std::move(values),
                         qint64(sqlite3_column_int64(st.get(), static_cast<int>(fields.size()) + 1)));
    }

    void cancelPending()
    {
        mode = EditMode::None;
        pending.clear();
        dirty.clear();
    }

    // Every move drops a pending edit, then tells the listener the new position, or -1 for BOF,
    // EOF or a deleted row.
    void moveTo(Place p, int i)
    {
        cancelPending();
        place = p;
        index = i;
        notify(Change::CurrentMoved, p == Place::Row ? i : -1);
    }

    void requireCurrent() const
    {
        if (place != Place::Row)
            noCurrentRow();
    }

    void insertPending()
    {
        // Required fields are checked before anything is written, so a Required refusal leaves the
        // file untouched and the edit pending.
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].required && !pending[i].isValid()) {
                Error e(ErrorKind::Required, QStringLiteral("El campo %1 requiere un valor").arg(fields[i].name));
                e.setField(fields[i].name, fields[i].type, fields[i].size);
                throw e;
            }
        std::string sql = "INSERT INTO " + detail::quoted(table) + " (";
        std::string values;
        // Every field is inserted: the auto numbers AddNew took, defaults, set values, and Null
        // for the rest.
        for (size_t i = 0; i < fields.size(); ++i) {
            sql += (i ? ", " : "") + detail::quoted(fields[i].name);
            values += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + values + ")";
        // Syncing before the write lets the generation taken after it count as seen: this insert
        // then keeps the cache, while earlier writes still drop it.
        sync();
        qint64 key = 0;
        conn().guard([&] {
            WriteTransaction t(conn());
            auto st = conn().statement(sql);
            for (size_t i = 0; i < fields.size(); ++i)
                detail::bindStored(*st, static_cast<int>(i) + 1, pending[i]);
            st->exec();
            // The rowid SQLite gave the row is its key in the set.
            key = sqlite3_last_insert_rowid(conn().handle());
            t.commit();
        });
        // The new row goes at the end of the set, whatever the query's ORDER BY or WHERE; its
        // cache slot takes the pending values by move.
        keys.push_back(key);
        rows.append([&](size_t i, const auto& make) { make(std::move(pending[i])); });
        cacheGeneration = conn().generation();
        cancelPending();
        // The current row stays the one that was current before AddNew.
        notify(Change::RowAppended, count() - 1);
    }

    void updateEdited()
    {
        std::string sql;
        std::vector<size_t> changed;
        // Only fields that setValue marked dirty are written; with none, nothing is written and no
        // RowChanged is told.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!dirty[i])
                continue;
            sql += (changed.empty() ? "" : ", ") + detail::quoted(fields[i].name) + " = ?";
            changed.push_back(i);
        }
        // The edited row may have left the set in the meantime, so its position is looked up and
        // may be -1.
        const auto at = std::find(keys.begin(), keys.end(), editKey);
        const int position = at == keys.end() ? -1 : static_cast<int>(at - keys.begin());
        if (!changed.empty()) {
            const std::string version = std::string("\"") + detail::kRowVersion + "\"";
            // The version is raised in the same statement, and the WHERE asks for the one Edit
            // read. If Edit read version 3 and another connection's update made it 4, this
            // statement matches no row.
            sql = "UPDATE " + detail::quoted(table) + " SET " + sql + ", " + version + " = " + version + " + 1 WHERE \""
                + detail::kRowKey + "\" = ? AND " + version + " = ?";
            sync();
            conn().guard([&] {
                WriteTransaction t(conn());
                auto st = conn().statement(sql);
                int n = 1;
                for (size_t i : changed)
                    detail::bindStored(*st, n++, pending[i]);
                st->bind(n++, static_cast<int64_t>(editKey));
                st->bind(n, static_cast<int64_t>(editVersion));
                // No row updated: readFresh tells a deleted row (NoCurrentRow) from a changed one
                // (WriteConflict). The throw leaves t uncommitted and the edit pending.
                if (st->exec() == 0) {
                    if (!readFresh(editKey))
                        throw Error(ErrorKind::NoCurrentRow,
                                    QStringLiteral("El registro ya no existe: otro usuario lo eliminó"));
                    throw Error(ErrorKind::WriteConflict,
                                QStringLiteral("Otro usuario modificó el registro mientras se editaba; "
                                               "vuelva a leerlo y repita el cambio"));
                }
                t.commit();
            });
            cacheGeneration = conn().generation();
            if (position >= 0)
                rows.setLoaded(position, false);  // re-read with what others may have changed meanwhile
        }
        cancelPending();
        if (position >= 0 && !changed.empty())
            notify(Change::RowChanged, position);
    }

    // Only keys and place are kept; after a rollback the values are read again from the file.
    void transactionBegun() override { snapshot = Snapshot{keys, place, index}; }

    void transactionEnded(bool committed) noexcept override
    {
        if (committed) {
            snapshot.reset();
            return;
        }
        // Rolled back: the set goes back to what it held when the transaction began.
        cancelPending();
        try {
            if (snapshot) {
                keys = std::move(snapshot->keys);
                // Every row is marked unloaded, so values come back as the file holds them after
                // the rollback.
                rows.resizeUnloaded(count());
                place = snapshot->place;
                index = snapshot->index;
                if (place == Place::Row && index >= count())
                    place = Place::Eof;
            } else {
                // Without a snapshot, the set is loaded again from its query.
                load();
            }
        } catch (...) {
            // The function is noexcept, so a failed reload leaves an empty set at EOF instead of
            // throwing.
            keys.clear();
            rows.reset(fields.size());
            place = Place::Eof;
        }
        snapshot.reset();
        notify(Change::Reset, -1);
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
}

Recordset::~Recordset() = default;

int Recordset::recordCount() const
{
    return d->count();
}

bool Recordset::bof() const
{
    // An empty set is at both BOF and EOF, except just after its last row was deleted, while place
    // is Deleted.
    return d->place == Impl::Place::Bof || (d->keys.empty() && d->place != Impl::Place::Deleted);
}

bool Recordset::eof() const
{
    return d->place == Impl::Place::Eof || (d->keys.empty() && d->place != Impl::Place::Deleted);
}

int Recordset::absolutePosition() const
{
    return d->place == Impl::Place::Row ? d->index : -1;
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 0 || position >= d->count())
        noCurrentRow();
    d->moveTo(Impl::Place::Row, position);
}

void Recordset::moveFirst()
{
    if (d->keys.empty())
        d->moveTo(Impl::Place::Eof, 0);
    else
        d->moveTo(Impl::Place::Row, 0);
}

void Recordset::moveLast()
{
    if (d->keys.empty())
        d->moveTo(Impl::Place::Eof, 0);
    else
        d->moveTo(Impl::Place::Row, d->count() - 1);
}

void Recordset::moveNext()
{
    const int n = d->count();
    int next = 0;
    switch (d->place) {
    // Moving next from EOF throws and leaves place as it was.
    case Impl::Place::Eof: noCurrentRow();
    case Impl::Place::Bof: next = 0; break;
    case Impl::Place::Row: next = d->index + 1; break;
    case Impl::Place::Deleted: next = d->index; break;  // the row that followed the deleted one
    }
    // Past the last row is EOF: with 3 rows at index 2, next is 3, so EOF.
    if (next < n)
        d->moveTo(Impl::Place::Row, next);
    else
        d->moveTo(Impl::Place::Eof, 0);
}

void Recordset::movePrevious()
{
    const int n = d->count();
    int previous = 0;
    switch (d->place) {
    case Impl::Place::Bof: noCurrentRow();
    // From EOF, the last row; from a row or a deleted row at index 2, position 1. Anything below
    // 0, or an empty set, lands on BOF.
    case Impl::Place::Eof: previous = n - 1; break;
    case Impl::Place::Row:
    case Impl::Place::Deleted: previous = d->index - 1; break;
    }
    if (previous >= 0 && previous < n)
        d->moveTo(Impl::Place::Row, previous);
    else
        d->moveTo(Impl::Place::Bof, 0);
}

int Recordset::fieldCount() const
{
    return static_cast<int>(d->fields.size());
}

QString Recordset::fieldName(int index) const
{
    return d->fields[d->requireField(index)].name;
}

FieldDef Recordset::fieldDef(int index) const
{
    return d->fields[d->requireField(index)];
}

int Recordset::fieldIndex(const QString& name) const
{
    return d->fieldIndex(name);
}

QVariant Recordset::value(const QString& field) const
{
    const int i = d->requireField(field);
    // A pending AddNew or Edit is read even with no current row, since AddNew may begin at EOF.
    if (d->mode != EditMode::None)
        return d->pending[i];
    d->requireCurrent();
    return d->rowValue(d->index, i);
}

QVariant Recordset::value(int index) const
{
    const int i = d->requireField(index);
    if (d->mode != EditMode::None)
        return d->pending[i];
    d->requireCurrent();
    return d->rowValue(d->index, i);
}

QVariant Recordset::valueAt(int position, const QString& field) const
{
    const int i = d->requireField(field);
    if (position < 0 || position >= d->count())
        noCurrentRow();
    // Reads the stored row, never a pending edit, and may read a block of rows from the file.
    return d->rowValue(position, i);
}

void Recordset::addNew()
{
    d->cancelPending();
    std::vector<QVariant> values(d->fields.size());
    bool numbered = false;
    for (size_t i = 0; i < d->fields.size(); ++i) {
        const FieldDef& f = d->fields[i];
        if (f.isAutoNumber()) {
            numbered = true;
        } else if (f.defaultValue.isValid()) {
            try {
                // A default that does not convert to the field's type is left Null rather than
                // refusing AddNew.
                values[i] = detail::convertForField(f, f.defaultValue);
            } catch (const Error&) {
            }
        }
    }
    if (numbered) {
        // Numbers come from a counter kept in the file, so none is given twice.
        Connection& c = d->conn();
        // The numbers are taken and committed here, before any Update, so value() can show them
        // during the AddNew.
        WriteTransaction t(c, false);
        for (size_t i = 0; i < d->fields.size(); ++i)
            if (d->fields[i].isAutoNumber())
                values[i] = static_cast<int>(detail::takeAutoNumber(c, d->table, d->fields[i].name));
        t.commit();
    }
    d->pending = std::move(values);
    d->dirty.assign(d->fields.size(), false);
    d->mode = EditMode::AddNew;
}

void Recordset::edit()
{
    d->requireCurrent();
    d->cancelPending();
    const qint64 key = d->keys[d->index];
    auto fresh = d->readFresh(key);
    if (!fresh)
        throw Error(ErrorKind::NoCurrentRow, QStringLiteral("El registro ya no existe: otro usuario lo eliminó"));
    // The sync comes before the fresh values go into the cache; after it, a changed generation
    // could mark the row unloaded again.
    d->sync();
    // What the row holds now shows in the grid too.
    std::copy(fresh->first.begin(), fresh->first.end(), d->rows.row(d->index));
    d->rows.setLoaded(d->index, true);
    d->pending = std::move(fresh->first);
    d->editVersion = fresh->second;
    d->dirty.assign(d->fields.size(), false);
    d->editKey = key;
    d->mode = EditMode::Edit;
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    const int i = d->requireField(field);
    if (d->mode == EditMode::None)
        throw Error(ErrorKind::InvalidState,
                    QStringLiteral("No se puede asignar %1 sin AddNew o Edit").arg(d->fields[i].name));
    const FieldDef& f = d->fields[i];
    if (f.isAutoNumber())
        throw Error(ErrorKind::InvalidState, QStringLiteral("El campo %1 no se puede modificar").arg(f.name));
    try {
        d->pending[i] = detail::convertForField(f, value);
    } catch (Error& e) {
        e.setField(f.name, f.type, f.size);  // so that the window can say which field refused it
        throw;
    }
    // Marked dirty only after the conversion succeeded, so a refused value is not written by
    // Update.
    d->dirty[i] = true;
}

void Recordset::update()
{
    switch (d->mode) {
    case EditMode::None: throw Error(ErrorKind::InvalidState, QStringLiteral("Update sin AddNew o Edit"));
    case EditMode::AddNew: d->insertPending(); break;
    case EditMode::Edit: d->updateEdited(); break;
    }
}

void Recordset::cancelUpdate()
{
    d->cancelPending();
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

void Recordset::deleteCurrent()
{
    d->requireCurrent();
    d->cancelPending();
    // Syncing first lets this delete's own generation change count as seen after it, keeping the
    // other cached rows.
    d->sync();
    const qint64 key = d->keys[d->index];
    Connection& c = d->conn();
    c.guard([&] {
        WriteTransaction t(c);
        auto st = c.statement("DELETE FROM " + detail::quoted(d->table) + " WHERE \"" + detail::kRowKey + "\" = ?");
        st->bind(1, static_cast<int64_t>(key));
        if (st->exec() == 0)  // as Edit: a row another user deleted cannot be deleted again
            throw Error(ErrorKind::NoCurrentRow, QStringLiteral("El registro ya no existe: otro usuario lo eliminó"));
        t.commit();
    });
    d->cacheGeneration = c.generation();
    // The key and the cached row leave the set. index now names the row that followed, which
    // moveNext goes to and movePrevious goes before.
    d->keys.erase(d->keys.begin() + d->index);
    d->rows.erase(d->index);
    d->place = Impl::Place::Deleted;
    d->notify(Change::RowRemoved, d->index);
}

void Recordset::requery()
{
    d->cancelPending();
    Impl& r = *d;
    // The fields are read again (the table may have gained some); the query keeps its columns.
    const auto oldFields = r.fields;
    const auto oldWhere = r.whereField;
    const auto oldOrder = r.orderField;
    try {
        // The WHERE and ORDER BY fields are kept by name and looked up again in the new fields; a
        // field gone from the table throws NoSuchField, and the old definitions and SQL come back.
        const QString where = oldWhere ? oldFields[*oldWhere].name : QString();
        const QString order = oldOrder ? oldFields[*oldOrder].name : QString();
        r.fields = detail::readFields(r.conn(), r.table);
        r.whereField.reset();
        r.orderField.reset();
        if (oldWhere)
            r.whereField = r.requireField(where);
        if (oldOrder)
            r.orderField = r.requireField(order);
        r.buildSql();
        r.load();
    } catch (...) {
        r.fields = oldFields;
        r.whereField = oldWhere;
        r.orderField = oldOrder;
        r.buildSql();
        throw;
    }
    r.noMatch = false;
    r.notify(Change::Reset, -1);
}

void Recordset::findFirst(const QString& criteria)
{
    std::vector<std::pair<int, qint64>> wanted;
    for (const detail::Criterion& c : detail::parseCriteria(criteria))
        wanted.emplace_back(d->requireField(c.field), c.value);
    // The scan starts at the first row, not the current one, and reads through the cache in
    // blocks; a match drops any pending edit through moveTo.
    for (int p = 0; p < d->count(); ++p) {
        const QVariant* values = d->row(p);
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const auto& w) {
            return matches(values[w.first], d->fields[w.first].type, w.second);
        });
        if (all) {
            d->noMatch = false;
            d->moveTo(Impl::Place::Row, p);
            return;
        }
    }
    d->noMatch = true;  // the current row stays where it was
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

void Recordset::setListener(Listener listener)
{
    d->listener = std::move(listener);
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& source)
{
    Connection& c = *d->connection;
    const detail::RecordSource query = detail::parseRecordSource(source);
    const auto table = detail::findTable(c, query.table);
    if (!table) {
        // A bare source with white space in it is refused as UnsupportedSql; any other unknown
        // name is NoSuchTable.
        if (query.bare && std::any_of(query.table.begin(), query.table.end(), [](QChar ch) { return ch.isSpace(); }))
            throw Error(ErrorKind::UnsupportedSql, QStringLiteral("Consulta no admitida: %1").arg(source));
        throw Error(ErrorKind::NoSuchTable, QStringLiteral("No se encontró la tabla %1").arg(query.table));
    }
    auto impl = std::make_unique<Recordset::Impl>(d->connection);
    // The table's name as findTable returned it, which the SQL uses from here on.
    impl->table = *table;
    impl->fields = detail::readFields(c, *table);
    if (query.whereField)
        impl->whereField = impl->requireField(*query.whereField);
    impl->whereValue = query.whereValue;
    if (query.orderField)
        impl->orderField = impl->requireField(*query.orderField);
    impl->descending = query.descending;
    impl->buildSql();
    // The query runs at once, so its errors throw before a Recordset exists; impl's destructor
    // then detaches it from the connection.
    impl->load();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

}  // namespace jet
