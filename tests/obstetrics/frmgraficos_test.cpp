/*
 * Tests the charts feature from the menu. A tree node opens a chooser whose combo selects a chart;
 * its "Command2" button opens a chart window, or rebuilds the one already open. Patient
 * measurements are seeded into per-chart tables of the test database. Reference curves come from
 * the module's "datagin.gio" file, which some tests replace with a hand-built table. The build
 * runs after the click returns, so graficar waits for isBuilt before any check. The tests then
 * read the window's series, axes, legend, table cells and scene text items to check values,
 * layout, colours and messages.
 */
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmgraficos.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "printers.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>
#include <set>

namespace {

class Graficos : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // If the base setup failed fatally, the menu may not exist, so nothing more is done.
        if (HasFatalFailure())
            return;
        // Active, as the user's screen has it: a click in one window raises that window at once.
        menu->activateWindow();
        // The test stops unless the menu is actually active. Clicks below then raise windows as
        // they would on a user's screen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }

    // Appends a measurement for patient id with Semana and Valor stored as text. This lets tests
    // store blanks, words and comma decimals that the chart must reject.
    void seed(const QString& table, int id, const QString& semana, const QString& valor)
    {
        auto rs = db->openRecordset("SELECT * FROM " + table + " WHERE ID = " + QString::number(id));
        rs->addNew();
        rs->setValue("ID", id);
        rs->setValue("Semana", semana);
        rs->setValue("Valor", valor);
        rs->update();
    }
    // Replaces the module's reference database by one table with these fields (the first a text,
    // the others as given) and rows.
    void referenceOf(const QString& table, const std::vector<std::pair<QString, jet::FieldType>>& curves,
                     const std::vector<QVariantList>& rows)
    {
        // Any existing file is removed first, so the new database holds only this one table. A
        // file that cannot be removed fails the test.
        const QString path = host.layout().moduleFolder() + "/datagin.gio";
        ASSERT_TRUE(!QFile::exists(path) || QFile::remove(path));
        jet::Database::create(path);
        auto ref = jet::Database::open(path);
        jet::TableDef def(table);
        // The week field allows zero length so that a row labelled "" can be stored.
        jet::Field week("Semana", jet::FieldType::Text, 10);
        week.setAllowZeroLength(true);
        def.appendField(week);
        for (const auto& [name, type] : curves) {
            jet::Field f(name, type);
            if (type == jet::FieldType::Text)
                f.setAllowZeroLength(true);
            def.appendField(f);
        }
        ref->appendTable(def);
        auto rs = ref->openRecordset(table);
        for (const QVariantList& row : rows) {
            rs->addNew();
            for (int i = 0; i < row.size(); ++i)
                rs->setValue(rs->fieldName(i), row[i]);
            rs->update();
        }
    }

    FrmDatGraf* chooser() { return WindowTest::window<FrmDatGraf>(); }
    FrmGraficos* chart() { return WindowTest::window<FrmGraficos>(); }
    QTableView* grid() { return control<QTableView>(chooser(), "DBGrid1"); }
    // The chooser's measurements, the model its grid shows.
    jet::RecordsetModel* gridModel() { return qobject_cast<jet::RecordsetModel*>(grid()->model()); }
    void openChooser()
    {
        menu->tree()->nodeClick("Grafic");
        ASSERT_NE(chooser(), nullptr);
    }
    // Setting the index alone does not emit activated, so the signal is emitted by hand, as a
    // user's pick would emit it. A text missing from the list fails the test first.
    void choose(const QString& text)
    {
        win::ComboBox* combo = control<win::ComboBox>(chooser(), "Combo1");
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // "Graficar", then the build.
    FrmGraficos* graficar()
    {
        // Returns null when no chart window opened, for example when the reference curves could
        // not be read. Otherwise it waits until the deferred build has finished.
        QTest::mouseClick(control<QPushButton>(chooser(), "Command2"), Qt::LeftButton);
        FrmGraficos* w = chart();
        if (!w)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isBuilt(); }));
        return w;
    }
    QLineSeries* series(FrmGraficos* w, const QString& name)
    {
        for (QAbstractSeries* s : w->chart()->series()) {
            if (s->name() == name)
                return qobject_cast<QLineSeries*>(s);
        }
        return nullptr;
    }
    // The rows of a series' points, numbered from 1, with their values.
    std::vector<std::pair<int, double>> points(QXYSeries* s)
    {
        // A point's x is its zero-based category index; rounding and adding 1 gives the row number
        // that rowLabel uses. For example, x = 2 is row 3.
        std::vector<std::pair<int, double>> result;
        for (const QPointF& p : s->points())
            result.emplace_back(qRound(p.x()) + 1, p.y());
        return result;
    }
    // Rows are numbered from 1; a label that is not found gives 0.
    int rowOf(FrmGraficos* w, const QString& label)
    {
        for (int r = 1; r <= w->rowCount(); ++r) {
            if (w->rowLabel(r) == label)
                return r;
        }
        return 0;
    }

    void clearTable(const QString& table)
    {
        auto rs = db->openRecordset(table);
        // Always deletes the first remaining record until the count reaches zero, so deletions
        // never skip rows.
        while (rs->recordCount() > 0) {
            rs->moveFirst();
            rs->deleteCurrent();
        }
    }
    // What the chart draws as text: every visible text item of its scene.
    std::vector<QGraphicsTextItem*> drawnTexts(FrmGraficos* w)
    {
        std::vector<QGraphicsTextItem*> texts;
        for (QGraphicsItem* item : w->Chart()->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            // Hidden items and items with only blank text are skipped, so only text a user can see
            // is checked.
            if (text && text->isVisible() && !text->toPlainText().trimmed().isEmpty())
                texts.push_back(text);
        }
        return texts;
    }
    // The reference table as the module's "datagin.gio" holds it: each curve's value by week label.
    std::map<QString, std::map<QString, double>> referenceCurves(const QString& table)
    {
        auto ref = jet::Database::open(host.layout().moduleFolder() + "/datagin.gio");
        auto rs = ref->openRecordset(table);
        std::map<QString, std::map<QString, double>> curves;
        for (; !rs->eof(); rs->moveNext()) {
            for (int f = 1; f < rs->fieldCount(); ++f)
                curves[rs->fieldName(f)][rs->value(0).toString()] = rs->value(f).toDouble();
        }
        return curves;
    }
};

