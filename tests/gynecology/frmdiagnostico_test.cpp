/*
 * Drives the diagnosis window through its list view and its detail view with simulated clicks,
 * picks and typing, then checks both the widgets and the Diagnostico rows stored for patient 1.
 * The fixture's seed writes rows straight into the table. stored and storedDates read the rows
 * back in Fecha order, and the control helpers find the numbered check boxes and combos by array
 * name. Each test seeds before it opens the window, so the grid it checks reflects those rows.
 * Message boxes are answered from a queue filled before the click that raises them, and every box
 * shown is recorded so the test can check its text, style and title.
 */
#include "gynecology/frmdiagnostico.h"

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
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

// Flag column names, one per group, in the same order as the ChkDiag and CmbDiag indices: group
// i's tick is stored in column kFlags[i].
const char* const kFlags[FrmDiagnostico::kGroups] = {
    "Amenorrea",    "Endocrinologia", "Infeccion",  "Metrorragias", "Transtornos", "Anticoncep",  "Esterilidad",
    "Malformacion", "Oncologia",      "Distropias", "Gestacional",  "Mamaria",     "TratoGenital"};

QString choiceColumn(int i)
{
    // The choice text column is the flag column name with "2" appended, so group 0 maps to
    // "Amenorrea2", the column named in the too-long error in RefusedSavesLeaveTheRowsAndTheView.
    return QString::fromUtf8(kFlags[i]) + "2";
}

// One stored diagnosis as the table holds it.
struct Stored {
    // Only the date part of the stored Fecha value is kept.
    QDate fecha;
    // stored() fills every group from 0 to kGroups - 1, so at() on any group index finds an entry.
    std::map<int, int> flags;        // group -> flag
    std::map<int, QString> choices;  // group -> choice text
};

// Fixture that works on patient 1 through the shared test database and the window opened from the
// menu tree.
class Diagnostico : public WindowTest {
protected:
    // A row for patient 1; groups not given hold 0 and the empty text, or Null when asked.
    void seed(QDate fecha, std::map<int, QString> ticked, std::map<int, QString> unticked = {}, bool nulls = false)
    {
        // The recordset is limited to patient 1, and addNew appends a fresh row to it.
        auto rs = db->openRecordset("SELECT * FROM Diagnostico WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        // Fecha is written as text in day,month,year form, so 5 March 2024 becomes "05,03,2024".
        // stored() reads it back through toDateTime.
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
            // A ticked group gets flag 1 and its text.
            if (ticked.count(i)) {
                rs->setValue(kFlags[i], 1);
                rs->setValue(choiceColumn(i), ticked[i]);
            } else if (!nulls) {
                rs->setValue(kFlags[i], 0);
                // An unticked group may still carry text. This lets a test model text left in a
                // group whose box is clear.
                rs->setValue(choiceColumn(i), unticked.count(i) ? unticked[i] : QString());
            }
        }
        // The row is written only here, so a seed that throws before this point adds nothing.
        rs->update();
    }

