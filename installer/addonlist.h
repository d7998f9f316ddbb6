// The host's add-on list "velmoradir.vmf": lines of text in the system's code page, two per
// add-on, the caption and then the program's path below "Complementos".
#pragma once

#include <QString>

namespace setup::addonlist {

inline constexpr const char* kFileName = "velmoradir.vmf";
inline constexpr const char* kCaption = "Vazora-Durivurezo";
inline constexpr const char* kProgram = "Varoze_Raz\\vazari.exe";

// True when a line of the list contains the module's caption, without regard to case. Throws
// Failure when the list cannot be read.
bool namesModule(const QString& path);

// Appends the caption and the program's line, each followed by CR LF; a list that is not empty and
// does not end with a line break gets one first. Throws Failure.
void appendModule(const QString& path);

}  // namespace setup::addonlist
