/*
 * Drives the charts chooser FrmDatGraf, its measurement entry window FrmAgregMed and the chart
 * window FrmGraficos, and also tests their window-free helpers. The fixture writes rows straight
 * into a chart table through db and reads them back by ID. It also works the chooser's combo, grid
 * and buttons the way a user would. Choosing a chart sets tablagraf, semanaini, semanafin and
 * semanadoble in the menu context; the grid's value caption and the entry window's week list
 * follow that choice. Scripted message boxes record each message and answer each question from
 * replies queued beforehand, so tests can check both the stored rows and what was said.
 */
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmalgorit.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmgraficos.h"

#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "printers.h"
#include "wait.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Row = std::pair<QString, QString>;  // Semana, Valor

// Shared by every TEST_F here. Helpers return null or an empty vector instead of failing, so each
// test chooses where to assert.
class Graficas : public WindowTest {
protected:
    void seed(const QString& table, int id, const QString& semana, const QString& valor)
    {
        // The table name is joined into the SQL as given. Opening the recordset filtered on the
        // same ID that addNew then writes keeps the new row inside that filter.
        auto rs = db->openRecordset("SELECT * FROM " + table + " WHERE ID = " + QString::number(id));
        rs->addNew();
        rs->setValue("ID", id);
        rs->setValue("Semana", semana);
        rs->setValue("Valor", valor);
        rs->update();
    }
    // Rows come back in the recordset's order, which the seeded tests expect to be insertion
    // order.
    std::vector<Row> stored(const QString& table, int id = 1)
    {
        std::vector<Row> rows;
        auto rs = db->openRecordset("SELECT * FROM " + table + " WHERE ID = " + QString::number(id));
        for (; !rs->eof(); rs->moveNext())
            rows.emplace_back(rs->value("Semana").toString(), rs->value("Valor").toString());
        return rows;
    }

    FrmDatGraf* open()
    {
        menu->tree()->nodeClick("Grafic");
        FrmDatGraf* w = chooser();
        // A non-fatal check, so open() still returns and the caller's ASSERT_NE stops the test.
        EXPECT_NE(w, nullptr);
        return w;
    }
    FrmDatGraf* chooser() { return WindowTest::window<FrmDatGraf>(); }
    FrmAgregMed* entry() { return WindowTest::window<FrmAgregMed>(); }
    FrmGraficos* chart() { return WindowTest::window<FrmGraficos>(); }

