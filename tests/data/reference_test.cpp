#include "jet/jet.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <optional>
#include <string>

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

// Cells of each chart's table as its standard publishes them: values of the published centile
// tables (for AltUtero and PesoMat, whose rows lie at mid-weeks, of the standard's published
// equations, which reproduce its table), to the precision the sources give them.
TEST(ReferenceDatabase, PublishedCells)
{
    struct Cell {
        const char* table;
        const char* week;
        const char* curve;
        double value;
        double tolerance;  // half the last digit given
    } cells[] = {
        // Papageorghiou et al., BMJ 2016 (INTERGROWTH-21st symphysis-fundal height), cm.
        {"AltUtero", "27-28", "P50", 27.2, 0.05},
        {"AltUtero", "39-40", "P10", 35.0, 0.05},
        {"AltUtero", "39-40", "P90", 40.2, 0.05},
        // Papageorghiou et al., Lancet 2014 (INTERGROWTH-21st fetal growth): abdominal
        // circumference in cm, biparietal diameter in mm, femur length in cm.
        {"CirAbd", "20", "P50", 14.8, 0.05},
        {"CirAbd", "28", "P50", 23.3, 0.05},
        {"CirAbd", "36", "P50", 31.3, 0.05},
        {"CirAbd", "40", "P50", 35.0, 0.05},
        {"DBP", "26", "P10", 64.0, 0.05},
        {"DBP", "26", "P50", 67.6, 0.05},
        {"DBP", "30", "P50", 78.9, 0.05},
        {"DBP", "36", "P50", 91.2, 0.05},
        {"DBP", "40", "P50", 94.9, 0.05},
        {"Femur", "21-22", "P50", 3.5, 0.05},
        {"Femur", "29-30", "P50", 5.4, 0.05},
        {"Femur", "39-40", "P50", 7.1, 0.05},
        // Villar et al., Lancet 2016 and Lancet 2014 (INTERGROWTH-21st size at birth), g and mm.
        {"Intrauterino", "32", "P50 niñas", 1640, 0},
        {"Intrauterino", "33", "P50 niñas", 1860, 0},
        {"Tallafetal", "24", "P10 niñas", 285, 0},
        {"Tallafetal", "24", "P10 niños", 289, 0},
        {"Tallafetal", "25", "P10 niñas", 297, 0},
        // Hadlock et al., Radiology 1991 (estimated fetal weight), g: 3619 g at 40 weeks, the 10th
        // and 90th centiles 0.830 and 1.170 times the 50th.
        {"PesoFetal", "40", "P50", 3619, 0},
        {"PesoFetal", "40", "P10", 0.830 * 3619, 0.001 * 3619},
        {"PesoFetal", "40", "P90", 1.170 * 3619, 0.001 * 3619},
        // Cheikh Ismail et al., BMJ 2016 (INTERGROWTH-21st gestational weight gain), kg.
        {"PesoMat", "27-28", "P50", 7.2, 0.05},
        {"PesoMat", "39-40", "P10", 8.5, 0.05},
        {"PesoMat", "39-40", "P90", 19.8, 0.05},
    };
    const auto db = reference();
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.table) + " " + c.week + " " + c.curve);
        const auto rows = db->openRecordset(QString::fromUtf8(c.table));
        std::optional<double> value;
        for (; !rows->eof(); rows->moveNext()) {
            if (rows->value(0).toString() == QString::fromUtf8(c.week))
                value = rows->value(QString::fromUtf8(c.curve)).toDouble();
        }
        ASSERT_TRUE(value.has_value()) << "no such week";
        EXPECT_LE(std::abs(*value - c.value), c.tolerance + 1e-9) << *value;
    }
}

}  // namespace