    std::vector<Stored> stored()
    {
        std::vector<Stored> rows;
        // Ordered by date, so index 0 is the earliest entry, matching the grid's row 0 in the
        // tests.
        auto rs = db->openRecordset("SELECT * FROM Diagnostico WHERE ID = 1 ORDER BY Fecha");
        for (; !rs->eof(); rs->moveNext()) {
            Stored s;
            s.fecha = rs->value("Fecha").toDateTime().date();
            for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
                // A Null flag reads as 0 and a Null text as the empty string, through QVariant's
                // conversions.
                s.flags[i] = rs->value(kFlags[i]).toInt();
                s.choices[i] = rs->value(choiceColumn(i)).toString();
            }
            rows.push_back(s);
        }
        return rows;
    }
    std::vector<QDate> storedDates()
    {
        std::vector<QDate> dates;
        for (const Stored& s : stored())
            dates.push_back(s.fecha);
        return dates;
    }

    FrmDiagnostico* open() { return WindowTest::open<FrmDiagnostico>("Diagnost"); }
    FrmDiagnostico* window() { return WindowTest::window<FrmDiagnostico>(); }
    // arrayName builds the indexed control name; GroupCaptionsAndLists shows that index 3 gives
    // "ChkDiag_3".
    win::CheckBox* ChkDiag(int i) { return control<win::CheckBox>(window(), win::arrayName("ChkDiag", i)); }
    win::ComboBox* CmbDiag(int i) { return control<win::ComboBox>(window(), win::arrayName("CmbDiag", i)); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    // Clicks a grid row as a user would; in these tests a pick switches the window to its detail
    // view.
    void pick(int row) { pickRow(window()->grid()->view(), row); }
    // The data source's current row, checked against the grid's marker.
    int currentRow()
    {
        // The model's current row and the view's selection must agree. There must be exactly one
        // selected row equal to it, or none when the current row is -1 because the grid is empty.
        DateGrid* grid = window()->grid();
        const int row = grid->model()->currentRow();
        const QModelIndexList marked = grid->view()->selectionModel()->selectedRows();
        EXPECT_EQ(marked.size(), row >= 0 ? 1 : 0);
        if (row >= 0 && !marked.isEmpty()) {
            EXPECT_EQ(marked.first().row(), row);
        }
        return row;
    }
    // A left click at (8,8) inside the check box toggles it the way a user's click would, so the
    // window's own handlers run.
    void tick(int i) { QTest::mouseClick(ChkDiag(i), Qt::LeftButton, {}, QPoint(8, 8)); }
    void type(int i, const QString& text)
    {
        // Typed into the combo's edit; keyClicks knows no accented letters.
        QLineEdit* edit = CmbDiag(i)->lineEdit();
        // selectAll followed by insert replaces whatever the edit held, including the single space
        // that "Agregar" leaves.
        edit->selectAll();
        edit->insert(text);
    }
    // Both conditions are needed, since the two frames swap visibility when the view changes.
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
};

TEST(DiagnosticoBoxValue, OnlyTrueGivesOne)
{
    // Only -1 maps to 1. Every other 16-bit value, including 1 and the maximum 32767, maps to 0.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{-1, 1}, {0, 0}, {1, 0}, {2, 0}, {-2, 0}, {32767, 0}};
    for (auto [truth, expected] : cases)
        EXPECT_EQ(FrmDiagnostico::boxValue(truth), expected) << truth;
}

TEST_F(Diagnostico, OpensFromTheTreeInTheListViewAtTheLastRow)
{
    // Seeded out of date order: the grid must sort them, so row 0 is 2023-01-20 and the last row
    // is 2024-11-02.
    seed(QDate(2024, 3, 5), {});
    seed(QDate(2023, 1, 20), {});
    seed(QDate(2024, 11, 2), {});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Diagnóstico");
    EXPECT_FALSE(menu->tree()->isEnabled());
    // Window geometry is checked in twips. The list view is 4155 wide and 8040 high.
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_EQ(w->topTw(), 0);
    // Centred over the menu. With a menu width of W, left is W/2 - 2077.5, within 15 twips of
    // rounding.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 4155 / 2.0, 15);
    EXPECT_TRUE(w->listFrame()->isVisible());
    EXPECT_FALSE(w->detailFrame()->isVisible());
    for (const char* name : {"cmdNue", "cmdEliminar", "cmdsalir_0"})
        EXPECT_TRUE(button(name)->isVisible()) << name;
    for (const char* name : {"cmdsalir_1", "cmdCancel", "cmdguardar"})
        EXPECT_FALSE(button(name)->isVisible()) << name;
    EXPECT_EQ(w->grid()->caption(), "Diagnósticos Previos");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Diagnóstico");
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), win::shortDateText(QDate(2023, 1, 20)));
    // The last of the three rows, 2024-11-02, is current right after opening.
    EXPECT_EQ(currentRow(), 2);

    // The latest entry is current, so an immediate delete takes it.
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta auscultación?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "");
    // The 2024-11-02 entry is gone, and the current row moves to the new last row, index 1.
    EXPECT_EQ(storedDates(), (std::vector<QDate>{QDate(2023, 1, 20), QDate(2024, 3, 5)}));
    EXPECT_EQ(currentRow(), 1);
}