    // The user's pick of a chart in the list.
    void choose(const QString& text)
    {
        win::ComboBox* combo = control<win::ComboBox>(chooser(), "Combo1");
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt reserves for user interaction,
        // so the signal is emitted by hand to run the chooser's response to a pick.
        emit combo->activated(index);
    }
    QTableView* grid() { return control<QTableView>(chooser(), "DBGrid1"); }
    // The chooser's measurements, the model its grid shows.
    jet::RecordsetModel* gridModel() { return qobject_cast<jet::RecordsetModel*>(grid()->model()); }
    // Reads the grid through its model: column 0 is the week and column 1 the value, as the grid
    // displays them.
    std::vector<Row> gridRows()
    {
        std::vector<Row> rows;
        const QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows.emplace_back(m->index(r, 0).data().toString(), m->index(r, 1).data().toString());
        return rows;
    }
    // The data source's current row, checked against the grid's marker.
    int currentRow()
    {
        const int row = gridModel()->currentRow();
        const QModelIndexList marked = grid()->selectionModel()->selectedRows();
        // Exactly one row is marked when the recordset has a current row, and none when it reports
        // -1. This catches a grid whose selection drifts away from its data source.
        EXPECT_EQ(marked.size(), row >= 0 ? 1 : 0);
        if (row >= 0 && !marked.isEmpty()) {
            EXPECT_EQ(marked.first().row(), row);
        }
        return row;
    }
    // Header of column 1, the unit the chooser shows for the chosen chart.
    QString valueCaption() { return grid()->model()->headerData(1, Qt::Horizontal).toString(); }
    FrmAgregMed* addEntry()
    {
        click(chooser(), "Command1");
        FrmAgregMed* e = entry();
        EXPECT_NE(e, nullptr);
        return e;
    }
    QStringList weeks(FrmAgregMed* e)
    {
        QStringList items;
        win::ComboBox* combo = control<win::ComboBox>(e, "Combo1");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

// Only exact entries map to a unit: other case, a trailing space, an empty text or "DBP" without
// its points all give an empty caption.
TEST(GraficasSelecttext, ExactEntriesOnly)
{
    const std::pair<const char*, const char*> cases[] = {{"Altura del útero", "Long. en centímetros"},
                                                         {"Cir. Abdominal", "Long. en centímetros"},
                                                         {"D.B.P.", "Long. en milímetros"},
                                                         {"Longitud del fémur", "Long. en centímetros"},
                                                         {"Crecimiento intrauterino", "Peso en gramos"},
                                                         {"Peso fetal", "Peso en gramos"},
                                                         {"Peso materno", "Peso en kilos"},
                                                         {"Talla fetal", "Long. en milímetros"},
                                                         {"talla fetal", ""},
                                                         {"Talla fetal ", ""},
                                                         {"", ""},
                                                         {"DBP", ""}};
    for (auto [text, unit] : cases)
        EXPECT_EQ(FrmDatGraf::unitCaption(QString::fromUtf8(text)), QString::fromUtf8(unit)) << text;
}

TEST_F(Graficas, OpensOnUterineHeightWithThePatientsRows)
{
    seed("AltUtero", 1, "13-14", "12");
    // A row for patient 2, which the grid must leave out since it shows only ID 1.
    seed("AltUtero", 2, "15-16", "99");  // another patient
    seed("AltUtero", 1, "17-18", "16.5");
    seed("CirAbd", 1, "20", "30");
    FrmDatGraf* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Gráficas");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->widthTw(), 9585);
    // The window title, the close-box flag and these twip sizes are the form's fixed layout.
    EXPECT_EQ(w->heightTw(), 8040);  // grown from 7545 to hold the controls below the grid
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 9585 / 2.0, 15);
    for (const char* name : {"Command1", "Command3", "Command2"})
        EXPECT_TRUE(control<QPushButton>(w, name)->isVisible()) << name;
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), "Agregar medida");
    EXPECT_EQ(control<QPushButton>(w, "Command3")->text(), "Eliminar");
    EXPECT_EQ(control<QPushButton>(w, "Command2")->text(), "Graficar");
    // Exactly the three named buttons exist. Closing is left to the close box, tested at the end.
    EXPECT_EQ(w->findChildren<QPushButton*>().size(), 3);  // no closing button of its own

    win::ComboBox* combo = control<win::ComboBox>(w, "Combo1");
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->text(), "Altura del útero");
    EXPECT_EQ(menu->context().tablagraf, "AltUtero");
    EXPECT_EQ(menu->context().semanaini, 13);
    EXPECT_EQ(menu->context().semanafin, 39);
    EXPECT_EQ(menu->context().semanadoble, 1);
    EXPECT_EQ(control<QTableView>(w, "DBGrid1")->model()->headerData(0, Qt::Horizontal).toString(), "Semana");
    EXPECT_EQ(valueCaption(), "Long. en centímetros");
    EXPECT_FALSE(control<QTableView>(w, "DBGrid1")->verticalHeader()->isHidden());  // record selectors
    // Rows appear in insertion order, and the first one is current as soon as the chooser opens.
    EXPECT_EQ(gridRows(), (std::vector<Row>{{"13-14", "12"}, {"17-18", "16.5"}}));
    EXPECT_EQ(currentRow(), 0);

    w->close();  // the close box
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_EQ(chooser(), nullptr);
}

