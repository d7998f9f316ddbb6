/*
 * Drives the first-ultrasound window through its list and detail views against rows of the
 * Ecografia1 table for patient 1. The fixture seeds rows, reads them back ordered by date, and
 * finds the window's array controls by name. Each test seeds first, opens the window from the
 * menu, then clicks buttons and compares the boxes, the stored rows and the grid. A grid pick only
 * starts Timer1, so any helper that needs the detail view waits until frames 0 and 2 show and the
 * list frame hides. Stored texts are compared as written, with Null kept apart as "<null>" so an
 * empty string and a missing value differ.
 */
#include "obstetrics/frmecografia1.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "fixedclock.h"
#include "printers.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Column of each text box by its index: box i is stored in column kColumns[i], so typed, shown and
// stored texts line up position by position; box 5, for one, is Corionic.
const char* const kColumns[FrmEcografia1::kBoxes] = {"LCN",      "DBP",     "FrecCard", "NumFetos", "NumPla",
                                                     "Corionic", "Aminioc", "Siglamb",  "SigT"};

using Texts = std::vector<QString>;

// One stored row as the tests see it: its date and its nine texts in kColumns order.
struct Stored {
    QDate fecha;
    Texts texts;
};

class Ecografia1 : public WindowTest {
protected:
    // A row for patient 1; texts not given are Null.
    void seed(QDate fecha, const Texts& texts = {})
    {
        auto rs = db->openRecordset("SELECT * FROM Ecografia1 WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        // Fecha is written as dd,MM,yyyy text and read back in stored() as a date, so QDate(2024,
        // 5, 1) goes in as 01,05,2024.
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        for (std::size_t i = 0; i < texts.size(); ++i)
            rs->setValue(kColumns[i], texts[i]);
        rs->update();
    }
    std::vector<Stored> stored()
    {
        std::vector<Stored> rows;
        // Ordered by Fecha, so a row re-dated to today moves to the end of the result even while
        // the grid still shows it at its old place.
        auto rs = db->openRecordset("SELECT * FROM Ecografia1 WHERE ID = 1 ORDER BY Fecha");
        for (; !rs->eof(); rs->moveNext()) {
            Stored s{rs->value("Fecha").toDateTime().date(), {}};
            for (const char* column : kColumns)
                s.texts.push_back(rs->value(column).isNull() ? QStringLiteral("<null>") : rs->value(column).toString());
            rows.push_back(s);
        }
        return rows;
    }

    FrmEcografia1* open()
    {
        // Opens the window through the menu entry named Primera; every test asserts the result is
        // not null before using it.
        FrmEcografia1* w = WindowTest::open<FrmEcografia1>("Primera");
        return w;
    }
    FrmEcografia1* window() { return WindowTest::window<FrmEcografia1>(); }
    // Looks the box up afresh on each call by its array name, so index 4 finds the child named
    // TxtEco1_4.
    QLineEdit* TxtEco1(int i) { return control<QLineEdit>(window(), win::arrayName("TxtEco1", i)); }
    QGroupBox* FraEco1(int i) { return control<QGroupBox>(window(), win::arrayName("FraEco1", i)); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    void click(const char* name) { WindowTest::click(window(), name); }
    // A pick starts Timer1; the row shows when it fires.
    void pick(int row)
    {
        pickRow(window()->grid()->view(), row);
        // The ASSERT only returns from pick, not from the test, so a wait that times out is
        // reported here and the caller's checks still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    }
    void type(int i, const QString& text)
    {
        QLineEdit* box = TxtEco1(i);
        // Selecting first makes insert replace the whole text, as typing over a selection would;
        // an empty text clears the box.
        box->selectAll();
        box->insert(text);
    }
    Texts shown()
    {
        Texts texts;
        for (int i = 0; i < FrmEcografia1::kBoxes; ++i)
            texts.push_back(TxtEco1(i)->text());
        return texts;
    }
    bool inDetail()
    {
        FrmEcografia1* w = window();
        // The detail view counts as shown only when frames 0 and 2 are visible and the list frame
        // is hidden.
        return FraEco1(0)->isVisible() && FraEco1(2)->isVisible() && !w->listFrame()->isVisible();
    }
    void expectListView()
    {
        FrmEcografia1* w = window();
        EXPECT_TRUE(w->listFrame()->isVisible());
        EXPECT_FALSE(FraEco1(0)->isVisible());
        EXPECT_FALSE(FraEco1(2)->isVisible());
        // Sizes and positions are in twips: the list view is 4155 by 8040 at the top, centred on
        // the menu's width within 15 twips of rounding.
        EXPECT_EQ(w->widthTw(), 4155);
        EXPECT_EQ(w->heightTw(), 8040);
        EXPECT_EQ(w->topTw(), 0);
        EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 4155 / 2.0, 15);
        EXPECT_TRUE(button("CmdNue")->isVisible());
        EXPECT_FALSE(button("CmdSalir_1")->isVisible());
        EXPECT_FALSE(button("cmdCancel")->isVisible());
    }
    // Text of the grid's first column at a row, which is that row's short date.
    QString gridText(int row) { return window()->grid()->model()->index(row, 0).data().toString(); }
    static QString shortDate(QDate d) { return win::shortDateText(d); }
};

TEST_F(Ecografia1, OpensFromTheTreeInTheListViewAtTheFirstRow)
{
    // Seeded newest first, so row 0 showing 2023 proves the grid sorts by date rather than by
    // insertion order.
    seed(QDate(2024, 5, 1));
    seed(QDate(2023, 2, 1));
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "1ra Ecografía fetal ó ultrasonido");
    // The menu tree stays disabled while this window is open and is enabled again by Salir.
    EXPECT_FALSE(menu->tree()->isEnabled());
    expectListView();
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_EQ(w->grid()->caption(), "Ecografías");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Ecografía");
    ASSERT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(gridText(0), shortDate(QDate(2023, 2, 1)));
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);
    EXPECT_EQ(FraEco1(1)->title(), "Biometría y vitalidad ");
    EXPECT_EQ(FraEco1(2)->title(), "Embarazo múltiple ");
    EXPECT_EQ(w->findChild<QGroupBox*>("FraEco1_2"), FraEco1(2));
    EXPECT_EQ(w->findChild<QLineEdit*>("TxtEco1_4"), TxtEco1(4));
    EXPECT_EQ(w->rowPickTimer()->objectName(), "Timer1");
    EXPECT_EQ(w->rowPickTimer()->interval(), 100);

