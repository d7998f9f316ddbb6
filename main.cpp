// The module: started by the host with the patient's identifier as its whole command line.
#include "module/nodes.h"
#include "shell/frmmenu.h"
#include "win/system.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before anything reads the password: no core file, no debugger, of a process that holds it.
    win::hardenProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vazari"));
    FrmMenu menu(QApplication::arguments().mid(1).join(u' '), moduleNodes());
    if (!menu.start())
        return 0;
    return QApplication::exec();
}