TEST_F(Graficas, ChoosingAChartSetsItsWeeksCaptionAndRows)
{
    struct Case {
        const char* entry;
        const char* table;
        int first, last, pairs;
        const char* unit;
    };
    // Each entry lists its table, first and last week, pair flag and unit. "Altura del útero"
    // comes last so the combo moves away from its opening chart before coming back to it.
    const Case cases[] = {
        {"Cir. Abdominal", "CirAbd", 12, 42, 0, "Long. en centímetros"},
        {"D.B.P.", "DBP", 26, 41, 0, "Long. en milímetros"},
        {"Longitud del fémur", "Femur", 17, 39, 1, "Long. en centímetros"},
        {"Crecimiento intrauterino", "Intrauterino", 28, 40, 0, "Peso en gramos"},
        {"Peso fetal", "PesoFetal", 24, 43, 0, "Peso en gramos"},
        {"Peso materno", "PesoMat", 13, 39, 1, "Peso en kilos"},
        {"Talla fetal", "Tallafetal", 24, 43, 0, "Long. en milímetros"},
        {"Altura del útero", "AltUtero", 13, 39, 1, "Long. en centímetros"},
    };
    // Each table is seeded with its own name as the week, so the single grid row shows which table
    // the chooser loaded.
    for (const Case& c : cases)
        seed(c.table, 1, c.table, "1");
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        EXPECT_EQ(menu->context().tablagraf, c.table);
        EXPECT_EQ(menu->context().semanaini, c.first);
        EXPECT_EQ(menu->context().semanafin, c.last);
        EXPECT_EQ(menu->context().semanadoble, c.pairs);
        EXPECT_EQ(valueCaption(), QString::fromUtf8(c.unit));
        EXPECT_EQ(gridRows(), (std::vector<Row>{{c.table, "1"}}));
    }
}

TEST_F(Graficas, EliminarDeletesTheCurrentMeasurement)
{
    ASSERT_NE(open(), nullptr);
    // Empty: no question.
    click(chooser(), "Command3");
    EXPECT_TRUE(boxes.shown().empty());

    for (const char* w : {"13-14", "15-16", "17-18", "19-20"})
        seed("AltUtero", 1, w, "1");
    choose("Altura del útero");
    // No: nothing deleted.
    boxes.queue(win::vbNo);
    click(chooser(), "Command3");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta medida?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "");
    // respuesta keeps the reply as text; No leaves "7" and all four rows.
    EXPECT_EQ(menu->context().respuesta, "7");
    EXPECT_EQ(stored("AltUtero").size(), 4u);

    // A middle row: the next one becomes current.
    gridModel()->setCurrentRow(1);
    boxes.queue(win::vbYes);
    // Deleting row 1 of four removes 15-16. The row that followed it, 17-18, moves up to index 1
    // and becomes current.
    click(chooser(), "Command3");
    EXPECT_EQ(menu->context().respuesta, "6");
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"13-14", "1"}, {"17-18", "1"}, {"19-20", "1"}}));
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(gridRows().size(), 3u);

    // The last row: the new last one becomes current.
    gridModel()->setCurrentRow(2);
    boxes.queue(win::vbYes);
    click(chooser(), "Command3");
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"13-14", "1"}, {"17-18", "1"}}));
    // Deleting the last of three makes the new last row, index 1, current.
    EXPECT_EQ(currentRow(), 1);

    // Down to none: the grid empties without a message.
    boxes.queue(win::vbYes);
    click(chooser(), "Command3");
    boxes.queue(win::vbYes);
    click(chooser(), "Command3");
    EXPECT_TRUE(stored("AltUtero").empty());
    EXPECT_TRUE(gridRows().empty());
    EXPECT_EQ(currentRow(), -1);
    // Five boxes shown: the question answered No and four answered Yes. Nothing appeared for the
    // empty-grid click or after the final delete.
    EXPECT_EQ(boxes.shown().size(), 5u);
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(Graficas, EliminarWithoutACurrentRowShowsTheCatchAllMessage)
{
    seed("AltUtero", 1, "13-14", "1");
    ASSERT_NE(open(), nullptr);
    jet::Recordset& rs = chooser()->Datagraf().recordset();
    // Moving the chooser's own recordset past its end leaves no current row while the grid still
    // holds one.
    rs.moveNext();  // past the end
    ASSERT_TRUE(rs.eof());
    boxes.queue(win::vbYes);
    click(chooser(), "Command3");
    // The question is shown and answered Yes, and then the catch-all message follows it. The row
    // survives, and respuesta ends as "1".
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "¡Seleccione la medida que desea eliminar!");
    EXPECT_EQ(boxes.shown()[1].style, 0);
    EXPECT_EQ(boxes.shown()[1].title, "");
    EXPECT_EQ(menu->context().respuesta, "1");
    EXPECT_EQ(stored("AltUtero").size(), 1u);
}