    click("CmdSalir_0");
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window goes away only after the click returns, so the test waits for window() to become
    // null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
}

TEST_F(Ecografia1, APickShowsTheRowInBothFramesWhenTheTimerFires)
{
    const Texts first = {"45 mm", "12", "150", "dos ", "1", "monocorial", "biamniótico", "presente", "ausente"};
    seed(QDate(2022, 1, 10), first);
    seed(QDate(2022, 3, 10));  // every finding Null
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);

    QTableView* view = w->grid()->view();
    // A real mouse click rather than pick(), so the state between the click and Timer1's tick can
    // be checked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_TRUE(w->rowPickTimer()->isActive());
    EXPECT_FALSE(inDetail());  // the row is read when Timer1 fires
    ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    EXPECT_FALSE(w->rowPickTimer()->isActive());

    EXPECT_EQ(shown(), first);
    // The detail view is 8595 by 5985 twips, about 500 twips from the top and centred on the menu.
    EXPECT_EQ(w->widthTw(), 8595);
    EXPECT_EQ(w->heightTw(), 5985);
    EXPECT_NEAR(w->topTw(), 500, 15);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 8595 / 2.0, 15);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_FALSE(button("CmdSalir_1")->isVisible());
    // The new Guardar on the window stands where the edit Guardar stands in its frame.
    EXPECT_EQ(button("CmdSalir_1")->mapTo(w, QPoint()), button("cmdguardar")->mapTo(w, QPoint()));
    // Both frames fit in the detail view.
    for (QGroupBox* frame : {FraEco1(0), FraEco1(2)})
        EXPECT_TRUE(w->widget()->rect().contains(frame->geometry())) << frame->objectName().toStdString();

    click("cmdCancel");
    expectListView();
    pick(1);
    // A row of Nulls shows every box empty and raises no message box.
    EXPECT_EQ(shown(), Texts(FrmEcografia1::kBoxes, QString()));
    EXPECT_TRUE(boxes.shown().empty());
}

// A button used before Timer1 fired: its tick must not show the row over what the button did.
TEST_F(Ecografia1, AgregarOrEliminarBeforeTheTickDropsTheWaitingRow)
{
    seed(QDate(2021, 1, 1), {"a", "a", "a", "a", "a", "a", "a", "a", "a"});
    seed(QDate(2021, 2, 1), {"b", "b", "b", "b", "b", "b", "b", "b", "b"});
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    QTableView* view = w->grid()->view();
    auto pressRow = [&](int row) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        ASSERT_TRUE(w->rowPickTimer()->isActive());
    };

    pressRow(0);
    click("CmdNue");
    // Agregar stops the waiting tick, so the blank entry below is not filled with row 0 when the
    // timer would have fired.
    EXPECT_FALSE(w->rowPickTimer()->isActive());
    EXPECT_TRUE(button("CmdSalir_1")->isVisible());
    EXPECT_EQ(shown(), Texts(FrmEcografia1::kBoxes, QString()));
    click("cmdCancel");

    pressRow(1);
    boxes.queue(win::vbYes);
    // The press on row 1 already made it current before its tick, so Yes deletes the "b" row and
    // leaves the "a" row.
    click("cmdEliminar");
    EXPECT_FALSE(w->rowPickTimer()->isActive());
    expectListView();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].texts[0], "a");
}

