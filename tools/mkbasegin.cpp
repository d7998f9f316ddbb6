// mkbasegin <output path>: writes the template database "basegin.gio" from the schema catalogue,
// replacing a file already at that path.
#include "freshfile.h"
#include "schema/schema.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkbasegin <output path>\n");
        return 2;
    }
    return tools::writeAfresh("mkbasegin", argv[1], [](const QString& path) { schema::writeTemplate(path); });
}
