// The installer's search for the host program over a generated program-files tree (2,000 folders,
// 10,000 files, the host in the folder walked last), against find(1) looking for the same name.
#include "hostsearch.h"
#include "win/shellfolders.h"

#include "ratios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Builds 200 "Programa NNN" folders of 10 "Parte b" sub-folders each, with 5 empty .dll files in
// every sub-folder: 200 × 10 = 2,000 folders and 2,000 × 5 = 10,000 files.
struct Tree {
    QTemporaryDir dir;
    QString programFiles;

    Tree()
    {
        programFiles = dir.filePath(QStringLiteral("C/Archivos de programa"));
        for (int a = 0; a < 200; ++a) {
            for (int b = 0; b < 10; ++b) {
                // The three-digit zero padding makes a = 7 read "Programa 007", so the folders
                // sort in numeric order.
                const QString folder =
                    QStringLiteral("%1/Programa %2/Parte %3").arg(programFiles).arg(a, 3, 10, QLatin1Char('0')).arg(b);
                QDir().mkpath(folder);
                for (int f = 0; f < 5; ++f) {
                    QFile file(QStringLiteral("%1/archivo%2.dll").arg(folder).arg(f));
                    // Opening for writing is what creates the empty file.
                    file.open(QIODevice::WriteOnly);
                }
            }
        }
        // The walk takes the last sub-folder first, so the first one is searched last.
        QFile host(programFiles + QStringLiteral("/Programa 000/Parte 0/velmora.exe"));
        host.open(QIODevice::WriteOnly);
        // Drive C's variable points at the tree's "C" folder and drive D's is cleared, so the
        // search is pointed at this tree.
        qputenv((QByteArray(win::kDriveEnvPrefix) + 'C').constData(), dir.filePath(QStringLiteral("C")).toLocal8Bit());
        qunsetenv((QByteArray(win::kDriveEnvPrefix) + 'D').constData());
    }
};

Tree& tree()
{
    // Built once on first use, before any timed loop starts, and shared by both benchmarks.
    static Tree t;
    return t;
}

void BM_HostSearch(benchmark::State& st)
{
    const Tree& t = tree();
    for (auto _ : st) {
        setup::HostSearch search;
        const QString found = search.Loadsearch();
        // An errored run is left out of Summary's times, so its ratio line is not printed.
        if (!found.endsWith(QLatin1String("velmora.exe")))
            st.SkipWithError("the host was not found");
        benchmark::DoNotOptimize(found);
    }
    benchmark::DoNotOptimize(t.programFiles);
}
BENCHMARK(BM_HostSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Find(benchmark::State& st)
{
    const Tree& t = tree();
    for (auto _ : st) {
        QProcess find;
        find.start(QStringLiteral("find"), {t.programFiles, QStringLiteral("-iname"), QStringLiteral("velmora.exe")});
        find.waitForFinished(-1);
        if (!find.readAllStandardOutput().contains("velmora.exe"))
            st.SkipWithError("find found nothing");
    }
}
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // These names must match Google Benchmark's run names, including the MinTime suffix; a
    // mismatch silently drops the line.
    return bench::runWithRatios(
        argc, argv, {{"host search over 2,000 folders", "BM_HostSearch/min_time:2.000", "BM_Find/min_time:2.000"}});
}
