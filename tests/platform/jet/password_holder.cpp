// A process that opens a database with a password and then holds it open, for the test that looks
// through its memory for the password. The password comes on the standard input, so that neither
// the command line nor the environment holds it; this program wipes its own copies once the
// database is open, and whatever copy is left is the engine's.
#include "jet/jet.h"

#include <QString>

#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: password_holder <database>  (the password on the standard input)\n");
        return 2;
    }
    char line[256] = {};
    ssize_t length = 0;
    while (length < static_cast<ssize_t>(sizeof line) - 1) {
        const ssize_t n = ::read(STDIN_FILENO, line + length, 1);
        if (n <= 0 || line[length] == '\n')
            break;
        length += n;
    }
    QString password = QString::fromUtf8(line, length);
    explicit_bzero(line, sizeof line);
    try {
        const auto db = jet::Database::open(QString::fromLocal8Bit(argv[1]), password);
        const auto again = jet::Database::open(QString::fromLocal8Bit(argv[1]), password);  // the cached key
        again->tableNames();
        explicit_bzero(password.data(), static_cast<size_t>(password.capacity()) * sizeof(QChar));
        password.clear();
        std::printf("ready\n");
        std::fflush(stdout);
        char c = 0;
        while (::read(STDIN_FILENO, &c, 1) > 0) { }
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