// The eight charts: their entry, table and a few measurements of the patient.
struct ChartCase {
    // The chooser's combo text for the chart.
    const char* entry;
    // The patient table that the chart reads measurements from.
    const char* table;
    std::vector<std::pair<const char*, const char*>> measurements;
};
// The measurements are seeded for patient 1 in the tests that run through every chart.
const ChartCase kCharts[] = {
    {"Altura del útero", "AltUtero", {{"13-14", "13"}, {"23-24", "22"}, {"35-36", "32"}}},
    {"Cir. Abdominal", "CirAbd", {{"12", "6"}, {"20", "15"}, {"33", "29"}, {"42", "37"}}},
    {"D.B.P.", "DBP", {{"26", "68"}, {"32", "84"}, {"40", "95"}}},
    {"Longitud del fémur", "Femur", {{"17-18", "2.4"}, {"27-28", "5.3"}, {"37-38", "7.2"}}},
    {"Crecimiento intrauterino", "Intrauterino", {{"28", "1050"}, {"34", "2200"}, {"40", "3300"}}},
    {"Peso fetal", "PesoFetal", {{"24", "680"}, {"32", "1900"}, {"41", "3600"}}},
    {"Peso materno", "PesoMat", {{"13-14", "58"}, {"25-26", "63"}, {"37-38", "69"}}},
    {"Talla fetal", "Tallafetal", {{"24", "320"}, {"33", "435"}, {"43", "510"}}},
};

// Contrast of a colour against white, as the accessibility guidelines reckon it.
double contrastOnWhite(const QColor& c)
{
    // Linearises one 0..1 channel: small values scale linearly, larger ones follow the 2.4 power
    // curve.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance = 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    // White's luminance is 1, so the ratio runs from 1 for white to 21 for black (1.05 / 0.05).
    return 1.05 / (luminance + 0.05);
}

double distance(const QColor& a, const QColor& b)
{
    // The straight-line distance between two colours in 0..255 RGB space; black to white is about
    // 441.
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

QColor colourOf(QAbstractSeries* s)
{
    // A scatter series carries its fill in color(), while a line series carries its colour in its
    // pen.
    if (auto* scatter = qobject_cast<QScatterSeries*>(s))
        return scatter->color();
    return static_cast<QXYSeries*>(s)->pen().color();
}

// With no measurements, the default first entry charts AltUtero. The window shows a waiting label
// until its deferred build draws the reference curves and an empty patient series.
TEST_F(Graficos, GraficarDrawsTheReferenceCurvesWithTheTitles)
{
    openChooser();
    QTest::mouseClick(control<QPushButton>(chooser(), "Command2"), Qt::LeftButton);
    FrmGraficos* w = chart();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Gráficos");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->topTw(), 0);
    // The window is 90 twips wider than the 10680-twip chart, to make room for its borders.
    EXPECT_NEAR(w->widthTw(), 10680 + 90, 15);  // grown by the borders to hold the chart
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    EXPECT_FALSE(menu->tree()->isEnabled());
    // Built once the opener's handler has returned.
    EXPECT_FALSE(w->isBuilt());
    QLabel* label = control<QLabel>(w, "Label1");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Creando gráficas...");
    EXPECT_FALSE(w->Chart()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isBuilt(); }));
    EXPECT_TRUE(w->Chart()->isVisible());
    EXPECT_FALSE(label->isVisible());

    EXPECT_EQ(w->chart()->title(), "Altura del útero");
    EXPECT_EQ(w->valueAxis()->titleText(), "Long. en centímetros");
    EXPECT_EQ(w->weekAxis()->titleText(), "SEMANAS");
    EXPECT_EQ(w->tabla(), "AltUtero");
    // Column 1 is always the patient; the columns after it are the reference curves, one per field
    // of the reference table.
    ASSERT_EQ(w->columnCount(), 4);
    EXPECT_EQ(w->columnLabel(1), "Paciente");
    EXPECT_EQ(w->columnLabel(2), "P10");
    EXPECT_EQ(w->columnLabel(3), "P50");
    EXPECT_EQ(w->columnLabel(4), "P90");
    ASSERT_EQ(w->rowCount(), 14);
    EXPECT_EQ(w->rowLabel(1), "13-14");
    EXPECT_EQ(w->rowLabel(14), "39-40");
    EXPECT_EQ(w->cellText(1, 3), "13.5");
    EXPECT_EQ(w->weekAxis()->categoriesLabels().first(), "13-14");
    // No measurements: the curves and the empty series "Paciente".
    ASSERT_NE(series(w, "Paciente"), nullptr);
    EXPECT_EQ(series(w, "Paciente")->count(), 0);
    ASSERT_NE(series(w, "P50"), nullptr);
    EXPECT_EQ(series(w, "P50")->count(), 14);
    // P50's first point is row 1 at 13.5, the same value as cell (1, 3).
    EXPECT_EQ(points(series(w, "P50")).front(), (std::pair<int, double>{1, 13.5}));
    EXPECT_TRUE(boxes.shown().empty());

    w->close();  // the close box: the tree is enabled although the chooser is open
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_NE(chooser(), nullptr);
}

