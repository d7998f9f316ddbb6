// The scripting runtime's file-system object as the installer uses it: drives and their type,
// whether a folder or file exists, and the copy of a folder tree. The drives are the platform's
// stand-ins (win/shellfolders.h).
#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

namespace setup {

class FileSystemObject {
public:
    virtual ~FileSystemObject() = default;
    virtual bool DriveExists(QChar letter) const;
    virtual int DriveType(QChar letter) const;  // 2: a fixed disk
    virtual bool FolderExists(const QString& path) const;
    virtual bool FileExists(const QString& path) const;
    // Copies the folder and everything in it, replacing files of the same names; throws Failure.
    virtual void CopyFolder(const QString& source, const QString& target) const;
};

// Creates the object by its name, "Scripting.FileSystemObject"; throws Failure when it cannot.
using FileSystemFactory = std::function<std::unique_ptr<FileSystemObject>()>;
std::unique_ptr<FileSystemObject> createFileSystemObject();

}  // namespace setup
