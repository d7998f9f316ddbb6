/*
 * Drives the third-ultrasound form through its widgets against a test database. Rows for patient 1
 * are seeded straight into the Ecografia3 table, and the form is opened from the menu. The tests
 * type into inputs, pick grid rows and click buttons by name, then read the table back to see what
 * was stored. The helpers share one input index: indexes below kBoxes are the TxtEco3 boxes, and
 * the rest are the CmbEco3 combos. The tests check the list's order, how typed and chosen findings
 * round-trip, deleting the last row, and opening with no rows.
 */
#include "obstetrics/frmecografia3.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"

#include "fixedclock.h"
#include "printers.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The order of this array must match the inputs' index order: boxes first, then combos. seed and
// storedTexts pair texts with columns by position, so reordering this array shifts every expected
// value onto the wrong field.
const char* const kColumns[] = {"DBP",           "DFO",           "CA",        "LF",          "PesoFetal",
                                "CurvasPercent", "UbicacionPlac", "LiquAmiot", "PresentFetal"};
// The one count every per-input loop below runs to, covering the boxes and then the combos.
constexpr int kInputs = FrmEcografia3::kBoxes + FrmEcografia3::kCombos;

using Texts = std::vector<QString>;

class Ecografia3 : public WindowTest {
protected:
    // Appends one row for patient 1 dated fecha. It fills only the first texts.size() columns of
    // kColumns; the rest stay unset and read back as Nulls. Passing more texts than kColumns holds
    // would index past the array.
    void seed(QDate fecha, const Texts& texts = {})
    {
        auto rs = db->openRecordset("SELECT * FROM Ecografia3 WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        // The date is stored as day,month,year text; reads below turn it back into a date with
        // toDateTime before comparing.
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        for (std::size_t i = 0; i < texts.size(); ++i)
            rs->setValue(kColumns[i], texts[i]);
        rs->update();
    }
    // The dates in the order in which the database lists the patient's rows.
    std::vector<QDate> databaseOrder()
    {
        std::vector<QDate> dates;
        auto rs = db->openRecordset("Select * from Ecografia3 WHERE ID = 1");
        for (; !rs->eof(); rs->moveNext())
            dates.push_back(rs->value("Fecha").toDateTime().date());
        return dates;
    }
    // Finds the first row, in the database's order, whose date is fecha, and returns every column
    // as text. A Null becomes "<null>" so it can be told apart from a stored empty string. Returns
    // an empty vector when no row has that date.
    Texts storedTexts(QDate fecha)
    {
        auto rs = db->openRecordset("Select * from Ecografia3 WHERE ID = 1");
        for (; !rs->eof(); rs->moveNext()) {
            if (rs->value("Fecha").toDateTime().date() != fecha)
                continue;
            Texts texts;
            for (const char* column : kColumns)
                texts.push_back(rs->value(column).isNull() ? QStringLiteral("<null>") : rs->value(column).toString());
            return texts;
        }
        return {};
    }

    FrmEcografia3* open()
    {
        FrmEcografia3* w = WindowTest::open<FrmEcografia3>("Tercera");
        return w;
    }
    FrmEcografia3* window() { return WindowTest::window<FrmEcografia3>(); }
    QLineEdit* TxtEco3(int i) { return control<QLineEdit>(window(), win::arrayName("TxtEco3", i)); }
    win::ComboBox* CmbEco3(int i) { return control<win::ComboBox>(window(), win::arrayName("CmbEco3", i)); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    void click(const char* name) { WindowTest::click(window(), name); }
    void pick(int row) { pickRow(window()->grid()->view(), row); }
    // Maps the shared index to a widget: below kBoxes it is box i, otherwise combo i - kBoxes. For
    // example, index kBoxes + 1 is CmbEco3(1).
    QWidget* input(int i)
    {
        return i < FrmEcografia3::kBoxes ? static_cast<QWidget*>(TxtEco3(i)) : CmbEco3(i - FrmEcografia3::kBoxes);
    }
    QString text(int i)
    {
        return i < FrmEcografia3::kBoxes ? TxtEco3(i)->text() : CmbEco3(i - FrmEcografia3::kBoxes)->text();
    }
    void type(int i, const QString& text)
    {
        // For a combo the text goes into its line edit, so it need not be one of the list's items.
        // selectAll followed by insert replaces the whole content as typing over it would, rather
        // than assigning the text directly.
        QLineEdit* edit = i < FrmEcografia3::kBoxes ? TxtEco3(i) : CmbEco3(i - FrmEcografia3::kBoxes)->lineEdit();
        edit->selectAll();
        edit->insert(text);
    }
    std::vector<QString> gridDates()
    {
        std::vector<QString> texts;
        for (int r = 0; r < window()->grid()->model()->rowCount(); ++r)
            texts.push_back(window()->grid()->model()->index(r, 0).data().toString());
        return texts;
    }
    static std::vector<QString> shortDates(const std::vector<QDate>& dates)
    {
        std::vector<QString> texts;
        for (QDate d : dates)
            texts.push_back(win::shortDateText(d));
        return texts;
    }
    // The form shows either the list frame or the detail frame; this is true only when the detail
    // is shown and the list is hidden.
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
};

// Rows seeded out of date order must appear in the grid exactly as the database returns them, not
// sorted by date.
TEST_F(Ecografia3, TheListStandsInTheDatabasesOrder)
{
    seed(QDate(2024, 6, 1));
    seed(QDate(2020, 1, 1));
    seed(QDate(2022, 3, 1));
    const std::vector<QDate> seeded = {QDate(2024, 6, 1), QDate(2020, 1, 1), QDate(2022, 3, 1)};
    // Checks the precondition that the database keeps these rows in insertion order, so the grid
    // check below tests the form rather than the storage.
    ASSERT_EQ(databaseOrder(), seeded);  // not by date
    FrmEcografia3* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "3ra Ecografía fetal ó ultrasonido");
    EXPECT_EQ(gridDates(), shortDates(seeded));
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);