// Only patient 1's rows with a known week and a plain number are drawn. When a week repeats, the
// later row wins.
TEST_F(Graficos, MeasurementsAtTheirWeeksTheLaterOneWinning)
{
    seed("AltUtero", 1, "17-18", "16");
    seed("AltUtero", 1, "13-14", "12.5");
    seed("AltUtero", 1, "", "10");         // no week: not drawn
    seed("AltUtero", 1, "99-100", "5");    // no such week
    seed("AltUtero", 1, "15-16", "doce");  // not a number
    // The comma is not accepted as a decimal point, so this value is dropped.
    seed("AltUtero", 1, "21-22", "28,5");  // a decimal comma, stored by an earlier build: no number
    seed("AltUtero", 1, "17-18", "17");    // the same week again
    seed("AltUtero", 2, "19-20", "18");    // another patient
    openChooser();
    // Moves the chooser off its first row so the check below shows that the build resets it.
    gridModel()->setCurrentRow(4);
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cellText(rowOf(w, "13-14"), 1), "12.5");
    EXPECT_EQ(w->cellText(rowOf(w, "17-18"), 1), "17");
    EXPECT_EQ(w->cellText(rowOf(w, "15-16"), 1), "");
    EXPECT_EQ(w->cellText(rowOf(w, "19-20"), 1), "");
    // The patient has points at row 1 (13-14) and row 3 (17-18). The 15-16 and 21-22 values are
    // not numbers, and the other rows' weeks are blank, missing from the table or another
    // patient's.
    EXPECT_EQ(points(series(w, "Paciente")), (std::vector<std::pair<int, double>>{{1, 12.5}, {3, 17.0}}));
    // The build leaves the chooser on its first measurement.
    EXPECT_EQ(gridModel()->currentRow(), 0);
    EXPECT_EQ(grid()->selectionModel()->selectedRows().value(0).row(), 0);
}

TEST_F(Graficos, ValueAxisIsFixedForDbpAndFetalLength)
{
    struct Case {
        const char* entry;
        const char* table;
        int columns;
        double min, max;  // max < min: automatic
    };
    // DBP and Talla fetal get fixed ranges. The weight charts set -1 below 0 to mark an automatic
    // axis.
    const Case cases[] = {
        {"D.B.P.", "DBP", 4, 60, 110},
        {"Talla fetal", "Tallafetal", 7, 300, 550},
        {"Peso fetal", "PesoFetal", 4, 0, -1},
        {"Crecimiento intrauterino", "Intrauterino", 7, 0, -1},
    };
    // 150 lies above the fixed DBP maximum and must not widen it. 9000 must widen the automatic
    // fetal-weight axis instead.
    seed("DBP", 1, "26", "150");  // outside the fixed axis
    seed("PesoFetal", 1, "24", "9000");
    openChooser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmGraficos* w = graficar();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->tabla(), c.table);
        EXPECT_EQ(w->columnCount(), c.columns);
        if (c.max > c.min) {
            EXPECT_EQ(w->valueAxis()->min(), c.min);
            EXPECT_EQ(w->valueAxis()->max(), c.max);
        } else {
            // Automatic: every value drawn lies on the axis.
            for (QAbstractSeries* s : w->chart()->series()) {
                // The cast assumes every series on the chart is an XY series, whether it is a line
                // or a scatter.
                for (const QPointF& p : static_cast<QXYSeries*>(s)->points()) {
                    EXPECT_GE(p.y(), w->valueAxis()->min());
                    EXPECT_LE(p.y(), w->valueAxis()->max());
                }
            }
        }
        w->close();
    }
    // Intrauterino has six reference columns, split by sex.
    choose("Crecimiento intrauterino");
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->columnLabel(2), "P10 niñas");
    EXPECT_EQ(w->columnLabel(7), "P90 niños");
}

TEST_F(Graficos, GraficarWhileOpenRebuildsForTheChartChosenNow)
{
    seed("CirAbd", 1, "20", "15");
    openChooser();
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    choose("Cir. Abdominal");
    // Changing the combo alone leaves the open chart as it was; only Graficar rebuilds it.
    EXPECT_EQ(w->tabla(), "AltUtero");  // the choice alone changes nothing
    QTest::mouseClick(control<QPushButton>(chooser(), "Command2"), Qt::LeftButton);
    // The same window is reused. It is unbuilt again until the deferred rebuild finishes.
    EXPECT_EQ(chart(), w);
    EXPECT_FALSE(w->isBuilt());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isBuilt(); }));
    EXPECT_EQ(w->tabla(), "CirAbd");
    EXPECT_EQ(w->chart()->title(), "Cir. Abdominal");
    EXPECT_EQ(w->rowCount(), 31);
    EXPECT_EQ(w->rowLabel(1), "12");
    EXPECT_EQ(w->cellText(rowOf(w, "20"), 1), "15");
    EXPECT_EQ(w->topTw(), 0);
}