TEST_F(Diagnostico, EmptyStateAgregarAndSalir)
{
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    // The comboText parameter lets the same check run before any edit (empty combos) and after a
    // cancel (combos holding one space).
    auto expectEmptyState = [&](const QString& comboText) {
        EXPECT_TRUE(w->listFrame()->isVisible());
        EXPECT_FALSE(button("cmdEliminar")->isEnabled());
        EXPECT_FALSE(w->grid()->isEnabled());
        EXPECT_TRUE(button("cmdNue")->isEnabled());
        EXPECT_TRUE(button("cmdsalir_0")->isEnabled());
        for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
            EXPECT_FALSE(ChkDiag(i)->isEnabled()) << i;
            EXPECT_FALSE(CmbDiag(i)->isEnabled()) << i;
            EXPECT_EQ(CmbDiag(i)->text(), comboText) << i;
        }
    };
    expectEmptyState("");
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i)
        EXPECT_EQ(ChkDiag(i)->value(), 0);

    click("cmdNue");
    EXPECT_TRUE(inDetail());
    // The detail view is a different size and position from the list view: 10155 by 5025 at about
    // (1000, 1000).
    EXPECT_EQ(w->widthTw(), 10155);
    EXPECT_EQ(w->heightTw(), 5025);
    EXPECT_NEAR(w->topTw(), 1000, 15);
    EXPECT_NEAR(w->leftTw(), 1000, 15);
    EXPECT_TRUE(button("cmdsalir_1")->isVisible());
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_FALSE(button("cmdNue")->isVisible());
    // cmdsalir_1 and cmdguardar share one position. In these tests only one shows at a time:
    // cmdsalir_1 for a new entry and cmdguardar when an existing row is edited.
    EXPECT_EQ(button("cmdsalir_1")->mapTo(w, QPoint()), button("cmdguardar")->mapTo(w, QPoint()));

    // A box ticked and left: its tick stays through the empty state, its combo shows one space.
    tick(4);
    type(4, "Oligomenorrea");
    click("cmdCancel");
    expectEmptyState(" ");
    // Group 4's tick survives the cancel even though its combo shows only a space.
    EXPECT_EQ(ChkDiag(4)->value(), 1);
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_FALSE(button("cmdCancel")->isVisible());
    EXPECT_TRUE(button("cmdNue")->isVisible());

    // Without rows "Agregar" unticks, enables the boxes and empties the combos.
    click("cmdNue");
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        EXPECT_TRUE(ChkDiag(i)->isEnabled()) << i;
        EXPECT_EQ(ChkDiag(i)->value(), 0) << i;
        EXPECT_FALSE(CmbDiag(i)->isEnabled()) << i;
        EXPECT_EQ(CmbDiag(i)->text(), "") << i;
    }
    // A save with no ticks still adds a row, and group 4 is stored with flag 0 and empty text.
    click("cmdsalir_1");
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].flags[4], 0);
    EXPECT_EQ(stored()[0].choices[4], "");
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    EXPECT_TRUE(w->grid()->isEnabled());
    // Neither the add nor the save raised a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Diagnostico, NewEntryWithTwoGroupsThenTheFirstRowIsCurrent)
{
    seed(QDate(2022, 6, 1), {{0, "Primaria"}});
    seed(QDate(2023, 6, 1), {{9, "Cistocele"}, {11, "Mastitis"}});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    pick(1);  // a row with ticks, so "Agregar" has something to clear
    ASSERT_TRUE(inDetail());
    click("cmdCancel");

    // "Agregar" after a row with ticks was shown must clear every box and combo.
    click("cmdNue");
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        EXPECT_TRUE(ChkDiag(i)->isEnabled()) << i;
        EXPECT_EQ(ChkDiag(i)->value(), 0) << i;
        EXPECT_FALSE(CmbDiag(i)->isEnabled()) << i;
        // Trimmed because "Agregar" can leave a single space in each combo.
        EXPECT_EQ(CmbDiag(i)->text().trimmed(), "") << i;
    }
    tick(2);
    // Ticking a box enables only that group's combo.
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i)
        EXPECT_EQ(CmbDiag(i)->isEnabled(), i == 2) << i;
    CmbDiag(2)->setCurrentIndex(3);  // a pick from the list
    tick(7);
    type(7, "Útero bicorne");  // typed, not in the list
    click("cmdsalir_1");

    EXPECT_TRUE(boxes.shown().empty());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 3u);
    const Stored& added = rows[2];
    // A new entry is dated by the fixed test clock.
    EXPECT_EQ(added.fecha, support::testToday());
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i)
        EXPECT_EQ(added.flags.at(i), (i == 2 || i == 7) ? 1 : 0) << i;
    // A pick from the list stores the item's text: index 3 of group 2's list is "Herpes genital".
    EXPECT_EQ(added.choices.at(2), "Herpes genital");
    EXPECT_EQ(added.choices.at(7), "Útero bicorne");
    // Groups left unticked store blank text, possibly the single space.
    EXPECT_EQ(added.choices.at(0).trimmed(), "");

    EXPECT_TRUE(w->listFrame()->isVisible());
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_EQ(w->grid()->model()->rowCount(), 3);
    // After the add the grid is re-read and row 0 (2022-06-01) becomes current. The new entry,
    // dated today, sorts last.
    EXPECT_EQ(currentRow(), 0);
    EXPECT_FALSE(inDetail());  // the re-read is no pick

    // The first row, not the new one, goes with an immediate delete.
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    // Only 2022-06-01 is removed, which shows that the delete took the current row 0.
    EXPECT_EQ(storedDates(), (std::vector<QDate>{QDate(2023, 6, 1), support::testToday()}));
}

