// The installer's file operations. Paths are joined with the platform's separator; an existing
// entry whose name differs only in case is used in place of the name written (file names are
// matched without regard to case). No operation follows a symbolic link.
#pragma once

#include <QString>

#include <vector>

namespace setup::files {

// Folder and name joined with one separator.
QString join(const QString& folder, const QString& name);

// The path of the existing entry that matches without regard to case, else the path as given.
QString existing(const QString& path);

bool isFile(const QString& path);
bool isFolder(const QString& path);
bool exists(const QString& path);  // as a file or a folder

// Creates the folder (its parent must exist); throws Failure.
void makeFolder(const QString& path);

// One file to put in place: a copy of the source under the target's name.
struct Replacement {
    QString source;
    QString target;
};

// Replaces every target with a copy of its source, all or none. Each source is copied to a
// temporary name beside its target first; only when every copy is complete are they renamed over
// the targets, the old files kept aside until the last rename is done. A failure removes the
// temporaries and puts every old file back as it was. A folder in a target's place fails.
// Throws Failure.
void replaceFiles(const std::vector<Replacement>& replacements);

// replaceFiles of one file.
void replaceFile(const QString& source, const QString& target);

// The two steps of a replacement that the file system can refuse midway (a full disk, a file in
// use): the copy of a file's bytes to a new file, and a rename over an existing name. Each returns
// false when refused. Tests put in steps of their own.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    virtual bool copy(const QString& from, const QString& to);
    virtual bool rename(const QString& from, const QString& to);
};

// Makes steps the ones every replacement takes (nullptr: the file system's own); returns the
// previous ones.
FileSteps* setFileSteps(FileSteps* steps);

// Copies the folder with everything in it into target, replacing files of the same names.
// Symbolic links are skipped and each folder is entered once. Throws Failure.
void copyFolder(const QString& source, const QString& target);

}  // namespace setup::files
