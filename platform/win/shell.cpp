#include "shell.h"

#include "system.h"

#include <QDesktopServices>
#include <QUrl>

namespace win {

namespace {

class DesktopShell : public ShellSeam {
public:
    // A local file URL: the path is never read as a command or a remote address.
    bool open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

ShellSeam*& currentSeam()
{
    static ShellSeam* seam = nullptr;
    return seam;
}

}  // namespace

bool ShellExecuteOpen(const QString& path)
{
    static DesktopShell desktop;
    ShellSeam* seam = currentSeam() ? currentSeam() : &desktop;
    return seam->open(nativePath(path));
}

ShellSeam* setShellSeam(ShellSeam* seam)
{
    ShellSeam* previous = currentSeam();
    currentSeam() = seam;
    return previous;
}

}  // namespace win
