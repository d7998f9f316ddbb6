// The engine against plain SQLite doing the same work: open a database, query 10,000 rows and
// read every field of each; and add 1,000 rows one Update at a time. The engine works on an
// encrypted file, as the clinical database is, and on a plain one; SQLite alone on a plain file is
// the floor, and SQLite alone on the encrypted file gives the cost of the cipher itself. Prints each
// figure beside its floor, the ratio and the goal at the end, one line each.
#include "jet/cipher.h"
#include "jet/jet.h"
#include "jet/values.h"

#include "rounds.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kAdds = 1000;
constexpr char kQuery[] = "SELECT * FROM Diagnostico WHERE ID = 5 ORDER BY Fecha";
const QString kPassword = QStringLiteral("Torv473K6");

// Range argument of the benchmarks: the file is encrypted (1) or plain (0).
QString password(bool encrypted)
{
    return encrypted ? kPassword : QString();
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

jet::TableDef diagnostico(const QString& name)
{
    jet::TableDef t(name);
    t.appendField(jet::Field("ID", jet::FieldType::Integer));
    t.appendField(jet::Field("Fecha", jet::FieldType::Date));
    jet::Field nota("Nota", jet::FieldType::Text, 255);
    nota.setAllowZeroLength(true);
    t.appendField(nota);
    t.appendField(jet::Field("Marca", jet::FieldType::Integer));
    t.appendField(jet::Field("Peso", jet::FieldType::Double));
    return t;
}

// A database holding kRows rows of one patient, made once, encrypted or plain.
QString makeWalkDatabase(bool encrypted)
{
    const QString p = folder().filePath(encrypted ? "walk-encrypted.mdb" : "walk.mdb");
    if (!QFileInfo::exists(p)) {
        jet::Database::create(p, password(encrypted));
        auto db = jet::Database::open(p, password(encrypted));
        db->appendTable(diagnostico("Diagnostico"));
        auto rs = db->openRecordset("Diagnostico");
        db->beginTrans();
        for (int i = 0; i < kRows; ++i) {
            rs->addNew();
            rs->setValue("ID", 5);
            rs->setValue("Fecha", QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime(i % 24, 0)));
            rs->setValue("Nota", QStringLiteral("Hallazgo número %1 del examen").arg(i));
            rs->setValue("Marca", i % 2);
            rs->setValue("Peso", i * 0.25);
            rs->update();
        }
        db->commitTrans();
    }
    return p;
}

const QString& walkDatabase(bool encrypted)
{
    static const QString plain = makeWalkDatabase(false);
    static const QString cipher = makeWalkDatabase(true);
    return encrypted ? cipher : plain;
}

class Sqlite {
public:
    // An encrypted file gets its key as the engine gives it: derived once, handed over raw.
    Sqlite(const QString& path, bool encrypted)
    {
        // The engine's flags: one thread per connection.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("open");
        if (encrypted) {
            QByteArray salt;
            jet::detail::fileFormat(path, &salt);
            jet::detail::applyKey(m_db, path, jet::detail::deriveKey(kPassword, salt, false));
        }
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    sqlite3* get() const { return m_db; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement(const Sqlite& db, const char* sql)
    {
        if (sqlite3_prepare_v2(db.get(), sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_st; }
    void run()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw std::runtime_error("step");
        sqlite3_reset(m_st);
    }

private:
    sqlite3_stmt* m_st = nullptr;
};

QVariant text(sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

int digits(const unsigned char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// The date text "yyyy-MM-dd hh:mm:ss" as the date a window reads.
QVariant date(sqlite3_stmt* st, int i)
{
    if (sqlite3_column_type(st, i) == SQLITE_NULL || sqlite3_column_bytes(st, i) != 19)
        return {};
    const unsigned char* p = sqlite3_column_text(st, i);
    return QDateTime(QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)),
                     QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2)));
}

// One walk through the engine: open the database, query the patient's rows, read every field of
// each. Returns the rows read.
int walkByEngine(bool encrypted)
{
    static const QStringList fields{"ID", "Fecha", "Nota", "Marca", "Peso"};
    auto db = jet::Database::open(walkDatabase(encrypted), password(encrypted));
    auto rs = db->openRecordset(kQuery);
    int rows = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        for (const QString& f : fields)
            benchmark::DoNotOptimize(rs->value(f));
        ++rows;
    }
    return rows;
}

