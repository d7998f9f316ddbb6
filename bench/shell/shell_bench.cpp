// Start-up costs: the main window up to the patient header against a bare MDI window with a tree
// of 24 nodes; the bootstrap of a fresh database against the same tables made with plain SQL, and
// of a complete database against reading its catalogue through the engine.
#include "host/installation.h"
#include "schema/schema.h"
#include "shell/bootstrap.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "win/system.h"

#include "ratios.h"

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

void BM_BootstrapFresh(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const host::Layout layout = makeHost(dir);
        // The password's slow derivation runs once per process and salt; it is measured apart.
        jet::Database::open(layout.database(), kPassword);
        st.ResumeTiming();
        bootstrap::run({layout.database(), kPassword, layout.moduleFolder() + "/basegin.gio"});
    }
}
BENCHMARK(BM_BootstrapFresh)->Unit(benchmark::kMillisecond)->Iterations(30);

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

void BM_BootstrapComplete(benchmark::State& st)
{
    QTemporaryDir dir;
    const host::Layout layout = makeHost(dir);
    const bootstrap::Paths paths{layout.database(), kPassword, layout.moduleFolder() + "/basegin.gio"};
    bootstrap::run(paths);
    for (auto _ : st)
        bootstrap::run(paths);
}
BENCHMARK(BM_BootstrapComplete)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a complete database's bootstrap cannot do without: open both files and read their tables'
// definitions.
void BM_ReadCatalogue(benchmark::State& st)
{
    QTemporaryDir dir;
    const host::Layout layout = makeHost(dir);
    bootstrap::run({layout.database(), kPassword, layout.moduleFolder() + "/basegin.gio"});
    for (auto _ : st) {
        const auto clinical = jet::Database::open(layout.database(), kPassword);
        const auto templ = jet::Database::open(layout.moduleFolder() + "/basegin.gio");
        benchmark::DoNotOptimize(templ->tableNames());
        for (const QString& table : clinical->tableNames())
            benchmark::DoNotOptimize(clinical->fields(table));
    }
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);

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

// The same tables made with plain SQL on a new file, after the same preparation as the fresh
// bootstrap's (a host installation and its key derived), so that both run from the same state of
// the machine's caches.
void BM_PlainSqlTables(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        QTemporaryDir dir;
        const host::Layout layout = makeHost(dir);
        jet::Database::open(layout.database(), kPassword);
        const QByteArray path = dir.filePath("plain.db").toUtf8();
        st.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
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
}
BENCHMARK(BM_PlainSqlTables)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless one is asked for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runWithRatios(
        argc, argv,
        // The main window's figure holds the header's 500 ms timer; it has no floor of its own.
        {{"bootstrap of a fresh database", "BM_BootstrapFresh/iterations:30", "BM_PlainSqlTables/iterations:30"},
         {"bootstrap of a complete database", "BM_BootstrapComplete/iterations:10", "BM_ReadCatalogue/iterations:10"}});
}
