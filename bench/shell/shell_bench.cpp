// Start-up costs: the main window up to the patient header against a bare MDI window with a tree
// of 24 nodes; the bootstrap of a fresh database against the same tables made with plain SQL, and
// of a complete database against reading its catalogue through the engine.
#include "host/installation.h"
#include "jet/cipher.h"
#include "jet/password.h"
#include "schema/schema.h"
#include "shell/bootstrap.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "win/system.h"

#include "rounds.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("Torv473K6");

host::Layout makeHost(const QTemporaryDir& dir)
{
    host::InstallOptions options;
    options.password = kPassword;
    options.binaryFolder = QStringLiteral(VAZARI_BIN_DIR);
    options.copyPrograms = false;
    return host::install(dir.path(), options);
}

void BM_MainWindowToHeader(benchmark::State& st)
{
    QTemporaryDir dir;
    const host::Layout layout = makeHost(dir);
    qputenv(win::kSystemDirEnv, layout.systemFolder().toLocal8Bit());
    qputenv("VAZARI_DB_PASSWORD", kPassword.toLocal8Bit());
    win::setModuleFolderOverride(layout.moduleFolder());
    for (auto _ : st) {
        FrmMenu menu(host::commandLineFor(1));
        menu.start();
        while (menu.Timerload().isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (menu.tree()->rootText() == QLatin1String("Paciente:"))
            st.SkipWithError("header not filled");
        menu.close();
    }
}
BENCHMARK(BM_MainWindowToHeader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareMdiWithTree(benchmark::State& st)
{
    for (auto _ : st) {
        QMainWindow window;
        auto* area = new QMdiArea;
        window.setCentralWidget(area);
        auto* tree = new QTreeWidget;
        for (int i = 0; i < 24; ++i)
            new QTreeWidgetItem(tree, QStringList{QString::number(i)});
        area->addSubWindow(tree)->show();
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_BareMdiWithTree)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first open of a protected database in a process derives the password's key (slow on purpose).
void BM_FirstOpenWithPassword(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const host::Layout layout = makeHost(dir);
        st.ResumeTiming();
        benchmark::DoNotOptimize(jet::Database::open(layout.database(), kPassword));
    }
}
BENCHMARK(BM_FirstOpenWithPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterOpenWithPassword(benchmark::State& st)
{
    QTemporaryDir dir;
    const host::Layout layout = makeHost(dir);
    jet::Database::open(layout.database(), kPassword);
    for (auto _ : st)
        benchmark::DoNotOptimize(jet::Database::open(layout.database(), kPassword));
}
BENCHMARK(BM_LaterOpenWithPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

QString sqlType(jet::FieldType type)
{
    switch (type) {
    case jet::FieldType::Text:
    case jet::FieldType::Memo: return QStringLiteral("TEXT");
    case jet::FieldType::Single:
    case jet::FieldType::Double:
    case jet::FieldType::Currency: return QStringLiteral("REAL");
    case jet::FieldType::Date: return QStringLiteral("TEXT");
    default: return QStringLiteral("INTEGER");
    }
}

// One host installation with its key derived, made before a round's timing starts.
struct Prepared {
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    host::Layout layout;

    Prepared() : layout(makeHost(*dir)) { jet::Database::open(layout.database(), kPassword); }
    bootstrap::Paths paths() const { return {layout.database(), kPassword, layout.moduleFolder() + "/basegin.gio"}; }
};

constexpr int kPerRound = 6;

// Times `work` on each of a round's installations, each made (and its key derived) first and
// untimed, so that every figure starts from the same state of the machine's caches.
double perRound(const std::function<void(const Prepared&)>& work)
{
    qint64 nanoseconds = 0;
    for (int i = 0; i < kPerRound; ++i) {
        const Prepared prepared;
        QElapsedTimer timer;
        timer.start();
        work(prepared);
        nanoseconds += timer.nsecsElapsed();
    }
    return static_cast<double>(nanoseconds) / 1e6 / kPerRound;
}

void bootstrapFresh(const Prepared& p)
{
    bootstrap::run(p.paths());
}

// The floor of a fresh bootstrap: the module's tables made with plain SQL on a new file, in one
// transaction.
// With a key, the new file is encrypted as the clinical database is.
void plainSqlTables(const QString& file, const jet::detail::CipherKey* key = nullptr)
{
    const QByteArray path = file.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open(path.constData(), &db);
    if (key)
        jet::detail::applyKey(db, file, *key);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const schema::Table& table : schema::moduleTables()) {
        QStringList columns;
        for (const jet::FieldDef& f : table.columns)
            columns << "\"" + f.name + "\" " + sqlType(f.type);
        const QByteArray sql = ("CREATE TABLE \"" + table.name + "\" (" + columns.join(", ") + ")").toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A complete database, bootstrapped again.
double perCompleteRun(bool bootstrapAgain)
{
    static const Prepared complete = [] {
        Prepared p;
        bootstrap::run(p.paths());
        return p;
    }();
    constexpr int kRuns = 20;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRuns; ++i) {
        if (bootstrapAgain) {
            bootstrap::run(complete.paths());
        } else {
            // What such a bootstrap cannot do without: open both files and read their tables'
            // definitions.
            const auto clinical = jet::Database::open(complete.layout.database(), kPassword);
            const auto templ = jet::Database::open(complete.paths().templateFile);
            benchmark::DoNotOptimize(templ->tableNames());
            for (const QString& table : clinical->tableNames())
                benchmark::DoNotOptimize(clinical->fields(table));
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / kRuns;
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless one is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The main window's figure holds the header's 500 ms timer; it has no floor of its own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n");
    bench::printHeader();
    bench::printLine(
        "bootstrap of a fresh database / plain CREATE TABLEs",
        bench::alternate(
            [] { return perRound(bootstrapFresh); },
            [] { return perRound([](const Prepared& p) { plainSqlTables(p.dir->filePath("plain.db")); }); }, 7),
        2.0);
    bench::printLine("  the same, the floor without the preparation",
                     bench::alternate([] { return perRound(bootstrapFresh); },
                                      [] {
                                          qint64 nanoseconds = 0;
                                          for (int i = 0; i < kPerRound; ++i) {
                                              const QTemporaryDir dir;
                                              QElapsedTimer timer;
                                              timer.start();
                                              plainSqlTables(dir.filePath("plain.db"));
                                              nanoseconds += timer.nsecsElapsed();
                                          }
                                          return static_cast<double>(nanoseconds) / 1e6 / kPerRound;
                                      },
                                      7),
                     0);
    bench::printLine("  the same, the floor's file encrypted",
                     bench::alternate([] { return perRound(bootstrapFresh); },
                                      [] {
                                          // One key for every file, derived once before.
                                          static const jet::detail::CipherKey key =
                                              jet::detail::deriveKey(kPassword, jet::detail::randomSalt(), true);
                                          return perRound([](const Prepared& p) {
                                              plainSqlTables(p.dir->filePath("plain.db"), &key);
                                          });
                                      },
                                      7),
                     0);
    bench::printLine("bootstrap of a complete database / its catalogue read",
                     bench::alternate([] { return perCompleteRun(true); }, [] { return perCompleteRun(false); }, 7), 0);
    return 0;
}
