/*
 * Drives the second-ultrasound window, whose detail view spreads 41 boxes over eight tab pages set
 * in two rows of tab bars, against rows of the Ecografia2 table for patient 1. The fixture seeds
 * rows from column-to-text maps, reads every stored column plus Sexo back ordered by date, and
 * reaches each box by its array name and its page in kPage. Typing always brings the box's page
 * forward first through a real click on its tab bar, so tab switching is exercised on every edit.
 * Boxes 37 to 40 repeat the first four biometry values on other pages, are shown on a pick and are
 * never saved; a pick shows the detail at once, with no timer.
 */
#include "obstetrics/frmecografia2.h"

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

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <map>

namespace {

// The column of each stored box, by its index.
const char* const kColumns[FrmEcografia2::kStored] = {
    "BPD",         "DFO",          "CA",         "LF",         "AtrAntPost", "CistMagna", "Cerebelo",   "DistInteror",
    "Labio",       "Menton",       "Cuello",     "Tamaño",     "Simetria",   "CampoPulm", "PosicionCo", "Camaras",
    "TactoSal",    "ParedInt",     "Estomago",   "Riñones",    "PelvisRen",  "Vejiga",    "ArteriaUm",  "Insercion",
    "EvPlanoSag",  "EvPlanoTrans", "Presencia",  "Movimiento", "PosiManos",  "PosiPies",  "EjePiernas", "Ubicacion",
    "VasosCordon", "SitioInser",   "CantLAmiot", "UbicacionP", "Caracteri"};

// The page of each box, by its index, and the stored box each copy repeats.
const int kPage[FrmEcografia2::kBoxes] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5,
                                          5, 5, 5, 3, 3, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 1, 1, 5, 6};
// Box 37 + c repeats stored box kCopyOf[c]: 37 shows BPD, 38 DFO, 39 CA and 40 LF, on pages 1, 1,
// 5 and 6 by kPage.
const int kCopyOf[] = {0, 1, 2, 3};  // boxes 37 .. 40

using Row = std::map<QString, QString>;  // column -> text; "<null>" for no value

// Reads a box as a line edit when it is one and as a plain-text editor otherwise; box 36,
// Caracteri, is the multi-line one.
QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

class Ecografia2 : public WindowTest {
protected:
    void seed(QDate fecha, const Row& row = {})
    {
        auto rs = db->openRecordset("SELECT * FROM Ecografia2 WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        // Only the given columns are set; every other finding, Sexo included, stays Null.
        for (const auto& [column, text] : row)
            rs->setValue(column, text);
        rs->update();
    }
    std::vector<Row> stored()
    {
        std::vector<Row> rows;
        auto rs = db->openRecordset("SELECT * FROM Ecografia2 WHERE ID = 1 ORDER BY Fecha");
        for (; !rs->eof(); rs->moveNext()) {
            Row r;
            // The date is kept as ISO text such as 2020-01-01, so whole rows compare as plain
            // strings.
            r["Fecha"] = rs->value("Fecha").toDateTime().date().toString(Qt::ISODate);
            for (const char* column : kColumns)
                r[column] = rs->value(column).isNull() ? "<null>" : rs->value(column).toString();
            // Sexo comes from the combo box rather than a numbered box, so it is read apart from
            // kColumns.
            r["Sexo"] = rs->value("Sexo").isNull() ? "<null>" : rs->value("Sexo").toString();
            rows.push_back(r);
        }
        return rows;
    }

    FrmEcografia2* open()
    {
        FrmEcografia2* w = WindowTest::open<FrmEcografia2>("Segunda");
        return w;
    }
    FrmEcografia2* window() { return WindowTest::window<FrmEcografia2>(); }
    // The window's controls, by name.
    static QWidget* txtEco3(QWidget* w, int i) { return control<QWidget>(w, win::arrayName("txtEco3", i)); }
    static win::ComboBox* CmbEco2(QWidget* w) { return control<win::ComboBox>(w, "CmbEco2"); }
    static TabControl* SSTab1(QWidget* w) { return control<TabControl>(w, "SSTab1"); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    void click(const char* name) { WindowTest::click(window(), name); }
    // No wait here, since a pick in this window shows the detail at once.
    void pick(int row) { pickRow(window()->grid()->view(), row); }
    void chooseTab(int tab)
    {
        // The click goes to what lies under the pointer: the tab bar of the tab's row.
        TabControl* tabs = SSTab1(window());
        // The centre of the tab in the control's coordinates; the child found there is the tab bar
        // of that tab's row, so the point is remapped into that bar before the click.
        const QPoint at = tabs->tabRect(tab).center();
        QWidget* under = tabs->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(tabs, at));
        // Checking the current tab after the click catches a point that landed on the wrong bar or
        // on no tab.
        ASSERT_EQ(tabs->tab(), tab);
    }
    // Types into a box, first bringing its page forward as a user would.
    void type(int i, const QString& text)
    {
        // Boxes off the current page are hidden, so the page must come forward before the box can
        // be checked visible and typed into.
        chooseTab(kPage[i]);
        QWidget* box = txtEco3(window(), i);
        ASSERT_TRUE(box->isVisible()) << i;
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->selectAll();
            line->insert(text);
        } else {
            // A plain-text box takes the whole text at once, newlines included.
            qobject_cast<QPlainTextEdit*>(box)->setPlainText(text);
        }
    }
    bool inDetail()
    {
        FrmEcografia2* w = window();
        // The detail view counts as shown when the detail frame and the tab control are visible
        // and the list frame is hidden.
        return w->detailFrame()->isVisible() && SSTab1(w)->isVisible() && !w->listFrame()->isVisible();
    }
};

