// The host stand-in: lays out a demo host installation and starts the module for a patient.
//   velmora --install DIR [--start ID]
#include "installation.h"
#include "jet/jet.h"
#include "win/settings.h"
#include "win/system.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    win::hardenProcess();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo host installation for the module"));
    parser.addHelpOption();
    const QCommandLineOption installOption(QStringLiteral("install"),
                                           QStringLiteral("Lay out the installation in <dir>."), QStringLiteral("dir"));
    const QCommandLineOption startOption(QStringLiteral("start"), QStringLiteral("Start the module for patient <id>."),
                                         QStringLiteral("id"));
    parser.addOption(installOption);
    parser.addOption(startOption);
    parser.process(app);
    if (!parser.isSet(installOption))
        parser.showHelp(1);

    try {
        host::InstallOptions options;
        options.password = settings::databasePassword();
        options.binaryFolder = QCoreApplication::applicationDirPath();
        const host::Layout layout = host::install(parser.value(installOption), options);
        jet::forgetPassword(options.password);  // the database's key serves from here on
        std::printf("Host installation: %s\n", qPrintable(QDir::toNativeSeparators(layout.hostFolder())));
        if (parser.isSet(startOption)) {
            bool ok = false;
            const int id = parser.value(startOption).toInt(&ok);
            if (!ok || !host::startModule(layout, id)) {
                std::fprintf(stderr, "Could not start the module.\n");
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
