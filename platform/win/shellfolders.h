// Stand-ins for the shell's special folders and for the drive letters the installer looks at.
// The program-files folder and the drives C: and D: are folders named by environment variables.
#pragma once

#include <QChar>
#include <QString>

namespace win {

// The shell's identifier of the program-files folder.
inline constexpr int CSIDL_PROGRAM_FILES = 0x26;

// Environment variable naming the program-files folder.
inline constexpr const char* kProgramFilesEnv = "VAZARI_PROGRAM_FILES";

// The program-files folder: $VAZARI_PROGRAM_FILES, else ~/.velmora (so a host laid out under
// ~/.velmora has its "Velmora" folder there, beside the default system directory). An empty
// variable makes the lookup fail.
QString programFilesPath();

// The shell's item list of a special folder, reduced to the path it stands for.
struct ItemIdList {
    QString path;
};

// 0 on success (the shell's S_OK); a folder other than program files, or a failed lookup, gives
// a non-zero result.
int SHGetSpecialFolderLocation(int csidl, ItemIdList& list);

// Fills the buffer of 260 characters as the Windows call does: the path, a NUL, then the buffer's
// remaining characters. False when the list is empty or its path does not fit.
bool SHGetPathFromIDListA(const ItemIdList& list, QString& buffer);

// Drive letters: VAZARI_DRIVE_C and VAZARI_DRIVE_D name the folders the drives C: and D: stand
// for. A drive exists when its variable names an existing folder.
inline constexpr const char* kDriveEnvPrefix = "VAZARI_DRIVE_";
inline constexpr int kFixedDrive = 2;

// The folder of the drive's root, or an empty text when the drive does not exist.
QString driveRootPath(QChar letter);

// The drive's type: 2 (a fixed disk) for every existing drive, 0 (unknown) otherwise.
int driveType(QChar letter);

}  // namespace win