TEST_F(Ecografia2, EightTabsInTwoRowsOnTheDetailFrame)
{
    seed(QDate(2024, 1, 1));
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "2da Ecografía fetal ó ultrasonido");
    EXPECT_FALSE(menu->tree()->isEnabled());
    // The list view has the same size and top as the first window's: 4155 by 8040 twips at the
    // top.
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_TRUE(w->findChild<QGroupBox*>("Framever")->isVisible());
    EXPECT_EQ(w->findChild<QGroupBox*>("FraEco2_2"), w->detailFrame());
    // The tab control stays hidden until the detail view shows.
    EXPECT_TRUE(SSTab1(w)->isHidden());
    EXPECT_EQ(w->grid()->caption(), "Ecografías");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Ecografía");

    TabControl* tabs = SSTab1(w);
    const QStringList captions = {"Biometría ", "Cabeza/ Genitales", "Cara y Cuello", "Tórax y Columna",
                                  "Corazón ",   "Abdomen",           " Extremidades", "Placenta y anexos "};
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tabs->caption(i), captions[i]);
        // Two rows of four, the first row above the second.
        EXPECT_EQ(tabs->tabRect(i).top(), tabs->tabRect(i < 4 ? 0 : 4).top()) << i;
        EXPECT_EQ(tabs->tabRect(i).left(), tabs->tabRect(i % 4).left()) << i;
    }
    EXPECT_LT(tabs->tabRect(0).bottom(), tabs->tabRect(4).top());
    EXPECT_LT(tabs->tabRect(0).right(), tabs->tabRect(1).left());
    EXPECT_LE(tabs->pageTopTw(), 720);
    // Tab 5, Abdomen, is current before any pick.
    EXPECT_EQ(tabs->tab(), 5);

    for (int i = 0; i < FrmEcografia2::kBoxes; ++i) {
        EXPECT_EQ(txtEco3(w, i)->objectName(), QString("txtEco3_%1").arg(i));
        // Each box must sit on the page kPage gives, so box 17 is on page 5 and box 37 on page 1.
        EXPECT_TRUE(tabs->page(kPage[i])->isAncestorOf(txtEco3(w, i))) << i;
    }
    EXPECT_TRUE(tabs->page(1)->isAncestorOf(CmbEco2(w)));
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(txtEco3(w, 36)), nullptr);
    EXPECT_TRUE(CmbEco2(w)->isEditable());
    ASSERT_EQ(CmbEco2(w)->count(), 2);
    EXPECT_EQ(CmbEco2(w)->itemText(0), "Femenino");
    EXPECT_EQ(CmbEco2(w)->itemText(1), "Masculino");

    pick(0);
    ASSERT_TRUE(inDetail());  // at once, no timer
    EXPECT_EQ(w->widthTw(), 7650);
    EXPECT_EQ(w->heightTw(), 5880);
    EXPECT_NEAR(w->topTw(), 500, 15);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 7650 / 2.0, 15);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdcancel")->isVisible());
    EXPECT_FALSE(button("cmdSalir_1")->isVisible());
    // Salir_1 takes the same place as Guardar: the edit view shows Guardar there, Agregar shows
    // Salir_1 instead.
    EXPECT_EQ(button("cmdSalir_1")->geometry(), button("cmdguardar")->geometry());
    EXPECT_TRUE(w->widget()->rect().contains(w->detailFrame()->geometry()));
    // Every box lies inside its page's area.
    for (int i = 0; i < FrmEcografia2::kBoxes; ++i) {
        QWidget* box = txtEco3(w, i);
        // The box's top-left mapped into page coordinates, with its size, must fit in the page
        // rect, so no box is cut off by its page.
        const QRect onPage(box->mapTo(tabs->page(kPage[i]), QPoint()), box->size());
        EXPECT_TRUE(tabs->page(kPage[i])->rect().contains(onPage)) << i;
    }
    click("cmdcancel");
    EXPECT_TRUE(SSTab1(w)->isHidden());
    EXPECT_FALSE(w->detailFrame()->isVisible());
}

