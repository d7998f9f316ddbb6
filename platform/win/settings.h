// The module's settings. The database password comes, in this order of precedence, from the
// environment variable VAZARI_DB_PASSWORD, from the line "password=..." under "[database]" in
// "vazari.ini" beside the module (read as written: every character after "=" but the blanks at
// the ends; between double quotes, exactly what they enclose), or from the default. An empty value
// counts as unset. The file is read as UTF-8, or as Windows-1252 when it is not valid UTF-8. The
// password is never logged, printed or shown.
#pragma once

#include <QString>

namespace settings {

inline constexpr const char* kPasswordEnv = "VAZARI_DB_PASSWORD";
inline constexpr const char* kSettingsFile = "vazari.ini";

QString databasePassword();

}  // namespace settings
