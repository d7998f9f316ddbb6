/*
 * Implements the file-system object by handing each query to the platform's drive helpers or to
 * the installer's file functions. createFileSystemObject returns a new default instance, and the
 * virtual methods let tests put in objects of their own.
 */
#include "filesystemobject.h"

#include "files.h"
#include "win/shellfolders.h"

namespace setup {

bool FileSystemObject::DriveExists(QChar letter) const
{
    // A drive counts as present when the platform gives a root path for its letter.
    return !win::driveRootPath(letter).isEmpty();
}

int FileSystemObject::DriveType(QChar letter) const
{
    return win::driveType(letter);
}

bool FileSystemObject::FolderExists(const QString& path) const
{
    return files::isFolder(path);
}

bool FileSystemObject::FileExists(const QString& path) const
{
    return files::isFile(path);
}

void FileSystemObject::CopyFolder(const QString& source, const QString& target) const
{
    files::copyFolder(source, target);
}

std::unique_ptr<FileSystemObject> createFileSystemObject()
{
    return std::make_unique<FileSystemObject>();
}

}  // namespace setup
