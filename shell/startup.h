// The start-up rules that need no window: the command line, the configuration file and the
// "DEFAULT" database location.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace startup {

// The patient identifier from the whole command-line text: the enclosing characters are dropped
// unexamined, the rest read as a number by the platform's rule (blanks around it ignored, a
// fraction rounded half to even). No value means the process ends silently: fewer than three
// characters, or a text that is no number in the 16-bit range.
std::optional<std::int16_t> patientFromCommandLine(const QString& commandLine);

// The first line of the file: up to its first CR LF, LF or lone CR; empty when the file is
// missing or empty.
QString firstLine(const QString& path);

// The database path from the first line of "pconf.vmf" and the module's folder: "DEFAULT" names
// DEFAULT.mdb in the folder left when the last 23 characters are cut from the module's folder
// (the host's folder); a folder shorter than that leaves "DEFAULT".
QString databasePath(const QString& configLine, const QString& moduleFolder);

// The database path made absolute, once, for every connection of the run: a backslash read as the
// separator, a relative path taken against the folder the module was started in, and each name
// matched without regard to case. An empty path stays empty.
QString resolveDatabasePath(const QString& path, const QString& startFolder);

}  // namespace startup

// Cuts a text at its first NUL character (texts filled in by system calls).
QString StripTerminator(const QString& text);
