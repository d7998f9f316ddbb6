// The list/detail form on a patient with 10,000 entries: opening the Pap-smear window up to its
// grid showing the rows, against the engine's own walk of the same query.
#include "gynecology/frmpapani.h"
#include "host/installation.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/system.h"

#include "rounds.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <stdexcept>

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

// Tells when the grid's rows have been painted on the screen.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

constexpr int kPerRound = 10;

// Opening the window up to the first painting of its grid's rows on the screen; closing it is not
// timed.
double perOpen()
{
    windows::Table& open = installation().menu->context().windows();
    qint64 nanoseconds = 0;
    for (int i = 0; i < kPerRound; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* w = open.load<frmpapani>();
        PaintWatch watch;
        w->grid()->view()->viewport()->installEventFilter(&watch);
        w->show();
        for (int pass = 0; pass < 1000 && !watch.painted; ++pass)
            QCoreApplication::processEvents();
        nanoseconds += timer.nsecsElapsed();
        if (!watch.painted || w->grid()->model()->rowCount() != kRows)
            throw std::runtime_error("the grid does not show every row");
        w->grid()->view()->viewport()->removeEventFilter(&watch);
        w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return static_cast<double>(nanoseconds) / 1e6 / kPerRound;
}

double perWalk()
{
    const Installation& i = installation();
    qint64 nanoseconds = 0;
    for (int n = 0; n < kPerRound; ++n) {
        QElapsedTimer timer;
        timer.start();
        const auto db = jet::Database::open(i.layout.database(), kPassword);
        const auto rs = db->openRecordset(kQuery);
        int rows = 0;
        for (; !rs->eof(); rs->moveNext(), ++rows)
            benchmark::DoNotOptimize(rs->value(QStringLiteral("Fecha")));
        nanoseconds += timer.nsecsElapsed();
        if (rows != kRows)
            throw std::runtime_error("wrong row count");
    }
    return static_cast<double>(nanoseconds) / 1e6 / kPerRound;
}

// The offscreen platform warns at every window it shows that it keeps no size hints; the warning
// says nothing here, and writing it would be timed with the window.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreen);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The installation, the key's derivation and a first window, before anything is timed.
    perOpen();
    perWalk();
    bench::printHeader();
    bench::printLine("open a list window on 10,000 rows / the engine's walk", bench::alternate(perOpen, perWalk, 15),
                     2.0);
    g_installation.reset();
    return 0;
}
