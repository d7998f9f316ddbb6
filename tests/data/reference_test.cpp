#include "jet/jet.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

std::shared_ptr<jet::Database> reference()
{
    return jet::Database::open(QDir(QStringLiteral(VAZARI_BIN_DIR)).filePath("datagin.gio"));
}

TEST(ReferenceDatabase, OneTableOfCurvesPerChart)
{
    const auto db = reference();
    EXPECT_EQ(
        db->tableNames(),
        QStringList({"AltUtero", "CirAbd", "DBP", "Femur", "Intrauterino", "PesoFetal", "PesoMat", "Tallafetal"}));
    struct Chart {
        const char* table;
        int rows;
        int curves;
        const char* first;
        const char* last;
    } charts[] = {
        {"AltUtero", 14, 3, "13-14", "39-40"}, {"CirAbd", 31, 3, "12", "42"},       {"DBP", 16, 3, "26", "41"},
        {"Femur", 12, 3, "17-18", "39-40"},    {"Intrauterino", 13, 6, "28", "40"}, {"PesoFetal", 20, 3, "24", "43"},
        {"PesoMat", 14, 3, "13-14", "39-40"},  {"Tallafetal", 20, 6, "24", "43"},
    };
    for (const Chart& c : charts) {
        SCOPED_TRACE(c.table);
        const auto rows = db->openRecordset(c.table);
        EXPECT_EQ(rows->recordCount(), c.rows);
        EXPECT_EQ(rows->fieldCount(), 1 + c.curves);
        EXPECT_EQ(rows->fieldName(0), "Semana");
        EXPECT_EQ(rows->fieldDef(0).type, jet::FieldType::Text);
        EXPECT_EQ(rows->value(0).toString(), c.first);  // table order is the file's order
        rows->moveLast();
        EXPECT_EQ(rows->value(0).toString(), c.last);
    }
}

// Each curve is named as a clinician reads it: its centile, and for the charts by sex whether it
// is the girls' or the boys'.
TEST(ReferenceDatabase, CurvesNamedByCentileAndSex)
{
    const auto db = reference();
    const QStringList centiles = {"P10", "P50", "P90"};
    const QStringList bySex = {"P10 niñas", "P50 niñas", "P90 niñas", "P10 niños", "P50 niños", "P90 niños"};
    for (const QString& table : db->tableNames()) {
        SCOPED_TRACE(table.toStdString());
        const auto rows = db->openRecordset(table);
        QStringList curves;
        for (int f = 1; f < rows->fieldCount(); ++f)
            curves << rows->fieldName(f);
        EXPECT_EQ(curves, table == "Intrauterino" || table == "Tallafetal" ? bySex : centiles);
    }
}

TEST(ReferenceDatabase, ValuesAsPublished)
{
    const auto rows = reference()->openRecordset("AltUtero");
    EXPECT_EQ(rows->fieldName(1), "P10");
    EXPECT_DOUBLE_EQ(rows->value("P10").toDouble(), 11.7);
    EXPECT_DOUBLE_EQ(rows->value("P50").toDouble(), 13.5);
    EXPECT_DOUBLE_EQ(rows->value("P90").toDouble(), 15.2);
    const auto mat = reference()->openRecordset("PesoMat");
    EXPECT_DOUBLE_EQ(mat->value("P10").toDouble(), -2.1);  // a weight gain may be negative
    const auto talla = reference()->openRecordset("Tallafetal");
    EXPECT_EQ(talla->fieldName(4), "P10 niños");
}

}  // namespace
