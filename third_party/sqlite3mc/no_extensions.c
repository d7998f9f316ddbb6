/* Extension loading is compiled out; SQLiteCpp still links its entry point. */
#include "sqlite3.h"

int sqlite3_load_extension(sqlite3* db, const char* file, const char* entry, char** error)
{
    (void)db;
    (void)file;
    (void)entry;
    if (error)
        *error = sqlite3_mprintf("extension loading is not available");
    return SQLITE_ERROR;
}
