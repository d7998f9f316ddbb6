#include "files.h"

#include "errors.h"
#include "win/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace setup::files {

namespace {

fs::path fsPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw Failure((what + QStringLiteral(": ") + path).toStdString());
}

void copyTree(const QString& source, const QString& target, QSet<QString>& visited)
{
    const QFileInfo info(source);
    if (info.isSymLink() || !info.isDir())
        fail(QStringLiteral("no folder"), source);
    if (visited.contains(info.canonicalFilePath()))
        return;
    visited.insert(info.canonicalFilePath());
    const QString into = existing(target);
    if (!isFolder(into))
        makeFolder(into);
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString to = join(into, entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), to, visited);
        else if (entry.isFile())
            replaceFile(entry.filePath(), to);
    }
}

}  // namespace

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return QDir(folder).filePath(name);
}

QString existing(const QString& path)
{
    return win::nativePath(path);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(existing(path)).isFile();
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(existing(path)).isDir();
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(existing(path));
}

void makeFolder(const QString& path)
{
    std::error_code ec;
    if (!fs::create_directory(fsPath(path), ec) || ec)
        fail(QStringLiteral("cannot create the folder"), path);
}

void replaceFile(const QString& source, const QString& target)
{
    const QString from = existing(source);
    if (!QFileInfo(from).isFile())
        fail(QStringLiteral("missing"), source);
    const fs::path to = fsPath(existing(target));
    const fs::path temporary = to.parent_path() / ("." + to.filename().string() + ".setup-new");
    std::error_code ec;
    fs::remove(temporary, ec);
    if (!fs::copy_file(fsPath(from), temporary, fs::copy_options::none, ec) || ec) {
        fs::remove(temporary, ec);
        fail(QStringLiteral("cannot copy"), source);
    }
    fs::rename(temporary, to, ec);
    if (ec) {
        fs::remove(temporary, ec);
        fail(QStringLiteral("cannot replace"), target);
    }
}

void copyFolder(const QString& source, const QString& target)
{
    QSet<QString> visited;
    copyTree(existing(source), target, visited);
}

}  // namespace setup::files