// SQLite alone producing the same values: numbers, texts, and the dates as dates or as the text
// SQLite holds.
int walkBySqlite(bool encrypted, bool dates)
{
    Sqlite db(walkDatabase(encrypted), encrypted);
    Statement st(db, "SELECT ID, Fecha, Nota, Marca, Peso FROM Diagnostico WHERE ID = ? ORDER BY Fecha, rowid");
    sqlite3_bind_int(st.get(), 1, 5);
    int rows = 0;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st.get(), 0)));
        benchmark::DoNotOptimize(dates ? date(st.get(), 1) : text(st.get(), 1));
        benchmark::DoNotOptimize(text(st.get(), 2));
        benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st.get(), 3)));
        benchmark::DoNotOptimize(QVariant(sqlite3_column_double(st.get(), 4)));
        ++rows;
    }
    return rows;
}

// ms per walk, the mean of a burst of walks; before runs untimed ahead of each.
double perWalk(const std::function<int()>& walk, const std::function<void()>& before = {})
{
    constexpr int kWalks = 30;
    qint64 nanoseconds = 0;
    for (int i = 0; i < kWalks; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        if (walk() != kRows)
            throw std::runtime_error("wrong row count");
        nanoseconds += timer.nsecsElapsed();
    }
    return static_cast<double>(nanoseconds) / 1e6 / kWalks;
}

// A fresh, empty table for each round of adds.
QString addTable(const QString& file, bool encrypted, bool autoNumber)
{
    static int round = 0;
    const QString name = QStringLiteral("Alta%1").arg(++round);
    auto db = jet::Database::open(file, password(encrypted));
    jet::TableDef t = diagnostico(name);
    if (autoNumber) {
        jet::Field n("NumAscult", jet::FieldType::Long);
        n.setAttributes(jet::dbAutoIncrField);
        t.appendField(n);
    }
    db->appendTable(t);
    return name;
}

const QString& addDatabase(bool encrypted)
{
    static const auto make = [](bool e) {
        const QString p = folder().filePath(e ? "add-encrypted.mdb" : "add.mdb");
        jet::Database::create(p, password(e));
        return p;
    };
    static const QString plain = make(false);
    static const QString cipher = make(true);
    return encrypted ? cipher : plain;
}