// Typed with real keys into the combo, then Enter and Tab out of it: the choice is stored exactly
// as typed, whether or not an item of the list begins with it or matches it, and typing raises no
// Click.
TEST_F(Diagnostico, TypedChoicesAreStoredAsTyped)
{
    seed(QDate(2022, 6, 1), {{0, "Primaria"}});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    // Counts Click on group 0's combo across every typed entry; it must stay 0.
    QSignalSpy clicks(CmbDiag(0), &win::ComboBox::Click);
    // Prefixes and case variants of list items. "Se" begins "Secundaria" and "secundaria" differs
    // from it only in case, yet each must be stored exactly as typed.
    const char* typed[] = {"Se", "Secundaria", "secundaria", "Hipo", "amenorrea de estres"};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        click("cmdNue");
        tick(0);
        win::ComboBox* combo = CmbDiag(0);
        combo->setFocus();
        combo->lineEdit()->selectAll();  // "Agregar" left one space in it
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
        QTest::keyClick(combo, Qt::Key_Tab);
        // Tab must move focus out of the combo, so the typed text is committed before the save.
        EXPECT_FALSE(combo->hasFocus());
        EXPECT_EQ(combo->text(), QString(text));
        click("cmdsalir_1");
        EXPECT_EQ(stored().back().choices.at(0), QString(text));
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Diagnostico, PickedRowShowsItsGroupsByTheGroupRule)
{
    // Groups 2 and 7 ticked; texts in unticked groups 0 and 12 (written by other software).
    seed(QDate(2024, 2, 1), {{2, "EPI"}, {7, "Intersexos"}}, {{0, "Primaria"}, {12, "Mosaico"}});
    // The second row has every group column Null.
    seed(QDate(2024, 3, 1), {}, {}, /*nulls=*/true);
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    ASSERT_TRUE(inDetail());
    // A picked row opens the detail view at the same size and place as a new entry, but with
    // cmdguardar instead of cmdsalir_1.
    EXPECT_EQ(w->widthTw(), 10155);
    EXPECT_EQ(w->heightTw(), 5025);
    EXPECT_NEAR(w->topTw(), 1000, 15);
    EXPECT_NEAR(w->leftTw(), 1000, 15);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_FALSE(button("cmdsalir_1")->isVisible());
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        const bool ticked = i == 2 || i == 7;
        EXPECT_EQ(ChkDiag(i)->value(), ticked ? 1 : 0) << i;
        EXPECT_EQ(CmbDiag(i)->isEnabled(), ticked) << i;
    }
    EXPECT_EQ(CmbDiag(2)->text(), "EPI");
    EXPECT_EQ(CmbDiag(7)->text(), "Intersexos");
    EXPECT_EQ(CmbDiag(0)->text(), "");          // emptied when box 2 changed later in the copy
    EXPECT_EQ(CmbDiag(12)->text(), "Mosaico");  // no box changed after it

    // Unticking empties the combo; ticking again leaves it empty and enabled.
    tick(2);
    EXPECT_FALSE(CmbDiag(2)->isEnabled());
    EXPECT_EQ(CmbDiag(2)->text(), "");
    tick(2);
    EXPECT_TRUE(CmbDiag(2)->isEnabled());
    EXPECT_EQ(CmbDiag(2)->text(), "");

    // A row of Nulls shows blank.
    click("cmdCancel");
    // Row 1 is the all-Null seed dated 2024-03-01.
    pick(1);
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        EXPECT_EQ(ChkDiag(i)->value(), 0) << i;
        EXPECT_FALSE(CmbDiag(i)->isEnabled()) << i;
        EXPECT_EQ(CmbDiag(i)->text(), "") << i;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Diagnostico, EveryGroupRoundTripsThroughItsColumns)
{
    // One seeded row, so the new entry becomes the second row in date order.
    seed(QDate(2020, 1, 1), {});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdNue");
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        tick(i);
        // Group i gets "grupo i", for example group 12 gets "grupo 12". A mix-up between two
        // groups' columns then shows up as a wrong number.
        type(i, QString("grupo %1").arg(i));
    }
    click("cmdsalir_1");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        EXPECT_EQ(rows[1].flags.at(i), 1) << kFlags[i];
        EXPECT_EQ(rows[1].choices.at(i), QString("grupo %1").arg(i)) << kFlags[i];
    }
    // Row 1 is the entry just added, since today sorts after 2020-01-01. Reading it back checks
    // the load direction of every column.
    pick(1);
    for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
        EXPECT_EQ(ChkDiag(i)->value(), 1) << i;
        EXPECT_EQ(CmbDiag(i)->text(), QString("grupo %1").arg(i)) << i;
    }
}

