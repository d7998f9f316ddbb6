// The module's settings. The database password comes, in this order of precedence, from the
// environment variable VAZARI_DB_PASSWORD, from the key "database/password" of "vazari.ini" beside
// the module, or from the default. It is never logged, printed or shown.
#pragma once

#include <QString>

namespace settings {

inline constexpr const char* kPasswordEnv = "VAZARI_DB_PASSWORD";
inline constexpr const char* kSettingsFile = "vazari.ini";

QString databasePassword();

}  // namespace settings