// 1,000 rows added one Update at a time through the engine, in ms.
double addsByEngine(bool encrypted, bool autoNumber)
{
    const QString table = addTable(addDatabase(encrypted), encrypted, autoNumber);
    QElapsedTimer timer;
    timer.start();
    auto db = jet::Database::open(addDatabase(encrypted), password(encrypted));
    auto rs = db->openRecordset("SELECT * FROM " + table + " WHERE ID = 5");
    for (int i = 0; i < kAdds; ++i) {
        rs->addNew();
        if (autoNumber)
            benchmark::DoNotOptimize(rs->value("NumAscult"));
        rs->setValue("ID", 5);
        rs->setValue("Fecha", "15,12,2026 09:30");
        rs->setValue("Nota", "Hallazgo del examen");
        rs->setValue("Marca", i % 2);
        rs->setValue("Peso", i * 0.25);
        rs->update();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The same rows through SQLite alone, one transaction each, in ms.
double addsBySqlite(bool encrypted, bool autoNumber)
{
    const QString table = addTable(addDatabase(encrypted), encrypted, autoNumber);
    QElapsedTimer timer;
    timer.start();
    {
        Sqlite db(addDatabase(encrypted), encrypted);
        const std::string name = table.toStdString();
        const std::string insert = "INSERT INTO " + name + " (ID, Fecha, Nota, Marca, Peso"
            + (autoNumber ? ", NumAscult" : "") + ") VALUES (?, ?, ?, ?, ?" + (autoNumber ? ", ?" : "") + ")";
        Statement ins(db, insert.c_str());
        // The same counter the engine keeps, taken in a transaction of its own before each row.
        const std::string take = "UPDATE _jet_counters SET next = next + 1 WHERE tbl = '" + name
            + "' AND fld = 'NumAscult' RETURNING next - 1";
        std::unique_ptr<Statement> counter;
        if (autoNumber)
            counter = std::make_unique<Statement>(db, take.c_str());
        for (int i = 0; i < kAdds; ++i) {
            int number = 0;
            if (autoNumber) {
                db.exec("BEGIN IMMEDIATE");
                if (sqlite3_step(counter->get()) == SQLITE_ROW)
                    number = sqlite3_column_int(counter->get(), 0);
                sqlite3_reset(counter->get());
                db.exec("COMMIT");
            }
            sqlite3_bind_int(ins.get(), 1, 5);
            sqlite3_bind_text(ins.get(), 2, "2026-12-15 09:30:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins.get(), 3, "Hallazgo del examen", -1, SQLITE_STATIC);
            sqlite3_bind_int(ins.get(), 4, i % 2);
            sqlite3_bind_double(ins.get(), 5, i * 0.25);
            if (autoNumber)
                sqlite3_bind_int(ins.get(), 6, number);
            ins.run();
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // --walks-only leaves out the adds, which take a minute or two.
    const bool adds = !(argc > 1 && std::strcmp(argv[1], "--walks-only") == 0);
    // The keys' derivations, once per process, and the files, before anything is timed.
    walkByEngine(true);
    walkByEngine(false);

    bench::printHeader();
    const std::function<int()> engineEncrypted = [] { return walkByEngine(true); };
    const std::function<int()> enginePlain = [] { return walkByEngine(false); };
    const std::function<int()> sqliteText = [] { return walkBySqlite(false, false); };
    const std::function<int()> sqliteDates = [] { return walkBySqlite(false, true); };
    const std::function<int()> sqliteEncrypted = [] { return walkBySqlite(true, false); };
    const auto firstTime = [] { jet::detail::forgetConvertedDates(); };
    const struct {
        const char* what;
        std::function<double()> figure;
        std::function<double()> floor;
        double goal;  // 0: no goal, for information
    } walks[] = {
        {"walk 10,000 rows, plain: engine / SQLite, dates as text", [&] { return perWalk(enginePlain); },
         [&] { return perWalk(sqliteText); }, 1.5},
        {"  the same, every date converted as the first time", [&] { return perWalk(enginePlain, firstTime); },
         [&] { return perWalk(sqliteText); }, 0},
        {"walk, encrypted: engine / SQLite on the same file", [&] { return perWalk(engineEncrypted); },
         [&] { return perWalk(sqliteEncrypted); }, 1.5},
        {"walk, encrypted engine / plain SQLite, dates built", [&] { return perWalk(engineEncrypted); },
         [&] { return perWalk(sqliteDates); }, 1.5},
        {"walk, encrypted engine / plain SQLite, dates as text", [&] { return perWalk(engineEncrypted); },
         [&] { return perWalk(sqliteText); }, 0},
        {"walk, the cipher alone: SQLite encrypted / plain", [&] { return perWalk(sqliteEncrypted); },
         [&] { return perWalk(sqliteText); }, 0},
    };
    for (const auto& w : walks) {
        bench::printLine(w.what, bench::alternate(w.figure, w.floor), w.goal);
    }
    if (!adds)
        return 0;
    const struct {
        const char* what;
        bool engine;  // else SQLite alone on the encrypted file
        bool encrypted;
        bool autoNumber;
        double goal;
    } pairs[] = {
        {"1,000 AddNew/Update, encrypted engine / plain SQLite", true, true, false, 1.5},
        {"  the same with an auto number", true, true, true, 1.5},
        {"  the same, plain engine / plain SQLite", true, false, false, 1.5},
        {"adds, the cipher alone: SQLite encrypted / plain", false, true, false, 0},
    };
    for (const auto& p : pairs) {
        const bench::Pair measured = bench::alternate(
            [&] { return p.engine ? addsByEngine(p.encrypted, p.autoNumber) : addsBySqlite(true, p.autoNumber); },
            [&] { return addsBySqlite(false, p.autoNumber); });
        bench::printLine(p.what, measured, p.goal);
    }
    return 0;
}
