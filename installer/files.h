// The installer's file operations. Paths are joined with the platform's separator; an existing
// entry whose name differs only in case is used in place of the name written (file names are
// matched without regard to case). No operation follows a symbolic link.
#pragma once

#include <QString>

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

// Replaces the target with a copy of the source: the copy goes to a temporary name beside the
// target and is renamed over it, so the old file stays whole until the new one is complete.
// Throws Failure.
void replaceFile(const QString& source, const QString& target);

// Copies the folder with everything in it into target, replacing files of the same names.
// Symbolic links are skipped and each folder is entered once. Throws Failure.
void copyFolder(const QString& source, const QString& target);

}  // namespace setup::files