TEST_F(Ecografia1, NewEntryIsStoredAsTypedAndTheFirstRowBecomesCurrent)
{
    seed(QDate(2021, 6, 1), {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("cmdCancel");

    click("CmdNue");
    EXPECT_TRUE(inDetail());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("CmdSalir_1")->isVisible());
    EXPECT_FALSE(button("CmdNue")->isVisible());
    EXPECT_EQ(shown(), Texts(FrmEcografia1::kBoxes, QString()));
    // Texts are stored exactly as typed: "" stores as an empty string, not Null, and " 20" and
    // "dos " keep their spaces.
    const Texts typed = {"12,5", "", " 20", "gemelar", "dos ", "bicorial", "", "Sí", "no"};
    for (int i = 0; i < FrmEcografia1::kBoxes; ++i)
        type(i, typed[i]);
    click("CmdSalir_1");

    EXPECT_TRUE(boxes.shown().empty());
    expectListView();
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    // A new row takes the date of the fixed test clock.
    EXPECT_EQ(rows[1].fecha, support::testToday());
    EXPECT_EQ(rows[1].texts, typed);
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    // After a save the grid goes back to row 0, the seeded 2021 row, not the row just added.
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    EXPECT_TRUE(w->grid()->isEnabled());

    // The first row, not the new one, goes with an immediate delete.
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta ecografía?");
    // The delete question uses style 36 and an empty title.
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "");
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].texts, typed);
}

TEST_F(Ecografia1, EditRedatesTheRowInItsOldPlace)
{
    seed(QDate(2020, 4, 4), {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    seed(QDate(2020, 8, 8), {"x", "x", "x", "x", "x", "x", "x", "x", "x"});
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    type(3, "tres");
    // Emptying box 8 stores "" in SigT, not Null.
    type(8, "");
    click("cmdguardar");

    expectListView();
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    // Re-dated to today, the edited row now sorts after the 2020-08-08 row.
    EXPECT_EQ(rows[0].fecha, QDate(2020, 8, 8));
    EXPECT_EQ(rows[1].fecha, support::testToday());
    EXPECT_EQ(rows[1].texts, (Texts{"1", "2", "3", "tres", "5", "6", "7", "8", ""}));
    // Not re-read: the new date stands at the row's old place.
    EXPECT_EQ(gridText(0), shortDate(support::testToday()));
    EXPECT_EQ(gridText(1), shortDate(QDate(2020, 8, 8)));
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);
}

TEST_F(Ecografia1, EmptyStateKeepsItsSpacesThroughAgregar)
{
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    auto expectEmptyState = [&](const QString& text) {
        expectListView();
        // With no rows, Eliminar, the grid and every box are disabled.
        EXPECT_FALSE(button("cmdEliminar")->isEnabled());
        EXPECT_FALSE(w->grid()->isEnabled());
        for (int i = 0; i < FrmEcografia1::kBoxes; ++i) {
            EXPECT_FALSE(TxtEco1(i)->isEnabled()) << i;
            EXPECT_EQ(TxtEco1(i)->text(), text) << i;
        }
    };
    expectEmptyState("");

    // "Agregar" enables the boxes without clearing them; "Salir" leaves one space in each.
    click("CmdNue");
    EXPECT_TRUE(inDetail());
    type(0, "medio escrito");
    click("cmdCancel");
    // After Salir each box holds one space, so the next Agregar starts from " " rather than from
    // empty.
    expectEmptyState(" ");

    click("CmdNue");
    for (int i = 0; i < FrmEcografia1::kBoxes; ++i) {
        EXPECT_TRUE(TxtEco1(i)->isEnabled()) << i;
        EXPECT_EQ(TxtEco1(i)->text(), " ") << i;
    }
    click("CmdSalir_1");
    ASSERT_EQ(stored().size(), 1u);
    // Saving the untouched boxes stores one space in each of the nine columns.
    EXPECT_EQ(stored()[0].texts, Texts(FrmEcografia1::kBoxes, " "));

    // No to the question keeps the row; Yes deletes it and the window is empty again.
    boxes.queue(win::vbNo);
    click("cmdEliminar");
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    EXPECT_TRUE(stored().empty());
    expectEmptyState(" ");
    // Two questions in all: the one answered No and the one answered Yes.
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(Ecografia1, RefusedSaveKeepsTheEntryAndTheRows)
{
    seed(QDate(2020, 1, 1), {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    FrmEcografia1* w = open();
    ASSERT_NE(w, nullptr);
    // A 300-character text, which the save refuses with a message naming the column.
    const QString tooLong(300, u'x');

    click("CmdNue");
    type(5, tooLong);
    click("CmdSalir_1");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u'¡'));
    // Box 5 is Corionic in kColumns, so the message names the column of the refused box.
    EXPECT_TRUE(boxes.shown()[0].text.contains("Corionic")) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(inDetail());
    EXPECT_TRUE(button("CmdSalir_1")->isVisible());
    EXPECT_EQ(TxtEco1(5)->text(), tooLong);
    // The refused new entry adds no row and leaves the typed text in its box.
    EXPECT_EQ(stored().size(), 1u);

    click("cmdCancel");
    pick(0);
    type(0, tooLong);
    // The edit path refuses the same way: the detail stays open and the row keeps its old date and
    // first text.
    click("cmdguardar");
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(inDetail());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fecha, QDate(2020, 1, 1));
    EXPECT_EQ(rows[0].texts[0], "1");
}

}  // namespace