TEST_F(Diagnostico, GroupCaptionsAndLists)
{
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    struct Expect {
        int group;
        const char* caption;
        int items;
        const char* first;
        const char* last;
    };
    // Spot checks by group: caption, item count and first and last item. Group 6's last item keeps
    // its trailing space.
    const Expect cases[] = {
        {0, "Amenorrea", 4, "Primaria", "Hipoestrogénica"},
        {2, "Infección", 12, "HPV", "Bartholitis"},
        {3, "Metrorragias", 13, "Pólipo", "Miomas submucosos"},
        {4, "Transtornos del Ciclo", 5, "Oligomenorrea", "Menometrorragia"},
        {6, "Esterilidad", 9, "ESCA", "F. Inmunológico "},
        {9, "Distropias", 6, "Cistocele", "Desgarro perineal"},
        {12, "Tracto Genital Inferior", 18, "Pólipo", "Legrado endocervical"},
    };
    for (const Expect& e : cases) {
        EXPECT_EQ(ChkDiag(e.group)->text(), QString::fromUtf8(e.caption));
        win::ComboBox* combo = CmbDiag(e.group);
        EXPECT_TRUE(combo->isEditable());
        // ASSERT so that itemText(e.items - 1) below reads a valid index.
        ASSERT_EQ(combo->count(), e.items) << e.group;
        EXPECT_EQ(combo->itemText(0), QString::fromUtf8(e.first));
        EXPECT_EQ(combo->itemText(e.items - 1), QString::fromUtf8(e.last));
    }
    // findChild by the literal name confirms the array naming that the helpers use.
    EXPECT_EQ(w->findChild<win::CheckBox*>("ChkDiag_3"), ChkDiag(3));
    EXPECT_EQ(w->findChild<win::ComboBox*>("CmbDiag_3"), CmbDiag(3));
    EXPECT_NE(w->findChild<QGroupBox*>("FraDiag_0"), nullptr);
    EXPECT_NE(w->findChild<QGroupBox*>("Frame1"), nullptr);
}