TEST_F(Graficos, EmptyAndNonNumericReferenceValuesAreSkipped)
{
    // Column A is a Double and B is Text. 13-14 holds a Null A and a non-numeric B, 15-16 appears
    // twice, and one row has an empty label.
    referenceOf("AltUtero", {{"A", jet::FieldType::Double}, {"B", jet::FieldType::Text}},
                {{"13-14", QVariant(), "x"}, {"15-16", 2.5, "3"}, {"15-16", 4.0, ""}, {"", 1.0, "2"}});
    seed("AltUtero", 1, "15-16", "7");
    openChooser();
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    // Each reference row becomes a row of its own, including the repeated label and the empty one.
    ASSERT_EQ(w->rowCount(), 4);
    EXPECT_EQ(w->columnLabel(3), "B");
    // Cells show the stored text as it is: a Null is empty and "x" stays "x", though neither
    // yields a point.
    EXPECT_EQ(w->cellText(1, 2), "");
    EXPECT_EQ(w->cellText(1, 3), "x");
    // A skips row 1's Null. B skips row 1's "x" and row 3's empty text.
    EXPECT_EQ(points(series(w, "A")), (std::vector<std::pair<int, double>>{{2, 2.5}, {3, 4.0}, {4, 1.0}}));
    EXPECT_EQ(points(series(w, "B")), (std::vector<std::pair<int, double>>{{2, 3.0}, {4, 2.0}}));
    // The first row of a repeated label takes the measurement; every row keeps its own category.
    EXPECT_EQ(points(series(w, "Paciente")), (std::vector<std::pair<int, double>>{{2, 7.0}}));
    EXPECT_EQ(w->weekAxis()->count(), 4);
}

// Each way of failing to read the curves shows a single untitled box: a common heading followed by
// the specific reason. No chart window opens, and the chooser stays open.
TEST_F(Graficos, NoReferenceCurvesNoChartWindow)
{
    const QString path = host.layout().moduleFolder() + "/datagin.gio";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"no file", [&] { ASSERT_TRUE(QFile::remove(path)); }, "No se encontró el archivo de la base de datos."},
        {"no table",
         [&] {
             // The file exists, but its only table has another name, so AltUtero is missing.
             referenceOf("CirAbd", {{"P50", jet::FieldType::Double}}, {{"12", 1.0}});
         },
         "Falta en la base de datos una tabla que usa esta ventana."},
        {"no rows",
         [&] {
             // The AltUtero table exists but has no rows.
             referenceOf("AltUtero", {{"P50", jet::FieldType::Double}}, {});
         },
         "La tabla AltUtero no tiene valores de referencia."},
    };
    openChooser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded boxes are cleared for each case so the count of one is per case.
        boxes.clear();
        c.arrange();
        QTest::mouseClick(control<QPushButton>(chooser(), "Command2"), Qt::LeftButton);
        EXPECT_EQ(chart(), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudieron leer las curvas de referencia!"));
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.reason))) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(boxes.shown()[0].title, "");
        EXPECT_NE(chooser(), nullptr);
    }
    // A chart already open for another chart closes when the new one has no curves.
    referenceOf("AltUtero", {{"P50", jet::FieldType::Double}}, {{"13-14", 1.0}});
    // With valid curves the first chart opens. Peso fetal then needs PesoFetal, which this file
    // lacks, so the open chart closes.
    ASSERT_NE(graficar(), nullptr);
    choose("Peso fetal");
    boxes.clear();
    QTest::mouseClick(control<QPushButton>(chooser(), "Command2"), Qt::LeftButton);
    EXPECT_EQ(chart(), nullptr);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(Graficos, RightClickOffersCopiarWhichCopiesThePicture)
{
    openChooser();
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    QWidget* viewport = w->Chart()->viewport();
    // A left click must not open the menu; only a right click does.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
    EXPECT_FALSE(w->menu()->isVisible());
    QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->rect().center());
    ASSERT_TRUE(w->menu()->isVisible());
    // The context menu holds exactly one action, and it is the window's child named "Copiar".
    ASSERT_EQ(w->menu()->actions().size(), 1);
    QAction* copiar = control<QAction>(w, "Copiar");
    EXPECT_EQ(w->menu()->actions()[0], copiar);
    EXPECT_EQ(copiar->text(), "Copiar");
    w->menu()->hide();

    QApplication::clipboard()->clear();
    copiar->trigger();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    // The copied picture is the chart widget's size in device pixels: its logical size times the
    // device pixel ratio.
    EXPECT_EQ(copied.size(), w->Chart()->size() * w->Chart()->devicePixelRatio());
}

