// mkdatagin <output path> <csv>...: writes the reference database "datagin.gio", one table per
// growth chart, from CSV files named after the tables. Each file's first column is the week label
// (kept as text, exactly as the entry window writes it); every further column is one curve.
#include "freshfile.h"
#include "jet/jet.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>

namespace {

void addTable(jet::Database& db, const QString& csvPath)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + csvPath.toStdString());
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(u',');
    if (header.size() < 2)
        throw std::runtime_error("no curves in " + csvPath.toStdString());

    const QString name = QFileInfo(csvPath).completeBaseName();
    jet::TableDef table(name);
    jet::Field week(header[0], jet::FieldType::Text, 10);
    week.setAllowZeroLength(true);
    table.appendField(week);
    for (int i = 1; i < header.size(); ++i)
        table.appendField(jet::Field(header[i], jet::FieldType::Double));
    db.appendTable(table);

    const auto rows = db.openRecordset(name);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(u',');
        if (cells.size() != header.size())
            throw std::runtime_error("bad row in " + csvPath.toStdString() + ": " + line.toStdString());
        rows->addNew();
        rows->setValue(header[0], cells[0]);
        for (int i = 1; i < cells.size(); ++i) {
            bool ok = false;
            const double value = cells[i].toDouble(&ok);  // "." as decimal point, whatever the locale
            if (!ok)
                throw std::runtime_error("not a number in " + csvPath.toStdString() + ": " + line.toStdString());
            rows->setValue(header[i], value);
        }
        rows->update();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkdatagin <output path> <csv>...\n");
        return 2;
    }
    return tools::writeAfresh("mkdatagin", argv[1], [&](const QString& path) {
        jet::Database::create(path);
        const auto db = jet::Database::open(path);
        db->beginTrans();
        for (int i = 2; i < argc; ++i)
            addTable(*db, QString::fromLocal8Bit(argv[i]));
        db->commitTrans();
    });
}
