// Makes the default test database once per build, in the folder given, so that no test pays for
// deriving its password's key at creation. Written under a temporary name and renamed.
#include "demo_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkfixture <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const host::InstallOptions options = DemoHost::defaultOptions();
    const QString target = folder.filePath(DemoHost::fixtureName(options));
    const QString temporary = target + ".new";
    try {
        if (!QDir().mkpath(folder.path()))
            throw std::runtime_error("cannot create the folder");
        for (const QString& old : folder.entryList({QStringLiteral("*.mdb*")}, QDir::Files))
            QFile::remove(folder.filePath(old));
        host::createDatabase(temporary, options.password, options.patients);
        if (!QFile::rename(temporary, target))
            throw std::runtime_error("cannot rename the database");
    } catch (const std::exception& e) {
        QFile::remove(temporary);
        std::fprintf(stderr, "mkfixture: %s\n", e.what());
        return 1;
    }
    return 0;
}