// The tabs are tab bars, one a row, so that accessibility tools see eight page tabs; the mouse
// and the arrow keys choose among them, across the rows.
TEST_F(Ecografia2, TheTabsAreTwoRowsOfTabBars)
{
    seed(QDate(2024, 1, 1));
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    pick(0);
    ASSERT_TRUE(inDetail());
    TabControl* tabs = SSTab1(w);
    ASSERT_EQ(tabs->rows(), 2);
    const QStringList captions = {"Biometría ", "Cabeza/ Genitales", "Cara y Cuello", "Tórax y Columna",
                                  "Corazón ",   "Abdomen",           " Extremidades", "Placenta y anexos "};
    // What an accessibility tool reads: per row a list of page tabs; the chosen one marked, and no
    // other.
    auto seen = [&] {
        QStringList names;
        QStringList marked;
        // One accessible tab list per row; a missing interface is reported and that row skipped,
        // so the other row is still read.
        for (int r = 0; r < tabs->rows(); ++r) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs->row(r));
            EXPECT_NE(list, nullptr);
            if (!list)
                continue;
            EXPECT_EQ(list->role(), QAccessible::PageTabList);
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* tab = list->child(i);
                const QString name = tab->text(QAccessible::Name);
                // Tabs with an empty name are skipped: each bar carries a blank tab that stands
                // current while the chosen tab is in the other row, as the check after
                // chooseTab(1) shows.
                if (tab->role() != QAccessible::PageTab || name.isEmpty())
                    continue;
                names << name;
                // Selected and focused both count as marked, so a single name in the list also
                // proves no stale mark is left in the other row.
                if (tab->state().selected || tab->state().focused)
                    marked << name;
            }
        }
        return std::make_pair(names, marked);
    };
    EXPECT_EQ(seen().first, captions);
    EXPECT_EQ(seen().second, QStringList{"Abdomen"});
    // Each caption shows whole within its tab.
    for (int i = 0; i < tabs->count(); ++i) {
        QTabBar* bar = tabs->row(tabs->rowOf(i));
        // Each caption must fit its tab with 6 pixels to spare, measured with the font of the bar
        // that holds it.
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(captions[i]), tabs->tabRect(i).width() - 6) << i;
    }
    for (int r = 0; r < tabs->rows(); ++r)
        EXPECT_EQ(tabs->row(r)->focusPolicy(), r == 1 ? Qt::StrongFocus : Qt::NoFocus) << r;

    // Arrow keys on the focused row: Left from "Corazón " goes on to the row above.
    tabs->row(1)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabs->row(1)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(tabs->tab(), 4);
    // From tab 4, the first of row 1, Left crosses to tab 3 and focus follows it to row 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(tabs->tab(), 3);
    EXPECT_TRUE(tabs->row(0)->hasFocus());
    EXPECT_TRUE(txtEco3(w, 11)->isVisible());  // "Tórax y Columna"
    EXPECT_EQ(seen().second, QStringList{"Tórax y Columna"});
    // Right from tab 3, the last of row 0, crosses back to tab 4 and focus returns to row 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(tabs->tab(), 4);
    EXPECT_TRUE(tabs->row(1)->hasFocus());
    // The ends stay where they are.
    tabs->setTab(7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(tabs->tab(), 7);

    // The mouse, on a tab of either row.
    chooseTab(1);
    // Box 37, the BPD copy, is on page 1.
    EXPECT_TRUE(txtEco3(w, 37)->isVisible());
    EXPECT_EQ(tabs->row(1)->tabText(tabs->row(1)->currentIndex()), "");  // none chosen in the other row
    chooseTab(6);
    // Box 26 is the first box on page 6.
    EXPECT_TRUE(txtEco3(w, 26)->isVisible());
    EXPECT_EQ(seen().second, QStringList{" Extremidades"});
}

