// The installer: puts the module into the host's installation.
#include "setupwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setup"));
    // The installer speaks Spanish, the open-file dialog included.
    QTranslator dialogs;
    if (dialogs.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&dialogs);
    SetupWindow window;
    QObject::connect(&window, &SetupWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