TEST_F(Graficas, CellsAreEditedInPlace)
{
    seed("AltUtero", 1, "13-14", "12");
    seed("AltUtero", 1, "15-16", "14");
    ASSERT_NE(open(), nullptr);
    QTableView* grid = this->grid();
    // Typed into the cell's editor and committed with Enter.
    const QModelIndex cell = grid->model()->index(1, 1);
    // Going through the view's own editor tests the commit path a user takes, not just the model.
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("14,5");  // no numeric check in the grid
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits until the database holds the new value, since the commit after Enter is not checked as
    // immediate.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored("AltUtero")[1].second == "14,5"; }));
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"13-14", "12"}, {"15-16", "14,5"}}));
    // setData on the model writes straight through; an empty week is accepted and the row count
    // stays at 2.
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(0, 0), ""));  // an empty week
    EXPECT_EQ(stored("AltUtero")[0], (Row{"", "12"}));
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // A value the column refuses: the row keeps what it held, and the user is told.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(1, 1), QString(300, u'9')));
    // A 300-character value the column rejects: setData reports false, one message starts with the
    // save-failed text, and both the table and the grid keep 14,5.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar la medida!"));
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"", "12"}, {"15-16", "14,5"}}));
    EXPECT_EQ(gridRows()[1], (Row{"15-16", "14,5"}));
}