// A clicked point's value appears in the grafvalue action, and the Tpoint timer starts. When the
// timer fires, the grafopts menu pops up.
TEST_F(Graficos, PickingAPointShowsItsValue)
{
    seed("AltUtero", 1, "15-16", "14.75");
    openChooser();
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    QLineSeries* p90 = series(w, "P90");
    ASSERT_NE(p90, nullptr);
    // x = 1.8 is nearest category 2, which is row 3. Its P90 cell is column 4.
    emit p90->clicked(QPointF(1.8, 20));  // near the third week's point
    EXPECT_EQ(w->grafvalue()->text(), w->cellText(3, 4));
    EXPECT_EQ(w->grafvalue()->text(), "19.1");
    EXPECT_TRUE(control<win::OneShotTimer>(w, "Tpoint")->isActive());
    EXPECT_FALSE(w->grafopts()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->grafopts()->isVisible(); }));
    EXPECT_EQ(w->grafopts()->actions().size(), 1);
    w->grafopts()->hide();

    // The patient's only point is at 15-16 (x = 1), yet a click at x = 0.4 still picks it. The
    // value comes from the series' own nearest point, not from the category under the click.
    emit series(w, "Paciente")->clicked(QPointF(0.4, 14));  // its one point, at 15-16
    EXPECT_EQ(w->grafvalue()->text(), "14.75");
    // Triggering the value action neither closes the window nor shows a box.
    w->grafvalue()->trigger();  // does nothing
    EXPECT_NE(chart(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// For every chart, the week labels under the plot are whole row labels, thinned to at least one in
// three. They sit side by side and stay inside the chart.
TEST_F(Graficos, EveryChartsWeekLabelsAreReadable)
{
    for (const ChartCase& c : kCharts) {
        for (const auto& [week, value] : c.measurements)
            seed(c.table, 1, week, value);
    }
    openChooser();
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmGraficos* w = graficar();
        ASSERT_NE(w, nullptr);
        // Pending layout events are processed so that geometry reads reflect the finished chart.
        QCoreApplication::processEvents();
        const QRectF plot = w->chart()->plotArea();
        ASSERT_GT(plot.width(), 300);
        const QStringList rows = [&] {
            QStringList labels;
            for (int r = 1; r <= w->rowCount(); ++r)
                labels << w->rowLabel(r);
            return labels;
        }();
        std::vector<QRectF> weekLabels;
        for (QGraphicsTextItem* text : drawnTexts(w)) {
            const QString shown = text->toPlainText();
            // Nothing the chart draws is cut short: titles, axis labels, legend.
            EXPECT_FALSE(shown.contains("...") || shown.contains(QChar(0x2026))) << shown.toStdString();
            const QRectF at = text->sceneBoundingRect();
            // Only text starting below the plot's bottom is a week label; the axis title is
            // excluded by its text.
            if (at.top() < plot.bottom() || shown == "SEMANAS")
                continue;
            EXPECT_TRUE(rows.contains(shown.trimmed())) << shown.toStdString();
            // The drawn box must be at least as wide as the text's advance, with half a pixel of
            // slack, so no label is clipped.
            EXPECT_GE(at.width() + 0.5, QFontMetricsF(text->font()).horizontalAdvance(shown));
            weekLabels.push_back(at);
        }
        // Thinned, not crowded: at least every third week, side by side without touching.
        EXPECT_GE(weekLabels.size() * 3, size_t(w->rowCount()));
        std::sort(weekLabels.begin(), weekLabels.end(),
                  [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        for (size_t i = 1; i < weekLabels.size(); ++i)
            EXPECT_LT(weekLabels[i - 1].right(), weekLabels[i].left()) << i;
        ASSERT_FALSE(weekLabels.empty());
        EXPECT_GE(weekLabels.front().left(), w->Chart()->rect().left());
        EXPECT_LE(weekLabels.back().right(), w->Chart()->rect().right());
        w->close();
    }
}

// The legend names depend on the kind of chart. Every named curve needs a contrast of at least 3
// against white and an RGB distance of at least 80 from each curve listed before it.
TEST_F(Graficos, EveryCurveHasItsOwnColourAndAClinicianName)
{
    const QStringList single = {"Paciente", "P10", "P50", "P90"};
    const QStringList bySex = {"Paciente",  "P10 niñas", "P50 niñas", "P90 niñas",
                               "P10 niños", "P50 niños", "P90 niños"};
    const QStringList gains = {"Paciente", "P10 (ganancia + peso inicial)", "P50 (ganancia + peso inicial)",
                               "P90 (ganancia + peso inicial)"};
    for (const ChartCase& c : kCharts) {
        for (const auto& [week, value] : c.measurements)
            seed(c.table, 1, week, value);
    }
    // 120 lies above the fixed DBP axis, which adds the "Fuera de escala" series.
    seed("DBP", 1, "27", "120");  // beyond the axis: a series of its own
    openChooser();
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmGraficos* w = graficar();
        ASSERT_NE(w, nullptr);
        const QString table = c.table;
        QStringList expected = table == "Intrauterino" || table == "Tallafetal" ? bySex
            : table == "PesoMat"                                                ? gains
                                                                                : single;
        if (table == "DBP")
            expected << "Fuera de escala";
        // The series the legend shows: the hollow markers of the extrapolated weeks belong to their
        // curves and have no entry of their own.
        QStringList names;
        QList<QAbstractSeries*> all;
        for (QAbstractSeries* s : w->chart()->series()) {
            // Series whose legend marker is hidden, the per-curve hollow markers, are left out of
            // the names and colours.
            if (w->chart()->legend()->markers(s).constFirst()->isVisible()) {
                all << s;
                names << s->name();
            }
        }
        // Femur and Intrauterino have no extrapolated weeks, so they show no key.
        if (table != "Femur" && table != "Intrauterino")
            expected << "Semanas extrapoladas";  // the key of the hollow markers, not a curve
        EXPECT_EQ(names, expected);
        for (int i = 0; i < all.size(); ++i) {
            // The key is skipped because it is drawn in white, like every hollow marker.
            if (names[i] == "Semanas extrapoladas")
                continue;
            const QColor colour = colourOf(all[i]);
            EXPECT_GE(contrastOnWhite(colour), 3.0) << names[i].toStdString() << " " << colour.name().toStdString();
            for (int j = 0; j < i; ++j) {
                EXPECT_GE(distance(colour, colourOf(all[j])), 80)
                    << names[i].toStdString() << " and " << names[j].toStdString();
            }
        }
        // The legend shows each curve by its name, in its colour.
        QList<QLegendMarker*> markers;
        for (QLegendMarker* marker : w->chart()->legend()->markers()) {
            if (marker->isVisible())
                markers << marker;
        }
        // The visible legend markers match the visible series one to one and in the same order.
        ASSERT_EQ(markers.size(), all.size());
        for (int i = 0; i < markers.size(); ++i) {
            EXPECT_EQ(markers[i]->label(), names[i]);
            EXPECT_EQ(markers[i]->series(), all[i]);
        }
        w->close();
    }
}

TEST_F(Graficos, MaternalWeightCurvesAreTheGainsAddedToThePatientsFirstWeight)
{
    // The gains are read from the same reference file the chart uses, so the expected values
    // follow the file.
    const auto gains = referenceCurves("PesoMat");
    const std::map<QString, double> weights = {{"13-14", 58}, {"25-26", 63}, {"37-38", 69}};
    for (const auto& [week, kg] : weights)
        seed("PesoMat", 1, week, QString::number(kg));
    openChooser();
    choose("Peso materno");
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->valueAxis()->titleText(), "Peso en kilos");
    // The baseline: the weight at the earliest week less the median gain of that week.
    const double baseline = 58 - gains.at("P50").at("13-14");
    ASSERT_TRUE(w->baseline().has_value());
    EXPECT_NEAR(*w->baseline(), baseline, 1e-9);
    for (const auto& [week, kg] : weights) {
        SCOPED_TRACE(week.toStdString());
        const int row = rowOf(w, week);
        ASSERT_GT(row, 0);
        std::map<QString, double> drawn;
        for (const QString curve : {"P10", "P50", "P90"}) {
            QLineSeries* s = series(w, curve + " (ganancia + peso inicial)");
            ASSERT_NE(s, nullptr) << curve.toStdString();
            // NAN makes the check below fail if no point falls on this row.
            double at = NAN;
            for (const auto& [r, v] : points(s)) {
                if (r == row)
                    at = v;
            }
            // Each curve is drawn at the baseline plus its own gain for the week.
            EXPECT_NEAR(at, baseline + gains.at(curve).at(week), 1e-9) << curve.toStdString();
            drawn[curve] = at;
        }
        // The patient's weight lies within the curves, drawn where she was weighed.
        EXPECT_GE(kg, drawn["P10"]);
        EXPECT_LE(kg, drawn["P90"]);
        EXPECT_EQ(w->cellText(row, 1), QString::number(kg));
    }
    EXPECT_LE(w->valueAxis()->min(), 58);
    EXPECT_GE(w->valueAxis()->max(), 69);
    // A picked point of a curve shows what is drawn.
    emit series(w, "P90 (ganancia + peso inicial)")->clicked(QPointF(0.1, 60));
    // x = 0.1 picks row 1 (13-14). The expected text uses the default locale with up to 15
    // significant digits, as the chart formats it.
    EXPECT_EQ(w->grafvalue()->text(), QLocale().toString(baseline + gains.at("P90").at("13-14"), 'g', 15));
    w->close();

    // Without a weight: the gains themselves, from 0, and named so.
    clearTable("PesoMat");
    // With no weights there is no baseline: the curves are the raw gains starting from 0, and
    // their names change to "(ganancia)".
    choose("Peso materno");
    w = graficar();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->baseline().has_value());
    QLineSeries* median = series(w, "P50 (ganancia)");
    ASSERT_NE(median, nullptr);
    EXPECT_EQ(points(median).front(), (std::pair<int, double>{1, gains.at("P50").at("13-14")}));
}

