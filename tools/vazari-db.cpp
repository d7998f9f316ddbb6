// vazari-db <database>: reads a clinical database for inspection, with the module's own SQLite and
// cipher. The password comes from VAZARI_DB_PASSWORD or is asked for on the terminal, never from
// the command line; a plain file (a template, or a protected file of the earlier format) needs
// none. The file is opened read-only. SQL statements are read from the standard input and their
// rows printed with "|" between the columns; ".tables" lists the tables and ".quit" ends. The
// process writes no core file and cannot be traced, and the password is wiped once the key is
// derived.
#include "jet/cipher.h"
#include "jet/password.h"
#include "win/system.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// The password from the environment, which keeps no copy of it afterwards, or typed on the
// terminal without echo.
QString password()
{
    if (char* env = std::getenv("VAZARI_DB_PASSWORD")) {
        QString value = QString::fromLocal8Bit(env);
        explicit_bzero(env, std::strlen(env));
        unsetenv("VAZARI_DB_PASSWORD");
        return value;
    }
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return {};
    // The stream's buffer is ours, to be wiped with the line.
    char buffer[BUFSIZ];
    setvbuf(tty, buffer, _IOLBF, sizeof buffer);
    std::fputs("Password: ", tty);
    std::fflush(tty);
    termios saved{};
    const bool isTerminal = tcgetattr(fileno(tty), &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fileno(tty), TCSAFLUSH, &quiet);
    }
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, tty) != nullptr;
    if (isTerminal)
        tcsetattr(fileno(tty), TCSAFLUSH, &saved);
    std::fputs("\n", tty);
    std::fclose(tty);
    explicit_bzero(buffer, sizeof buffer);
    QString typed = read ? QString::fromLocal8Bit(line) : QString();
    explicit_bzero(line, sizeof line);
    while (typed.endsWith(QLatin1Char('\n')) || typed.endsWith(QLatin1Char('\r')))
        typed.chop(1);
    return typed;
}

constexpr char kDamagedPage[] = "vazari-db: the file is damaged: a page of it does not pass its check\n";

// A failure of a statement once the schema was read: a page that fails its check is damage (the
// key read the first page, so it is the right one); the SQL's own errors as SQLite gives them.
void reportError(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        std::fputs(kDamagedPage, stderr);
    else
        std::fprintf(stderr, "Error: %s\n", sqlite3_errmsg(db));
}

// Runs the statements in sql, printing a header and the rows of each; false on an error.
bool run(sqlite3* db, const std::string& sql)
{
    const char* rest = sql.c_str();
    while (*rest) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &st, &rest) != SQLITE_OK) {
            reportError(db);
            return false;
        }
        if (!st)
            continue;  // blanks or a comment
        const int columns = sqlite3_column_count(st);
        bool header = columns > 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (header) {
                for (int i = 0; i < columns; ++i)
                    std::printf("%s%s", i ? "|" : "", sqlite3_column_name(st, i));
                std::printf("\n");
                header = false;
            }
            for (int i = 0; i < columns; ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                std::printf("%s%s", i ? "|" : "", text ? reinterpret_cast<const char*>(text) : "");
            }
            std::printf("\n");
        }
        if (rc != SQLITE_DONE)
            reportError(db);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

// Reads the schema, the first thing any statement needs: SQLITE_OK, or the extended code of the
// failure.
int readSchema(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema LIMIT 1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    win::hardenProcess();
    if (argc != 2) {
        std::fprintf(stderr, "usage: vazari-db <database>   (password: VAZARI_DB_PASSWORD or asked for)\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "vazari-db: no such file: %s\n", argv[1]);
        return 1;
    }
    sqlite3* db = nullptr;
    try {
        QByteArray salt;
        const jet::detail::FileFormat format = jet::detail::fileFormat(path, &salt);
        if (format == jet::detail::FileFormat::Unknown) {
            std::fprintf(stderr, "vazari-db: not a database, or a damaged one: %s\n", argv[1]);
            return 1;
        }
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "vazari-db: cannot open %s\n", argv[1]);
            sqlite3_close(db);
            return 1;
        }
        if (format == jet::detail::FileFormat::Encrypted) {
            QString typed = password();
            const jet::detail::CipherKey key = jet::detail::deriveKey(typed, salt, false);
            jet::detail::wipe(typed);
            jet::detail::applyKey(db, path, key);
        }
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "vazari-db: %s\n", e.what());
        sqlite3_close(db);
        return 1;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (const int rc = readSchema(db); rc != SQLITE_OK) {
        if (rc == SQLITE_READONLY_ROLLBACK) {
            // A writer stopped in the middle of a commit left its journal, which only a read-write
            // open plays back: the file is sound, but cannot be read before that.
            std::fprintf(stderr,
                         "vazari-db: %s holds an unfinished write, kept in its journal beside it; the module "
                         "finishes it when it next opens the file, and vazari-db reads the file after that\n",
                         argv[1]);
        } else if ((rc & 0xff) == SQLITE_NOTADB) {
            // The first page does not match the key: the cipher cannot tell which is wrong.
            std::fprintf(stderr, "vazari-db: wrong password, or a damaged file\n");
        } else if ((rc & 0xff) == SQLITE_CORRUPT) {
            std::fputs(kDamagedPage, stderr);
        } else {
            std::fprintf(stderr, "vazari-db: cannot read %s: %s\n", argv[1], sqlite3_errmsg(db));
        }
        sqlite3_close(db);
        return 1;
    }

    const bool interactive = isatty(STDIN_FILENO);
    bool ok = true;
    std::string pending;
    std::string line;
    for (;;) {
        if (interactive)
            std::fputs(pending.empty() ? "vazari-db> " : "   ...> ", stdout);
        std::fflush(stdout);
        if (!std::getline(std::cin, line))
            break;
        if (pending.empty() && (line == ".quit" || line == ".exit"))
            break;
        if (pending.empty() && line == ".tables") {
            ok = run(db, "SELECT name FROM _jet_tables ORDER BY seq") && ok;
            continue;
        }
        pending += line + '\n';
        if (sqlite3_complete(pending.c_str())) {
            ok = run(db, pending) && ok;
            pending.clear();
        }
    }
    if (!pending.empty())
        ok = run(db, pending) && ok;
    sqlite3_close(db);
    return ok ? 0 : 1;
}