    // The edit re-dates the row; neither it nor the re-read after a new row moves it.
    pick(1);
    // The picked row is the second one, dated 2020; saving an edit to it gives it today's date.
    ASSERT_TRUE(inDetail());
    type(0, "88");
    click("cmdguardar");
    // After the save, a new row is typed and then saved by CmdSalir_1; no message box may appear
    // along the way.
    click("CmdNue");
    type(0, "90");
    click("CmdSalir_1");
    EXPECT_TRUE(boxes.shown().empty());
    const QDate today = support::testToday();
    // The edited row keeps its place with today's date, and the new row is appended at the end;
    // both dates come from the test clock.
    const std::vector<QDate> after = {QDate(2024, 6, 1), today, QDate(2022, 3, 1), today};
    EXPECT_EQ(databaseOrder(), after);
    EXPECT_EQ(gridDates(), shortDates(after));
    // The re-read after the new row puts the grid's current row back at the first row.
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);
}

// The three combos are editable and hold fixed item lists inside titled group boxes. Whatever is
// typed or chosen is stored and shown back exactly as it stands.
TEST_F(Ecografia3, FindingsChosenOrTypedAreStoredAndShownAsTheyStand)
{
    seed(QDate(2023, 1, 1));
    FrmEcografia3* w = open();
    ASSERT_NE(w, nullptr);
    const std::vector<QStringList> lists = {
        {"Normo inserta", "Previa"}, {"PHA", "OHA"}, {"Cefálica", "Podálica", "Transversa"}};
    // The third frame title keeps its trailing space, as the form shows it.
    const QStringList frames = {"Ubicación placentaria", "Líquido amniótico", "Prescentación fetal "};
    for (int c = 0; c < FrmEcografia3::kCombos; ++c) {
        win::ComboBox* combo = CmbEco3(c);
        EXPECT_TRUE(combo->isEditable()) << c;
        QStringList items;
        for (int k = 0; k < combo->count(); ++k)
            items << combo->itemText(k);
        EXPECT_EQ(items, lists[c]) << c;
        EXPECT_EQ(qobject_cast<QGroupBox*>(combo->parentWidget())->title(), frames[c]) << c;
    }
    EXPECT_EQ(w->findChild<QGroupBox*>("FraEco3_1")->title(), "Biometría");

    click("CmdNue");
    ASSERT_TRUE(inDetail());
    // The sizes are in twips. The detail view is centred on the menu horizontally, within 15
    // twips.
    EXPECT_EQ(w->widthTw(), 7530);
    EXPECT_EQ(w->heightTw(), 5400);
    EXPECT_NEAR(w->topTw(), 500, 15);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 7530 / 2.0, 15);
    EXPECT_TRUE(w->widget()->rect().contains(w->detailFrame()->geometry()));
    // The typed values include a trailing space and a comma-decimal weight to show they are stored
    // untouched. The empty second box stores an empty string, not a Null.
    const Texts typed = {"85", "", "300 ", "62", "2,350 kg", "p50", "Lateral alta", "OHA", "Transversa"};
    // Only the boxes and the first combo are typed. The other two combos get their values by
    // index, picking "OHA" and "Transversa", which equal typed[7] and typed[8].
    for (int i = 0; i < FrmEcografia3::kBoxes + 1; ++i)
        type(i, typed[i]);
    CmbEco3(1)->setCurrentIndex(1);  // chosen from the list
    CmbEco3(2)->setCurrentIndex(2);
    click("CmdSalir_1");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(storedTexts(support::testToday()), typed);

    // The new row is second in the grid, after the seeded row. Opening a row by picking it shows
    // save and cancel buttons and hides CmdSalir_1.
    pick(1);
    ASSERT_TRUE(inDetail());
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_FALSE(button("CmdSalir_1")->isVisible());
    for (int i = 0; i < kInputs; ++i)
        EXPECT_EQ(text(i), typed[i]) << i;

    // A row of Nulls shows every input empty.
    click("cmdCancel");
    // The seeded first row holds only an ID and a date, so every finding column is Null.
    pick(0);
    for (int i = 0; i < kInputs; ++i)
        EXPECT_EQ(text(i), "") << i;
}

