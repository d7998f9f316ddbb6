// mkbasegin <output path>: writes the template database "basegin.gio" from the schema catalogue,
// replacing a file already at that path.
#include "schema/schema.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkbasegin <output path>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);

    if (QFile::exists(path) && !QFile::remove(path)) {
        std::fprintf(stderr, "mkbasegin: cannot remove %s\n", argv[1]);
        return 1;
    }
    try {
        schema::writeTemplate(path);
    } catch (const std::exception& e) {
        QFile::remove(path);  // never leave a half-written template behind
        std::fprintf(stderr, "mkbasegin: %s\n", e.what());
        return 1;
    }
    return 0;
}