TEST_F(Diagnostico, EditRedatesTheEntryInItsOldPlace)
{
    seed(QDate(2021, 5, 5), {{1, "Hirsutismo"}});
    seed(QDate(2022, 5, 5), {});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    // Row 0 is the 2021-05-05 entry with group 1 ticked.
    pick(0);
    type(1, "Hiperandrogenismo");
    tick(5);
    type(5, "Píldora");
    // Saving an edit gives the entry today's date, so in the table it now sorts after 2022-05-05.
    click("cmdguardar");

    EXPECT_TRUE(w->listFrame()->isVisible());
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fecha, QDate(2022, 5, 5));
    EXPECT_EQ(rows[1].fecha, support::testToday());
    EXPECT_EQ(rows[1].choices.at(1), "Hiperandrogenismo");
    EXPECT_EQ(rows[1].flags.at(5), 1);
    EXPECT_EQ(rows[1].choices.at(5), "Píldora");
    // Not re-read: the new date stands at the row's old place.
    EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), win::shortDateText(support::testToday()));
    // The edited row stays current at index 0, where it stood before the save.
    EXPECT_EQ(currentRow(), 0);
}

// Which row is current after a delete, from the row picked before it.
TEST_F(Diagnostico, CurrentRowAfterDeletes)
{
    struct Case {
        int rows;
        int picked;
        int currentAfter;
    };  // -1: the only row went
    // Each case gives the row count, the picked row and the expected current row. Deleting row 0
    // of 3 leaves row 0 current (2021). Deleting row 1 leaves row 1 (2022). Deleting the last row,
    // row 2, moves back to row 1 (2021).
    const Case cases[] = {{3, 0, 0}, {3, 1, 1}, {3, 2, 1}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, deleting row " << c.picked);
        for (int i = 0; i < c.rows; ++i)
            seed(QDate(2020 + i, 1, 1), {{3, "HMR"}});
        FrmDiagnostico* w = open();
        ASSERT_NE(w, nullptr);
        pick(c.picked);
        // Cancel returns to the list with the picked row still current, so the delete takes that
        // row.
        click("cmdCancel");
        boxes.queue(win::vbYes);
        click("cmdEliminar");
        std::vector<QDate> expected;
        for (int i = 0; i < c.rows; ++i)
            if (i != c.picked)
                expected.push_back(QDate(2020 + i, 1, 1));
        EXPECT_EQ(storedDates(), expected);
        EXPECT_EQ(w->grid()->model()->rowCount(), c.rows - 1);
        EXPECT_EQ(currentRow(), c.currentAfter);
        if (c.currentAfter >= 0) {
            EXPECT_EQ(w->grid()->model()->index(c.currentAfter, 0).data().toString(),
                      win::shortDateText(QDate(2020 + c.picked + (c.picked + 1 < c.rows ? 1 : -1), 1, 1)));
        } else {
            EXPECT_FALSE(button("cmdEliminar")->isEnabled());
            EXPECT_FALSE(w->grid()->isEnabled());
            for (int i = 0; i < FrmDiagnostico::kGroups; ++i) {
                EXPECT_FALSE(ChkDiag(i)->isEnabled()) << i;
                EXPECT_EQ(CmbDiag(i)->text(), " ") << i;
                EXPECT_FALSE(CmbDiag(i)->isEnabled()) << i;
            }
            EXPECT_EQ(ChkDiag(3)->value(), 1);  // the tick stays as left
        }
        // Unloads the window and removes every row for patient 1 so the next case starts from an
        // empty table.
        w->unload();
        auto rs = db->openRecordset("SELECT * FROM Diagnostico WHERE ID = 1");
        while (rs->recordCount() > 0) {
            rs->moveFirst();
            rs->deleteCurrent();
        }
    }
}