// The fixed DBP axis runs from 60 to 110, so 150 lies above it and 55 below. Each appears as a
// triangle at the nearer edge, and the patient's line is clamped to 110 and 60. The cell and the
// hover text keep the measured value.
TEST_F(Graficos, AMeasurementBeyondAFixedAxisStandsAtItsEdgeWithItsValueOnHover)
{
    seed("DBP", 1, "27", "150");
    seed("DBP", 1, "30", "55");
    seed("DBP", 1, "35", "90");
    openChooser();
    choose("D.B.P.");
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    QScatterSeries* beyond = w->outOfRange();
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->name(), "Fuera de escala");
    EXPECT_TRUE(beyond->isVisible());
    EXPECT_EQ(beyond->markerShape(), QScatterSeries::MarkerShapeTriangle);
    ASSERT_EQ(beyond->count(), 2);
    const QRectF plot = w->chart()->plotArea();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QPointF p = beyond->points()[i];
        EXPECT_EQ(qRound(p.x()) + 1, rowOf(w, i == 0 ? "27" : "30"));
        // Whole within the plot, against its upper (150) or lower (55) edge.
        const QPointF at = w->chart()->mapToPosition(p, beyond);
        const qreal half = beyond->markerSize() / 2;
        // The marker's whole square must lie inside the plot, and within two marker sizes of the
        // edge it is pinned to.
        EXPECT_TRUE(plot.contains(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half))) << at.x() << "," << at.y();
        EXPECT_LT(std::abs(at.y() - (i == 0 ? plot.top() : plot.bottom())), 2 * beyond->markerSize());
    }
    // The patient's line runs to the edge there; the value itself stays the measurement's.
    EXPECT_EQ(points(series(w, "Paciente")),
              (std::vector<std::pair<int, double>>{{rowOf(w, "27"), 110}, {rowOf(w, "30"), 60}, {rowOf(w, "35"), 90}}));
    // Only the drawn point is clamped; the table cell still shows 150.
    EXPECT_EQ(w->cellText(rowOf(w, "27"), 1), "150");

    // The pointer over the marker shows the value.
    QToolTip::hideText();
    QWidget* viewport = w->Chart()->viewport();
    // The marker's chart position is mapped to viewport coordinates. Moving onto it from 12 pixels
    // to the right produces a real move event over the marker.
    const QPoint over = w->Chart()->mapFromScene(w->chart()->mapToPosition(beyond->points()[0], beyond));
    QWindow* window = viewport->window()->windowHandle();
    QTest::mouseMove(window, viewport->mapTo(viewport->window(), over + QPoint(12, 0)));
    QTest::mouseMove(window, viewport->mapTo(viewport->window(), over));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Semana 27: 150, fuera de la escala");
    // A click on it shows the value too, as any point of the patient's.
    emit beyond->clicked(beyond->points()[1]);
    // Clicking the second marker shows the measured 55, not the clamped 60.
    EXPECT_EQ(w->grafvalue()->text(), "55");
    w->close();

    // Within the range, no such marker.
    clearTable("DBP");
    // 70 lies within 60..110, so no out-of-range series is made.
    seed("DBP", 1, "27", "70");
    choose("D.B.P.");
    w = graficar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outOfRange(), nullptr);
    EXPECT_EQ(series(w, "Fuera de escala"), nullptr);
}

