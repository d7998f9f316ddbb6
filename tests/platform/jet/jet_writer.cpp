// A second module process for the concurrency test: adds rows and raises a shared counter, as two
// module instances working on two patients would.
#include "jet/jet.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: jet_writer <database> <password> <rows> <patient>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString password = QString::fromLocal8Bit(argv[2]);
    const int rows = std::atoi(argv[3]);
    const int patient = std::atoi(argv[4]);
    try {
        auto db = jet::Database::open(path, password);
        auto exams = db->openRecordset(QStringLiteral("SELECT * FROM AscultaIn WHERE ID = %1").arg(patient));
        auto counter = db->openRecordset(QStringLiteral("Contador"));
        for (int i = 0; i < rows; ++i) {
            exams->addNew();
            exams->setValue(QStringLiteral("ID"), patient);
            exams->setValue(QStringLiteral("Orden"), i);
            exams->update();
            for (;;) {
                counter->edit();
                counter->setValue(QStringLiteral("N"), counter->value(QStringLiteral("N")).toInt() + 1);
                try {
                    counter->update();
                    break;
                } catch (const jet::Error& e) {
                    if (e.kind() != jet::ErrorKind::WriteConflict)
                        throw;
                    counter->cancelUpdate();  // the other process got there first: read again
                }
            }
        }
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