TEST_F(Ecografia2, TheLastTabChosenStaysForOneOpening)
{
    seed(QDate(2024, 1, 1));
    seed(QDate(2024, 2, 1));
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    ASSERT_TRUE(inDetail());
    // Tab 5 is the page of the first pick after opening.
    EXPECT_EQ(SSTab1(w)->tab(), 5);
    EXPECT_TRUE(txtEco3(w, 17)->isVisible());  // "Abdomen"
    chooseTab(2);
    EXPECT_TRUE(txtEco3(w, 7)->isVisible());
    EXPECT_FALSE(txtEco3(w, 17)->isVisible());
    click("cmdcancel");
    pick(1);
    // Page 2, chosen before the cancel, stays current for the next pick and for Agregar.
    EXPECT_EQ(SSTab1(w)->tab(), 2);
    click("cmdcancel");
    click("cmdnue");
    EXPECT_EQ(SSTab1(w)->tab(), 2);
    click("cmdcancel");

    // A new opening starts again at "Abdomen".
    click("cmdSalir_0");
    // The window goes away only after Salir returns, so the test waits before opening a new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
    w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    EXPECT_EQ(SSTab1(w)->tab(), 5);
}

TEST_F(Ecografia2, EveryFindingRoundTripsThroughItsColumn)
{
    seed(QDate(2020, 1, 1));
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    for (int i = 0; i < FrmEcografia2::kStored; ++i)
        type(i, QString("v%1 ").arg(i));
    // Box 36 is then overwritten with two lines, which is why only boxes 0 to 35 are checked
    // against their vN text.
    type(36, "línea uno\nlínea dos");
    chooseTab(1);
    // Index 1 is Masculino in the combo's two-item list.
    CmbEco2(w)->setCurrentIndex(1);  // a pick from the list
    click("cmdSalir_1");

    EXPECT_TRUE(boxes.shown().empty());
    auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["Fecha"], support::testToday().toString(Qt::ISODate));
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(rows[1][kColumns[i]], QString("v%1 ").arg(i)) << kColumns[i];
    EXPECT_EQ(rows[1]["Caracteri"], "línea uno\r\nlínea dos");  // stored with CR LF
    EXPECT_EQ(rows[1]["Sexo"], "Masculino");

    // Shown back, with the biometry repeated on its pages.
    pick(1);
    ASSERT_TRUE(inDetail());
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(textOf(txtEco3(w, i)), QString("v%1 ").arg(i)) << i;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(textOf(txtEco3(w, 37 + c)), QString("v%1 ").arg(kCopyOf[c])) << 37 + c;
    EXPECT_EQ(CmbEco2(w)->text(), "Masculino");

    // A row of Nulls shows every input empty.
    click("cmdcancel");
    pick(0);
    for (int i = 0; i < FrmEcografia2::kBoxes; ++i)
        EXPECT_EQ(textOf(txtEco3(w, i)), "") << i;
    // A Null Sexo leaves the combo text empty.
    EXPECT_EQ(CmbEco2(w)->text(), "");
}