TEST_F(Diagnostico, NoToTheQuestionDeletesNothing)
{
    seed(QDate(2020, 1, 1), {});
    seed(QDate(2021, 1, 1), {});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    // Answering No must leave both rows and the current row unchanged.
    boxes.queue(win::vbNo);
    click("cmdEliminar");
    EXPECT_EQ(storedDates().size(), 2u);
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(Diagnostico, RefusedSavesLeaveTheRowsAndTheView)
{
    seed(QDate(2020, 1, 1), {{0, "Primaria"}});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    const auto before = stored();
    // 300 characters, which the save refuses for group 0's text column.
    const QString tooLong(300, u'x');

    click("cmdNue");
    tick(0);
    type(0, tooLong);
    click("cmdsalir_1");
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString message = boxes.shown()[0].text;
    // The refusal starts with "¡", names the column Amenorrea2, and must not reveal the database
    // password.
    EXPECT_TRUE(message.startsWith(u'¡') && message.contains("!\n")) << message.toStdString();
    EXPECT_TRUE(message.contains("Amenorrea2")) << message.toStdString();
    EXPECT_FALSE(message.contains(DemoHost::password()));
    EXPECT_EQ(boxes.shown()[0].title, "");
    // The window stays in the detail view with the rejected text kept, so the user can correct it.
    EXPECT_TRUE(inDetail());
    EXPECT_TRUE(button("cmdsalir_1")->isVisible());
    EXPECT_EQ(CmbDiag(0)->text(), tooLong);
    EXPECT_EQ(stored().size(), before.size());

    // The pending add was dropped: a corrected save adds exactly one row.
    type(0, "Secundaria");
    click("cmdsalir_1");
    // One seeded row plus exactly one added row.
    EXPECT_EQ(stored().size(), 2u);

    pick(0);
    type(0, tooLong);
    click("cmdguardar");
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    const auto after = stored();
    EXPECT_EQ(after[0].fecha, QDate(2020, 1, 1));
    // A refused edit leaves the stored row's date and text as they were.
    EXPECT_EQ(after[0].choices.at(0), "Primaria");
}

TEST_F(Diagnostico, RefusedDeleteOfALockedFile)
{
    seed(QDate(2020, 1, 1), {});
    seed(QDate(2021, 1, 1), {});
    FrmDiagnostico* w = open();
    ASSERT_NE(w, nullptr);
    // A short busy timeout on the window's own connection lets the delete give up quickly instead
    // of waiting on the lock.
    w->data().database()->setBusyTimeout(50);

    // Another connection holds a write lock.
    db->beginTrans();
    // Written inside the fixture's open transaction, so that connection holds the write lock
    // during the delete.
    seed(QDate(2022, 1, 1), {});
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    // The rollback also discards the 2022 row seeded above.
    db->rollback();

    // Two boxes: the delete question and the refusal that follows it.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(u'¡'));
    EXPECT_EQ(storedDates(), (std::vector<QDate>{QDate(2020, 1, 1), QDate(2021, 1, 1)}));
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(currentRow(), 1);
    // After a refused delete, the grid, the current row and the delete button are left as they
    // were before it.
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
}

TEST_F(Diagnostico, SalirClosesAndEnablesTheTree)
{
    open();
    click("cmdsalir_0");
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window goes away asynchronously, so the test waits until the lookup returns null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
}

}  // namespace
