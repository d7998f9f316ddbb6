// The engine against plain SQLite doing the same work: open a database, query 10,000 rows and
// read every field of each; and add 1,000 rows one Update at a time. The engine works on an
// encrypted file, as the clinical database is, and on a plain one; SQLite alone on a plain file is
// the floor, and SQLite alone on the encrypted file gives the cost of the cipher itself. Prints each
// figure beside its floor, the ratio and the goal at the end.
#include "jet/cipher.h"
#include "jet/jet.h"
#include "jet/values.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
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

// Range 0: the encrypted file; range 1: every date read converted again, as the first time in the
// process (the engine remembers the dates it converted).
void WalkLayer(benchmark::State& state)
{
    const bool encrypted = state.range(0) != 0;
    const bool firstTime = state.range(1) != 0;
    const QString path = walkDatabase(encrypted);
    const QStringList fields{"ID", "Fecha", "Nota", "Marca", "Peso"};
    jet::Database::open(path, password(encrypted));  // the key's derivation, once per process
    for (auto _ : state) {
        if (firstTime) {
            state.PauseTiming();
            jet::detail::forgetConvertedDates();
            state.ResumeTiming();
        }
        auto db = jet::Database::open(path, password(encrypted));
        auto rs = db->openRecordset(kQuery);
        int rows = 0;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            for (const QString& f : fields)
                benchmark::DoNotOptimize(rs->value(f));
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
}

// Plain SQLite producing the same values: numbers, texts, and dates as dates (range 0 = 1), or
// leaving the dates as the text SQLite holds (range 0 = 0); on the plain file or, for the cost of
// the cipher alone, on the encrypted one (range 1).
void WalkSqlite(benchmark::State& state)
{
    const bool dates = state.range(0) != 0;
    const bool encrypted = state.range(1) != 0;
    const QString path = walkDatabase(encrypted);
    for (auto _ : state) {
        Sqlite db(path, encrypted);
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
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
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

// Range 0: with an auto number; range 1: on the encrypted file.
void AddLayer(benchmark::State& state)
{
    const bool autoNumber = state.range(0) != 0;
    const bool encrypted = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString table = addTable(addDatabase(encrypted), encrypted, autoNumber);
        state.ResumeTiming();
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
    }
}

void AddSqlite(benchmark::State& state)
{
    const bool autoNumber = state.range(0) != 0;
    const bool encrypted = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString table = addTable(addDatabase(encrypted), encrypted, autoNumber);
        state.ResumeTiming();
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
}

// Every figure is the best of five repetitions: other work on the machine only ever adds time, and
// adds are bound by the disk's syncs, whose time varies most.
double best(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(WalkLayer)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->MinTime(0.5)
    ->Repetitions(5)->ComputeStatistics("best", best)->ReportAggregatesOnly(true);
BENCHMARK(WalkSqlite)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->MinTime(0.5)
    ->Repetitions(5)->ComputeStatistics("best", best)->ReportAggregatesOnly(true);
BENCHMARK(AddLayer)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Unit(benchmark::kMillisecond)->Iterations(2)
    ->Repetitions(5)->ComputeStatistics("best", best)->ReportAggregatesOnly(true);
BENCHMARK(AddSqlite)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(2)
    ->Repetitions(5)->ComputeStatistics("best", best)->ReportAggregatesOnly(true);

// Keeps each run's time per iteration for the summary.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "best")
                times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();

    const auto walk = [](const char* args) {
        return std::string("WalkLayer/") + args + "/min_time:0.500/repeats:5";
    };
    const auto sqliteWalk = [](const char* args) {
        return std::string("WalkSqlite/") + args + "/min_time:0.500/repeats:5";
    };
    const auto add = [](const char* who, const char* args) {
        return std::string(who) + "/" + args + "/iterations:2/repeats:5";
    };
    const struct {
        const char* what;
        std::string figure;
        std::string floor;
        double goal;  // 0: no goal, for information
    } lines[] = {
        {"walk 10,000 rows, plain: engine / SQLite, dates as text", walk("0/0"), sqliteWalk("0/0"), 1.5},
        {"  the same, every date converted as the first time", walk("0/1"), sqliteWalk("0/0"), 0},
        {"walk, encrypted: engine / SQLite on the same file", walk("1/0"), sqliteWalk("0/1"), 1.5},
        {"walk, encrypted engine / plain SQLite, dates built", walk("1/0"), sqliteWalk("1/0"), 1.5},
        {"walk, encrypted engine / plain SQLite, dates as text", walk("1/0"), sqliteWalk("0/0"), 0},
        {"walk, the cipher alone: SQLite encrypted / plain", sqliteWalk("0/1"), sqliteWalk("0/0"), 0},
        {"1,000 AddNew/Update, encrypted engine / plain SQLite", add("AddLayer", "0/1"), add("AddSqlite", "0/0"), 1.5},
        {"  the same with an auto number", add("AddLayer", "1/1"), add("AddSqlite", "1/0"), 1.5},
        {"  the same, plain engine / plain SQLite", add("AddLayer", "0/0"), add("AddSqlite", "0/0"), 1.5},
        {"adds, the cipher alone: SQLite encrypted / plain", add("AddSqlite", "0/1"), add("AddSqlite", "0/0"), 0},
    };
    std::printf("\n%-56s %10s %10s %7s %6s\n", "", "figure ms", "floor ms", "ratio", "goal");
    for (const auto& l : lines) {
        const auto figure = summary.times.find(l.figure);
        const auto floor = summary.times.find(l.floor);
        if (figure == summary.times.end() || floor == summary.times.end())
            continue;
        char goal[16] = "";
        if (l.goal > 0)
            std::snprintf(goal, sizeof goal, "%.1f", l.goal);
        std::printf("%-56s %10.2f %10.2f %7.2f %6s\n", l.what, figure->second, floor->second,
                    figure->second / floor->second, goal);
    }
    return 0;
}