// A fully filled row, deleted after a Yes to the confirmation, leaves the table empty and the form
// with nothing to show.
TEST_F(Ecografia3, DeletingTheLastRowLeavesSpacesInTheBoxesAndEmptyCombos)
{
    seed(QDate(2023, 5, 5), {"1", "2", "3", "4", "5", "6", "Previa", "PHA", "Cefálica"});
    FrmEcografia3* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("cmdCancel");
    // The Yes answer must be queued before the click that raises the confirmation box.
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta ecografía?");
    EXPECT_TRUE(databaseOrder().empty());
    EXPECT_FALSE(button("cmdEliminar")->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    // With no rows left, every input is disabled; each box holds a single space and each combo is
    // empty.
    for (int i = 0; i < kInputs; ++i) {
        EXPECT_FALSE(input(i)->isEnabled()) << i;
        EXPECT_EQ(text(i), i < FrmEcografia3::kBoxes ? " " : "") << i;
    }

    // New enables the inputs without changing their contents. Saving then stores the boxes' spaces
    // and the combos' empty strings.
    click("CmdNue");
    for (int i = 0; i < kInputs; ++i) {
        EXPECT_TRUE(input(i)->isEnabled()) << i;
        EXPECT_EQ(text(i), i < FrmEcografia3::kBoxes ? " " : "") << i;
    }
    click("CmdSalir_1");
    EXPECT_EQ(storedTexts(support::testToday()), (Texts{" ", " ", " ", " ", " ", " ", "", "", ""}));
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    EXPECT_TRUE(w->grid()->isEnabled());
    // Back in the list view the window returns to 4155 twips wide at the top.
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->topTw(), 0);
}

// With no rows, the form opens in list view with the menu tree disabled and every input disabled
// and empty. CmdSalir_0 closes it and re-enables the tree.
TEST_F(Ecografia3, OpensEmptyAndClosesWithTheTreeEnabled)
{
    FrmEcografia3* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_FALSE(button("cmdEliminar")->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    for (int i = 0; i < kInputs; ++i) {
        EXPECT_FALSE(input(i)->isEnabled()) << i;
        EXPECT_EQ(text(i), "") << i;
    }
    click("CmdSalir_0");
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window goes away after the click rather than during it, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
