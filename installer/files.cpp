/*
 * File operations for the installer, built on std::filesystem with Qt paths converted through Qt's
 * file-name encoding. replaceFiles copies each source to a hidden temporary beside its target,
 * then renames the old files aside and the new ones into place, and puts everything back when a
 * step is refused. replaceFile and the folder copy go through it. The copy and rename steps are
 * taken by a FileSteps object held in a static pointer that setFileSteps swaps; while it is null,
 * a static default instance works on the real file system.
 */
#include "files.h"

#include "errors.h"
#include "win/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace setup::files {

namespace {

fs::path fsPath(const QString& path)
{
    // encodeName gives the same bytes Qt uses for file names, so fs::path and QFile name one file.
    return fs::path(QFile::encodeName(path).toStdString());
}

QString qPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

FileSteps*& installedSteps()
{
    static FileSteps* steps = nullptr;
    return steps;
}

FileSteps& fileSteps()
{
    static FileSteps fileSystem;
    // A null pointer, the initial value or one set with setFileSteps(nullptr), selects the default
    // instance.
    return installedSteps() ? *installedSteps() : fileSystem;
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw Failure((what + QStringLiteral(": ") + path).toStdString());
}

void copyTree(const QString& source, const QString& target, QSet<QString>& visited)
{
    const QFileInfo info(source);
    // Entries are listed without links, so only the top source can be a link here.
    if (info.isSymLink() || !info.isDir())
        fail(QStringLiteral("no folder"), source);
    // The canonical path is the key, so a folder reached by two paths is copied once.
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
    // With an empty folder the name comes back unchanged.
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
    // create_directory returns false for a folder that already exists, so that throws too. Callers
    // check isFolder first.
    if (!fs::create_directory(fsPath(path), ec) || ec)
        fail(QStringLiteral("cannot create the folder"), path);
}

void replaceFiles(const std::vector<Replacement>& replacements)
{
    struct Staged {
        fs::path target;
        fs::path temporary;  // the new file until it is renamed over the target
        fs::path kept;       // the old file until every new one is in place
        bool hadTarget = false;
        bool keptAside = false;
        bool placed = false;
    };
    std::vector<Staged> staged;
    staged.reserve(replacements.size());
    std::error_code ec;
    // A placed entry's temporary has become its target, so it is not removed.
    const auto removeTemporaries = [&] {
        for (const Staged& s : staged) {
            if (!s.placed)
                fs::remove(s.temporary, ec);
        }
    };

    // Every copy first, each beside its target.
    for (const Replacement& r : replacements) {
        const QString from = existing(r.source);
        if (!QFileInfo(from).isFile()) {
            removeTemporaries();
            fail(QStringLiteral("missing"), r.source);
        }
        Staged s;
        s.target = fsPath(existing(r.target));
        const std::string name = s.target.filename().string();
        // For a target "Varoze_Raz/datagin.gio" the names are ".datagin.gio.setup-new" and
        // ".datagin.gio.setup-old" in the same folder, so each rename stays within one folder.
        s.temporary = s.target.parent_path() / ("." + name + ".setup-new");
        s.kept = s.target.parent_path() / ("." + name + ".setup-old");
        // symlink_status does not follow a link. A folder in the target's place fails before any
        // copy is made.
        const fs::file_status status = fs::symlink_status(s.target, ec);
        if (fs::is_directory(status)) {
            removeTemporaries();
            fail(QStringLiteral("cannot replace"), r.target);
        }
        s.hadTarget = fs::exists(status);
        // A leftover temporary goes first, since the copy refuses an existing target.
        fs::remove(s.temporary, ec);
        // The entry is recorded before the copy, so a partly written temporary is removed on
        // failure.
        staged.push_back(s);
        if (!fileSteps().copy(from, qPath(s.temporary))) {
            removeTemporaries();
            fail(QStringLiteral("cannot copy"), r.source);
        }
    }

    // Then the renames: each old file aside, the new one in its place.
    for (Staged& s : staged) {
        bool done = true;
        if (s.hadTarget) {
            fs::remove(s.kept, ec);
            // The chained assignment records keptAside, which tells the rollback to move the old
            // file back.
            done = s.keptAside = fileSteps().rename(qPath(s.target), qPath(s.kept));
        }
        if (done)
            done = s.placed = fileSteps().rename(qPath(s.temporary), qPath(s.target));
        if (!done) {
            // Every old file back; a new file that had none before goes.
            for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
                if (it->keptAside)
                    fileSteps().rename(qPath(it->kept), qPath(it->target));
                else if (it->placed)
                    fs::remove(it->target, ec);
                it->placed = false;
            }
            removeTemporaries();
            fail(QStringLiteral("cannot replace"), qPath(s.target));
        }
    }
    // Old files are deleted only after every rename has succeeded.
    for (const Staged& s : staged) {
        if (s.keptAside)
            fs::remove(s.kept, ec);
    }
}

void replaceFile(const QString& source, const QString& target)
{
    replaceFiles({{source, target}});
}

bool FileSteps::copy(const QString& from, const QString& to)
{
    std::error_code ec;
    // copy_options::none makes the copy fail when the target exists.
    return fs::copy_file(fsPath(from), fsPath(to), fs::copy_options::none, ec) && !ec;
}

bool FileSteps::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

FileSteps* setFileSteps(FileSteps* steps)
{
    // The previous steps are returned so a test can restore them.
    return std::exchange(installedSteps(), steps);
}

void copyFolder(const QString& source, const QString& target)
{
    QSet<QString> visited;
    copyTree(existing(source), target, visited);
}

}  // namespace setup::files