TEST_F(Graficas, EntryWindowOffersTheWeeksOfTheChosenChart)
{
    ASSERT_NE(open(), nullptr);
    struct Case {
        const char* entry;
        int count;
        const char* first;
        const char* last;
        const char* unit;
    };
    // With the pair flag set, weeks go in steps of two and are labelled "n-(n+1)": 13 to 39 gives
    // 13-14 to 39-40, which is 14 items. Without it, 12 to 42 gives 31 single weeks.
    const Case cases[] = {
        {"Altura del útero", 14, "13-14", "39-40", "Long. en centímetros"},
        {"Cir. Abdominal", 31, "12", "42", "Long. en centímetros"},
        {"Longitud del fémur", 12, "17-18", "39-40", "Long. en centímetros"},
        {"Peso materno", 14, "13-14", "39-40", "Peso en kilos"},
        {"Talla fetal", 20, "24", "43", "Long. en milímetros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(QString::fromUtf8(c.entry));
        FrmAgregMed* e = addEntry();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Agregar medición");
        EXPECT_TRUE(e->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(menu->tree()->isEnabled());
        EXPECT_NEAR(e->leftTw(), menu->widthTw() / 2.0 - 3330 / 2.0, 15);
        const QStringList items = weeks(e);
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.first(), c.first);
        EXPECT_EQ(items.last(), c.last);
        EXPECT_EQ(control<win::ComboBox>(e, "Combo1")->text(), "");  // nothing picked
        EXPECT_EQ(e->Label2()->text(), QString::fromUtf8(c.unit));
        // Command2 is Cancelar. Its unload closes the entry, and the loop then opens a fresh one
        // for the next chart.
        click(e, "Command2");  // Cancelar
        EXPECT_EQ(entry(), nullptr);
        // Its unload enables the tree although the chooser is open.
        EXPECT_TRUE(menu->tree()->isEnabled());
        EXPECT_NE(chooser(), nullptr);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Graficas, AfterTheEntryClosesTheTreeOpensAWindowBesideTheChooser)
{
    ASSERT_NE(open(), nullptr);
    FrmAgregMed* e = addEntry();
    ASSERT_NE(e, nullptr);
    e->close();  // its close box
    ASSERT_TRUE(menu->tree()->isEnabled());
    // With the tree enabled, another node opens its window while the chooser stays open. The test
    // unloads it afterwards.
    menu->tree()->nodeClick("Algo");
    EXPECT_NE(window<FrmAlgorit>(), nullptr);
    EXPECT_NE(chooser(), nullptr);
    window<FrmAlgorit>()->unload();
}

TEST(GraficasWeeks, StepAndLabels)
{
    EXPECT_EQ(FrmAgregMed::weeksOffered(26, 29, 0), (QStringList{"26", "27", "28", "29"}));
    // Paired steps start at the first week and include every start up to the last. So (13, 17, 1)
    // still ends at 17-18, the same as (13, 18, 1).
    EXPECT_EQ(FrmAgregMed::weeksOffered(13, 18, 1), (QStringList{"13-14", "15-16", "17-18"}));
    EXPECT_EQ(FrmAgregMed::weeksOffered(13, 17, 1), (QStringList{"13-14", "15-16", "17-18"}));
    EXPECT_TRUE(FrmAgregMed::weeksOffered(13, 12, 0).isEmpty());
    EXPECT_TRUE(FrmAgregMed::weeksOffered(13, 20, -1).isEmpty());  // a step of 0 would never end
}

// The weeks are the Sundays after the first date up to and including the second, negative when the
// dates run backwards.
TEST(GraficasWeeks, CalcularCountsSundays)
{
    const QDate sunday(2024, 6, 16);
    const struct {
        QDate from, to;
        int weeks;
    } cases[] = {
        {sunday.addDays(-7), sunday, 1},  // the previous Sunday, on a Sunday
        {sunday, sunday, 0},              // today
        {sunday.addDays(-1), sunday, 1},  // Saturday to Sunday
        {sunday, sunday.addDays(6), 0},   // no Sunday after it up to Saturday
        {sunday.addDays(-40), sunday, 6},
        {sunday.addDays(7), sunday, -1},  // a date after today
        {sunday.addDays(1), sunday, 0},
        {sunday.addDays(8), sunday.addDays(1), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrmAgregMed::weeksBetween(c.from, c.to), c.weeks) << c.from.toString().toStdString();
}

TEST_F(Graficas, AceptarChecksTheValueThenAddsTheRowAndCloses)
{
    seed("AltUtero", 1, "13-14", "12");
    ASSERT_NE(open(), nullptr);
    FrmAgregMed* e = addEntry();
    ASSERT_NE(e, nullptr);
    // A decimal comma under a locale whose decimal separator is the point is no number either.
    for (const char* bad : {"", "doce", "28,5", "1,2"}) {
        // Each rejected value leaves the entry open with the same one message; "1,2" fails as well
        // because the comma is not the decimal separator here.
        control<QLineEdit>(e, "Text1")->setText(bad);
        click(e, "Command1");
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, "¡Ingrese sólo valores númericos!");
        EXPECT_EQ(boxes.shown().back().style, 0);
        EXPECT_EQ(boxes.shown().back().title, "");
        EXPECT_EQ(entry(), e);
    }
    EXPECT_EQ(stored("AltUtero").size(), 1u);

    // A valid value closes the entry, adds the row and refreshes the chooser's grid with it.
    control<win::ComboBox>(e, "Combo1")->setText("17-18");
    control<QLineEdit>(e, "Text1")->setText("16.5");
    click(e, "Command1");
    EXPECT_EQ(entry(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"13-14", "12"}, {"17-18", "16.5"}}));
    EXPECT_EQ(gridRows(), (std::vector<Row>{{"13-14", "12"}, {"17-18", "16.5"}}));

    // No week picked: stored with an empty week.
    e = addEntry();
    // Text1 alone is enough; the week is stored empty.
    control<QLineEdit>(e, "Text1")->setText("20");
    click(e, "Command1");
    EXPECT_EQ(stored("AltUtero").back(), (Row{"", "20"}));
    EXPECT_EQ(gridRows().size(), 3u);
    // The four boxes are the four rejections above; the successful saves added none.
    EXPECT_EQ(boxes.shown().size(), 4u);
}