// What each chart names under its plot, and the weeks of its table that its standard does not
// cover (extrapolated from the standard's equations).
struct SourceCase {
    // The chooser's combo text for the chart.
    const char* entry;
    // The first line of the note drawn under the chart.
    const char* source;
    // Weeks whose reference values were not published; every curve marks them with a hollow
    // marker.
    QStringList extrapolated;
};
const SourceCase kSources[] = {
    {"Altura del útero",
     "Fuente: INTERGROWTH-21st, estándar de altura uterina (Papageorghiou et al., BMJ 2016;355:i5662).",
     {"13-14", "15-16"}},
    {"Cir. Abdominal",
     "Fuente: INTERGROWTH-21st, estándares de crecimiento fetal (Papageorghiou et al., Lancet 2014;384:869-79).",
     {"12", "13", "41", "42"}},
    {"D.B.P.",
     "Fuente: INTERGROWTH-21st, estándares de crecimiento fetal (Papageorghiou et al., Lancet 2014;384:869-79).",
     {"41"}},
    {"Longitud del fémur",
     "Fuente: INTERGROWTH-21st, estándares de crecimiento fetal (Papageorghiou et al., Lancet 2014;384:869-79).",
     {}},
    {"Crecimiento intrauterino",
     "Fuente: INTERGROWTH-21st, peso al nacer (Villar et al., Lancet 2016;387:844-5 y Lancet 2014;384:857-68).",
     {}},
    {"Peso fetal",
     "Fuente: Hadlock 1991, peso fetal estimado (Hadlock et al., Radiology 1991;181:129-33).",
     {"41", "42", "43"}},
    {"Peso materno",
     "Fuente: INTERGROWTH-21st, ganancia de peso gestacional (Cheikh Ismail et al., BMJ 2016;352:i555).",
     {"13-14"}},
    {"Talla fetal",
     "Fuente: INTERGROWTH-21st, longitud al nacer (Villar et al., Lancet 2016;387:844-5 y Lancet 2014;384:857-68).",
     {"43"}},
};

// Returns the first visible plain text item in the scene that starts with "Fuente:", or null when
// there is none.
QGraphicsSimpleTextItem* sourceLine(FrmGraficos* w)
{
    for (QGraphicsItem* item : w->Chart()->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
        if (text && text->isVisible() && text->text().startsWith("Fuente:"))
            return text;
    }
    return nullptr;
}

