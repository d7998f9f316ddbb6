#include "shellfolders.h"

#include <QDir>
#include <QFileInfo>

namespace win {

namespace {
constexpr int kMaxPath = 260;
}

QString programFilesPath()
{
    if (qEnvironmentVariableIsSet(kProgramFilesEnv))
        return qEnvironmentVariable(kProgramFilesEnv);
    return QDir::homePath() + "/.velmora";
}

int SHGetSpecialFolderLocation(int csidl, ItemIdList& list)
{
    list.path.clear();
    if (csidl != CSIDL_PROGRAM_FILES)
        return 1;
    const QString path = programFilesPath();
    if (path.isEmpty())
        return 1;
    list.path = path;
    return 0;
}

bool SHGetPathFromIDListA(const ItemIdList& list, QString& buffer)
{
    if (list.path.isEmpty() || list.path.size() >= kMaxPath)
        return false;
    QString filled = list.path;
    filled += QChar(u'\0');
    if (buffer.size() > filled.size())
        filled += buffer.mid(filled.size());
    buffer = filled;
    return true;
}

QString driveRootPath(QChar letter)
{
    const QByteArray name = QByteArray(kDriveEnvPrefix) + letter.toUpper().toLatin1();
    const QString folder = qEnvironmentVariable(name.constData());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).absolutePath();
}

int driveType(QChar letter)
{
    return driveRootPath(letter).isEmpty() ? 0 : kFixedDrive;
}

}  // namespace win