TEST_F(Graficas, AceptarThatTheDatabaseRefusesKeepsTheWindowAndTheInput)
{
    ASSERT_NE(open(), nullptr);
    FrmAgregMed* e = addEntry();
    ASSERT_NE(e, nullptr);
    // 301 digits still parse as a number, so the numeric check passes and only the database's
    // column limit refuses it.
    const QString tooLong = "1" + QString(300, u'0');  // a number, but longer than the column
    control<QLineEdit>(e, "Text1")->setText(tooLong);
    click(e, "Command1");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar la medida!"));
    EXPECT_EQ(entry(), e);
    EXPECT_EQ(control<QLineEdit>(e, "Text1")->text(), tooLong);
    EXPECT_TRUE(stored("AltUtero").empty());
    EXPECT_TRUE(gridRows().empty());
    // The failed add must not leave the recordset in edit mode; the next Aceptar below then stores
    // a clean row.
    EXPECT_EQ(chooser()->Datagraf().recordset().editMode(), jet::Recordset::EditMode::None);

    control<QLineEdit>(e, "Text1")->setText("7");
    click(e, "Command1");
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"", "7"}}));
}

TEST_F(Graficas, EntryWritesIntoTheChartItWasOpenedFor)
{
    ASSERT_NE(open(), nullptr);
    FrmAgregMed* e = addEntry();
    ASSERT_NE(e, nullptr);
    control<win::ComboBox>(e, "Combo1")->setText("15-16");
    control<QLineEdit>(e, "Text1")->setText("14");
    // The entry keeps the table it was opened for, so its save goes to AltUtero even though the
    // chooser now shows CirAbd.
    choose("Cir. Abdominal");  // the chooser moves on; the entry keeps its chart
    click(e, "Command1");
    EXPECT_EQ(stored("AltUtero"), (std::vector<Row>{{"15-16", "14"}}));
    EXPECT_TRUE(stored("CirAbd").empty());
    EXPECT_TRUE(gridRows().empty());
    choose("Altura del útero");
    EXPECT_EQ(gridRows(), (std::vector<Row>{{"15-16", "14"}}));
}

TEST_F(Graficas, AgregarMedidaAgainBringsTheEntryForwardOrOpensItForTheNewChart)
{
    ASSERT_NE(open(), nullptr);
    FrmAgregMed* e = addEntry();
    ASSERT_NE(e, nullptr);
    control<QLineEdit>(e, "Text1")->setText("3");
    // The same chart: the same window, its input kept.
    EXPECT_EQ(addEntry(), e);
    // On the same chart, Agregar medida brings back the existing entry window with its typed
    // value.
    EXPECT_EQ(control<QLineEdit>(e, "Text1")->text(), "3");
    // Another chart: an entry window for it.
    choose("D.B.P.");
    // After D.B.P. is chosen, a new entry window opens for DBP with its own weeks and unit. The
    // tree stays disabled while entries are open.
    FrmAgregMed* other = addEntry();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->chartTable(), "DBP");
    EXPECT_EQ(weeks(other).first(), "26");
    EXPECT_EQ(other->Label2()->text(), "Long. en milímetros");
    EXPECT_EQ(control<QLineEdit>(other, "Text1")->text(), "");
    EXPECT_FALSE(menu->tree()->isEnabled());
}

TEST_F(Graficas, ClosingTheChooserClosesItsEntryAndChart)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(addEntry(), nullptr);
    click(chooser(), "Command2");
    ASSERT_NE(chart(), nullptr);
    // The chart builds itself from a one-shot timer. Its interval is read before the close, so the
    // wait below can outlast it.
    const int buildMs = chart()->findChild<win::OneShotTimer*>("Timer1")->interval();
    chooser()->close();
    EXPECT_EQ(entry(), nullptr);
    EXPECT_EQ(chart(), nullptr);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    // Waiting past that interval shows that no timer fires after the chart is gone, since no
    // message appears.
    waitPastInterval(buildMs);  // the chart's build timer died with it
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
