// Stand-ins for the operating-system calls the module makes: the system directory, the module's
// own folder, file existence, current folder and starting a program hidden; and the hardening of a
// process that holds the database's secrets.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace win {

// Environment variable naming the system directory (where the host keeps "pconf.vmf").
inline constexpr const char* kSystemDirEnv = "VAZARI_SYSTEM_DIR";

// The system directory: $VAZARI_SYSTEM_DIR, else ~/.velmora/system32. An empty variable makes the
// call fail, as the real call can.
QString systemDirectoryPath();

// Fills the buffer as the Windows call does: the path, a NUL, then the buffer's remaining blanks.
// Returns the path's length, or 0 on failure (no directory, or a path that does not fit).
int GetSystemDirectoryA(QString& buffer, int size);

// The folder of the running program, without a trailing separator; tests may override it.
QString moduleFolder();
void setModuleFolderOverride(std::optional<QString> folder);

// Turns a path written with "\" into one the file system takes, and finds an existing entry whose
// name differs only in case (file names are matched without regard to case).
QString nativePath(const QString& path);

// True when the path exists; a path ending in a separator asks whether the folder exists. Any
// failure gives false (existearchivo).
bool fileExists(const QString& path);

// Makes the folder the process's current folder; the result is true on success.
bool SetCurrentDirectoryA(const QString& folder);

// Starts a program by its full path, hidden, without a shell and without waiting. It gets this
// process's environment less the database password.
bool startHidden(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

// Keeps the memory of this process, which holds the database's key and patient data, to itself: no
// core file (a size limit of 0, which the programs it starts inherit) and not dumpable (no core
// handler gets it, and no debugger or reader of /proc of the same user reaches it). Called first
// thing in main. True when both took.
bool hardenProcess();

}  // namespace win