// Under the plot, below the week axis, whole within the chart: the standard the curves come from,
// and which weeks were extrapolated. Those weeks carry a hollow marker on every curve, in the
// curve's colour; the legend names the marker, and no published week carries one.
TEST_F(Graficos, EveryChartNamesItsSourceAndTellsItsExtrapolatedWeeksApart)
{
    openChooser();
    for (const SourceCase& c : kSources) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmGraficos* w = graficar();
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();

        QGraphicsSimpleTextItem* source = sourceLine(w);
        ASSERT_NE(source, nullptr);
        // Line one names the source. A second line appears only when there are extrapolated weeks
        // and lists them joined by ", ".
        const QStringList lines = source->text().split('\n');
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.source));
        if (c.extrapolated.isEmpty()) {
            EXPECT_EQ(lines.size(), 1);
        } else {
            EXPECT_EQ(lines.value(1),
                      "Semanas extrapoladas de las ecuaciones del estándar, no publicadas (marcas huecas): "
                          + c.extrapolated.join(", ") + ".");
        }
        const QRectF at = source->sceneBoundingRect();
        const QRectF plot = w->chart()->plotArea();
        EXPECT_GE(at.top(), plot.bottom());
        for (QGraphicsTextItem* text : drawnTexts(w)) {
            // The note must start below every text under the plot, which covers the week labels
            // and the axis title.
            if (text->sceneBoundingRect().top() >= plot.bottom()) {  // the week labels and the axis title
                EXPECT_GE(at.top(), text->sceneBoundingRect().bottom()) << text->toPlainText().toStdString();
            }
        }
        EXPECT_TRUE(QRectF(w->Chart()->rect()).contains(at)) << "cut";

        // The hollow markers: which curve, which week.
        std::set<std::pair<QString, QString>> hollow;
        QLegendMarker* key = nullptr;
        for (QAbstractSeries* s : w->chart()->series()) {
            auto* scatter = qobject_cast<QScatterSeries*>(s);
            // The out-of-range triangles are skipped; every other scatter series must be filled
            // white, so its markers look hollow.
            if (!scatter || scatter == w->outOfRange())
                continue;
            QLegendMarker* marker = w->chart()->legend()->markers(s).constFirst();
            EXPECT_EQ(scatter->color(), QColor(Qt::white)) << "not hollow";
            // The one scatter series with a visible legend entry is the key: it is named "Semanas
            // extrapoladas" and has no points.
            if (marker->isVisible()) {
                EXPECT_EQ(scatter->name(), "Semanas extrapoladas");
                EXPECT_EQ(scatter->count(), 0);
                key = marker;
                continue;
            }
            QLineSeries* curve = series(w, scatter->name());
            ASSERT_NE(curve, nullptr) << scatter->name().toStdString();
            // A marker series shares its curve's name and pen colour. Each of its markers must sit
            // on that curve's point for the same row, with the same value.
            EXPECT_EQ(scatter->pen().color(), curve->pen().color());
            const auto onCurve = points(curve);
            for (const auto& [row, value] : points(scatter)) {
                hollow.emplace(scatter->name(), w->rowLabel(row));
                const auto point = std::find_if(onCurve.begin(), onCurve.end(),
                                                [&, row = row](const auto& p) { return p.first == row; });
                ASSERT_NE(point, onCurve.end());
                EXPECT_EQ(value, point->second) << "a marker off its curve";
            }
        }
        // Expected: every reference column, 2 through columnCount, marked at every extrapolated
        // week. This means no curve misses one, and no published week carries a marker.
        std::set<std::pair<QString, QString>> expected;
        for (int column = 2; column <= w->columnCount(); ++column) {
            for (const QString& week : c.extrapolated)
                expected.emplace(w->columnLabel(column), week);
        }
        EXPECT_EQ(hollow, expected);
        EXPECT_EQ(key != nullptr, !c.extrapolated.isEmpty()) << "the legend does not say how";
        w->close();
    }
}

// A gram or kilogram axis counts in whole numbers: "4000", not "4000.0"; an axis whose steps are
// fractions shows the decimals they need.
TEST_F(Graficos, AxisLabelsShowTheDecimalsOfTheirStep)
{
    openChooser();
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmGraficos* w = graficar();
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        const QValueAxis* axis = w->valueAxis();
        // The distance between ticks. For example, a min of 0, a max of 4000 and 5 ticks give
        // 1000, a whole step.
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        const bool whole =
            std::abs(step - std::round(step)) < 1e-9 && std::abs(axis->min() - std::round(axis->min())) < 1e-9;
        const QString table = c.table;
        // The weight charts must always get whole steps; the others may step in fractions.
        if (table == "Intrauterino" || table == "PesoFetal" || table == "PesoMat") {
            EXPECT_TRUE(whole) << "a step of " << step;
        }
        QStringList labels;
        const QRectF plot = w->chart()->plotArea();
        for (QGraphicsTextItem* text : drawnTexts(w)) {
            bool number = false;
            text->toPlainText().toDouble(&number);
            // Numeric text lying wholly left of the plot is taken as a value-axis label.
            if (number && text->sceneBoundingRect().right() <= plot.left())
                labels << text->toPlainText();
        }
        // There must be exactly one label per tick, or the decimals check below would miss some.
        ASSERT_EQ(labels.size(), axis->tickCount()) << labels.join(' ').toStdString();
        for (const QString& label : labels) {
            if (whole)
                EXPECT_FALSE(label.contains('.')) << label.toStdString();
            else
                EXPECT_TRUE(label.contains('.')) << label.toStdString();
        }
        w->close();
    }
}

// The pointer resting on the marker of a measurement beyond the axis shows its value as the
// desktop shows a tooltip: once the pointer has rested, for as long as it stays on the marker.
TEST_F(Graficos, ThePointerRestingOnAMeasurementBeyondTheAxisKeepsItsValueShown)
{
    seed("DBP", 1, "27", "150");
    openChooser();
    choose("D.B.P.");
    FrmGraficos* w = graficar();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    QScatterSeries* beyond = w->outOfRange();
    ASSERT_NE(beyond, nullptr);
    QWidget* viewport = w->Chart()->viewport();
    // Records whether a QEvent::ToolTip reached the viewport, meaning the platform asked for a
    // tooltip. It returns false so the event still reaches the chart.
    struct ToolTipSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::ToolTip;
            return false;
        }
    } asked;
    viewport->installEventFilter(&asked);
    QToolTip::hideText();

    const QPoint over = w->Chart()->mapFromScene(w->chart()->mapToPosition(beyond->points()[0], beyond));
    QWindow* window = viewport->window()->windowHandle();
    // The pointer comes in from 40 pixels away and rests one pixel off the marker's centre, which
    // is still on the marker.
    QTest::mouseMove(window, viewport->mapTo(viewport->window(), over + QPoint(40, 40)));
    QTest::mouseMove(window, viewport->mapTo(viewport->window(), over + QPoint(1, 1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.seen; })) << "the desktop asked for no tooltip";
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Semana 27: 150, fuera de la escala");
    // It stays while the pointer rests there, past the time a tooltip takes to go.
    EXPECT_FALSE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 800));

    // The pointer moved off the marker: it goes.
    QTest::mouseMove(window, viewport->mapTo(viewport->window(), over + QPoint(60, 60)));
    // Once the pointer leaves the marker, the tooltip is hidden.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    viewport->removeEventFilter(&asked);
}

}  // namespace