TEST_F(Ecografia2, TheBiometryCopiesAreNeverStored)
{
    // Indeterminado is not one of the combo's two items, yet it is shown as stored.
    seed(QDate(2021, 3, 3), {{"BPD", "45"}, {"DFO", "50"}, {"CA", "160"}, {"LF", "30"}, {"Sexo", "Indeterminado"}});
    seed(QDate(2021, 9, 9), {{"BPD", "80"}});
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    EXPECT_EQ(textOf(txtEco3(w, 0)), "45");
    EXPECT_EQ(textOf(txtEco3(w, 37)), "45");
    EXPECT_EQ(textOf(txtEco3(w, 38)), "50");
    EXPECT_EQ(textOf(txtEco3(w, 39)), "160");
    EXPECT_EQ(textOf(txtEco3(w, 40)), "30");
    EXPECT_EQ(CmbEco2(w)->text(), "Indeterminado");  // a typed sex shows as it stands

    // Typing on page 0 does not follow into the copy; the copies' own texts are not stored.
    type(37, "99");
    // Box 39 is the CA copy; its 999 is not saved either.
    type(39, "999");
    type(1, "52");
    EXPECT_EQ(textOf(txtEco3(w, 38)), "50");
    click("cmdguardar");
    EXPECT_TRUE(boxes.shown().empty());

    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    const Row& edited = rows[1];  // re-dated to today
    EXPECT_EQ(edited.at("Fecha"), support::testToday().toString(Qt::ISODate));
    // BPD keeps 45 although its copy, box 37, was typed over with 99.
    EXPECT_EQ(edited.at("BPD"), "45");
    EXPECT_EQ(edited.at("DFO"), "52");
    EXPECT_EQ(edited.at("CA"), "160");
    EXPECT_EQ(edited.at("LF"), "30");
    EXPECT_EQ(edited.at("Sexo"), "Indeterminado");
    EXPECT_EQ(edited.at("Cerebelo"), "");  // every stored box is written, empty as empty
    // The grid is not re-read: row 0, the edited row's old place, now shows today's date.
    EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), win::shortDateText(support::testToday()));
}

TEST_F(Ecografia2, AgregarAfterTheLastDeleteEmptiesAndEnablesEveryInput)
{
    seed(QDate(2022, 2, 2), {{"BPD", "40"}, {"Sexo", "Femenino"}});
    FrmEcografia2* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("cmdcancel");

    boxes.queue(win::vbYes);
    click("cmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta ecografía?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_TRUE(stored().empty());
    // After the last row is deleted, Eliminar and the grid are disabled.
    EXPECT_FALSE(button("cmdEliminar")->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    for (int i = 0; i < FrmEcografia2::kBoxes; ++i) {
        EXPECT_FALSE(txtEco3(w, i)->isEnabled()) << i;
        // Every box holds one space while the combo is left empty and disabled.
        EXPECT_EQ(textOf(txtEco3(w, i)), " ") << i;
    }
    EXPECT_FALSE(CmbEco2(w)->isEnabled());
    EXPECT_EQ(CmbEco2(w)->text(), "");

    // This Agregar clears the spaces to empty, unlike the first window's, and enables every box
    // and the combo.
    click("cmdnue");
    ASSERT_TRUE(inDetail());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdSalir_1")->isVisible());
    for (int i = 0; i < FrmEcografia2::kBoxes; ++i) {
        EXPECT_TRUE(txtEco3(w, i)->isEnabled()) << i;
        EXPECT_EQ(textOf(txtEco3(w, i)), "") << i;
    }
    EXPECT_TRUE(CmbEco2(w)->isEnabled());
    EXPECT_EQ(CmbEco2(w)->text(), "");
    click("cmdSalir_1");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    // Empty boxes and an empty combo are stored as empty strings, not as Null.
    EXPECT_EQ(rows[0].at("BPD"), "");
    EXPECT_EQ(rows[0].at("Sexo"), "");
    EXPECT_TRUE(button("cmdEliminar")->isEnabled());
    // Once a row exists again, Eliminar and the grid are enabled.
    EXPECT_TRUE(w->grid()->isEnabled());
}

}  // namespace
