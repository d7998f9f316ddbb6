// The list/detail form on a patient with 10,000 entries: opening the Pap-smear window up to its
// grid showing the rows, against the engine's own walk of the same query.
#include "gynecology/frmpapani.h"
#include "host/installation.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/system.h"

#include "ratios.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 10000;
const QString kPassword = QStringLiteral("Torv473K6");
const QString kQuery = QStringLiteral("Select * from Papani WHERE ID = 1 order by Fecha ");

// A demo installation whose patient 1 has kRows reports, made once, with the main window started
// on it (the bootstrap has made the module's tables).
struct Installation {
    QTemporaryDir dir;
    host::Layout layout;
    std::unique_ptr<FrmMenu> menu;

    Installation()
    {
        host::InstallOptions options;
        options.password = kPassword;
        options.binaryFolder = QStringLiteral(VAZARI_BIN_DIR);
        options.copyPrograms = false;
        layout = host::install(dir.path(), options);
        qputenv(win::kSystemDirEnv, layout.systemFolder().toLocal8Bit());
        qputenv("VAZARI_DB_PASSWORD", kPassword.toLocal8Bit());
        win::setModuleFolderOverride(layout.moduleFolder());
        menu = std::make_unique<FrmMenu>(host::commandLineFor(1));
        menu->start();
        const auto db = jet::Database::open(layout.database(), kPassword);
        const auto rs = db->openRecordset(QStringLiteral("Papani"));
        db->beginTrans();
        for (int i = 0; i < kRows; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), 1);
            rs->setValue(QStringLiteral("Fecha"), QDateTime(QDate(2000, 1, 1).addDays(i), QTime(9, 0)));
            rs->setValue(QStringLiteral("Diagnos"), QStringLiteral("Informe número %1").arg(i));
            rs->update();
        }
        db->commitTrans();
        windows::registerWindow<frmpapani>();
    }
};

// Made on first use; gone before the application is.
std::unique_ptr<Installation> g_installation;

Installation& installation()
{
    if (!g_installation)
        g_installation = std::make_unique<Installation>();
    return *g_installation;
}

void BM_OpenListWindow(benchmark::State& st)
{
    windows::Table& open = installation().menu->context().windows();
    for (auto _ : st) {
        auto* w = open.load<frmpapani>();
        w->show();
        QCoreApplication::processEvents();
        if (w->grid()->model()->rowCount() != kRows)
            st.SkipWithError("the grid does not show every row");
        benchmark::DoNotOptimize(w->grid()->view()->grab());
        st.PauseTiming();
        w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineWalk(benchmark::State& st)
{
    const Installation& i = installation();
    for (auto _ : st) {
        const auto db = jet::Database::open(i.layout.database(), kPassword);
        const auto rs = db->openRecordset(kQuery);
        for (; !rs->eof(); rs->moveNext())
            benchmark::DoNotOptimize(rs->value(QStringLiteral("Fecha")));
    }
}
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = bench::runWithRatios(
        argc, argv,
        {{"open a list window on 10,000 rows", "BM_OpenListWindow/min_time:2.000", "BM_EngineWalk/min_time:2.000"}});
    g_installation.reset();
    return result;
}
