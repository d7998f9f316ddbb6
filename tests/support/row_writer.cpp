// A second module process for the tests of two writers on one patient: it stores one column of the
// patient's row of a table, editing the first row when there is one and adding it otherwise, as
// another module instance showing the same patient would.
#include "jet/jet.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: row_writer <database> <password> <table> <patient> <column> <value>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString password = QString::fromLocal8Bit(argv[2]);
    const QString table = QString::fromLocal8Bit(argv[3]);
    const int patient = std::atoi(argv[4]);
    const QString column = QString::fromLocal8Bit(argv[5]);
    const QString value = QString::fromUtf8(argv[6]);
    try {
        auto db = jet::Database::open(path, password);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(table).arg(patient));
        if (rs->recordCount() > 0) {
            rs->edit();
        } else {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), patient);
        }
        rs->setValue(column, value);
        rs->update();
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
