/*
 * Tests the internal-examination window. Examinations live in AscultaIn, where each new row gets a
 * NumAscult, and the marks placed on its diagram live in IconoAscultacion, keyed by that number
 * and a slot. The fixture writes rows directly through db recordsets, and it plays drags by
 * sending enter, move and drop events to the diagram's drop frame. Marks are checked both on the
 * diagram and in the table. A pick starts Timer1; when it ticks, a pause on twait begins, during
 * which clicks are ignored, and then the detail view shows. The diagram's memory outlives a
 * window, so open() clears it unless asked not to.
 */
#include "gynecology/frmausinterna.h"

#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "fixedclock.h"
#include "printers.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using Mark = MarkDiagram::Mark;

// Column names in TxtAusInt index order: box i is stored in column i.
const char* const kColumns[FrmAusInterna::kFindings] = {"Vagina",  "Colo",    "MucoCervical", "Vagina2",   "Colon2",
                                                        "AnexDer", "AnexIzq", "Recto",        "Parametros"};

// A stored mark row of IconoAscultacion.
struct Icon {
    // number is NumAscult, slot is Icono, top and left are Alto and Izq in twips, and symbol is
    // Imagen. The defaulted == lets whole vectors be compared, and PrintTo gives gtest readable
    // failure output.
    int number, slot;
    float top, left;
    int symbol;
    bool operator==(const Icon&) const = default;
};
void PrintTo(const Icon& i, std::ostream* os)
{
    *os << "{n " << i.number << ", slot " << i.slot << ", " << i.top << ", " << i.left << ", sym " << i.symbol << "}";
}

class AusInterna : public WindowTest {
protected:
    // The tests deliver the drag events themselves.
    MarkDiagram::ScriptedDrags drags;

    // An examination of patient 1; findings not given hold Null. Returns its number.
    int exam(QDate fecha, std::map<int, QString> findings = {}, std::optional<QString> otro = {}, int patient = 1)
    {
        // The recordset is opened for the given patient only so that a row can be appended to it.
        auto rs = db->openRecordset("SELECT * FROM AscultaIn WHERE ID = " + QString::number(patient));
        rs->addNew();
        rs->setValue("ID", patient);
        // Fecha is written as dd,MM,yyyy text with no time.
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        for (const auto& [i, text] : findings)
            rs->setValue(kColumns[i], text);
        if (otro)
            rs->setValue("Otro", *otro);
        // The number is read after addNew and before update. The tests then use it as the key of
        // mark rows, so it must equal the stored NumAscult.
        const int number = rs->value("NumAscult").toInt();
        rs->update();
        return number;
    }
    void icon(const Icon& i)
    {
        auto rs = db->openRecordset("SELECT * FROM IconoAscultacion WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        rs->setValue("NumAscult", i.number);
        rs->setValue("Icono", i.slot);
        rs->setValue("Alto", i.top);
        rs->setValue("Izq", i.left);
        rs->setValue("Imagen", i.symbol);
        rs->update();
    }
    std::vector<Icon> icons()
    {
        std::vector<Icon> all;
        // Reads every mark row of every examination, in the recordset's order, with no sorting. An
        // edit's appended mark therefore comes after older rows of other examinations.
        auto rs = db->openRecordset("SELECT * FROM IconoAscultacion");
        for (; !rs->eof(); rs->moveNext())
            all.push_back({rs->value("NumAscult").toInt(), rs->value("Icono").toInt(), rs->value("Alto").toFloat(),
                           rs->value("Izq").toFloat(), rs->value("Imagen").toInt()});
        return all;
    }
    int examCount() { return db->openRecordset("SELECT * FROM AscultaIn WHERE ID = 1")->recordCount(); }

    // The editor's variables last the whole run; each test starts them afresh unless told not to.
    FrmAusInterna* open(bool freshVars = true)
    {
        FrmAusInterna* w = WindowTest::open<FrmAusInterna>("Interna");
        if (w && freshVars)
            w->diagram()->memory() = {};
        return w;
    }
    FrmAusInterna* window() { return WindowTest::window<FrmAusInterna>(); }
    QLineEdit* TxtAusInt(int i) { return control<QLineEdit>(window(), win::arrayName("TxtAusInt", i)); }
    QLineEdit* TxtOtro() { return control<QLineEdit>(window(), "TxtOtro"); }
    QLineEdit* Text2() { return control<QLineEdit>(window(), "Text2"); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
    // A pick of a grid row, shown after Timer1 and the pause.
    void pick(int row)
    {
        pickRow(window()->grid()->view(), row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // Typed into the box; keyClicks knows no accented letters.
        edit->selectAll();
        edit->insert(text);
    }

    // A palette symbol dragged onto the drawing and released at a pixel of the drop frame, through
    // the drag events the toolkit delivers there.
    void drop(int symbol, QPoint px)
    {
        MarkDiagram* d = window()->diagram();
        // Pressing a palette symbol at pixel (8,8) starts the drag. That is a 120-twip grab
        // offset, which every drop position below subtracts.
        QTest::mousePress(d->symbol(symbol), Qt::LeftButton, {}, QPoint(8, 8));
        release(px);
    }
    void release(QPoint px)
    {
        MarkDiagram* d = window()->diagram();
        QMimeData mime;
        mime.setData(MarkDiagram::mimeType(), {});
        QDragEnterEvent enter(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &enter);
        QDragMoveEvent move(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &move);
        // Drop is sent only if the move was accepted, as Qt itself does, so a refused position
        // adds no mark.
        if (move.isAccepted()) {
            QDropEvent dropped(QPointF(px), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(d->frame(), &dropped);
        }
        // The scripted drag is ended whether or not it dropped, so the next press starts clean.
        d->endDrag();
    }
    std::vector<Mark> marks() { return window()->diagram()->visibleMarks(); }
};

TEST_F(AusInterna, OpensInTheEmptyStateWithItsControls)
{
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Auscultación Internas");
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_EQ(w->grid()->caption(), "Auscultaciones Internas");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Auscult.");
    for (const char* name : {"Frame1", "FraAusInt_0", "FraAusInt_1", "Frame2", "FraAusInt_3", "Frame3"})
        EXPECT_NE(w->findChild<QGroupBox*>(name), nullptr) << name;
    // The frame titles are checked verbatim, spelling included.
    EXPECT_EQ(w->findChild<QGroupBox*>("FraAusInt_3")->title(), "Esquema de patología vazarilógica en útero y cuello");
    EXPECT_EQ(w->findChild<QGroupBox*>("Frame3")->title(), "Plano");
    EXPECT_EQ(w->findChild<QLabel*>("lblimagen_14")->text(), "Mucosa artrófica");
    EXPECT_EQ(w->findChild<QLabel*>("lblimagen_21"), nullptr);
    // TxtOtro takes at most 50 characters; a later test types 60 and stores only 50.
    EXPECT_EQ(TxtOtro()->maxLength(), 50);
    EXPECT_TRUE(Text2()->isHidden());
    EXPECT_EQ(w->rowPickTimer()->objectName(), "Timer1");
    EXPECT_EQ(w->rowPickTimer()->interval(), 100);
    EXPECT_EQ(w->twait()->interval(), 200);
    // Empty state: the findings disabled, TxtOtro as it was.
    EXPECT_FALSE(button("cmdEliminar")->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    for (int i = 0; i < FrmAusInterna::kFindings; ++i)
        EXPECT_FALSE(TxtAusInt(i)->isEnabled()) << i;
    // In the empty state the nine findings are disabled, but TxtOtro stays enabled.
    EXPECT_TRUE(TxtOtro()->isEnabled());
    for (const char* name : {"CmdNue", "cmdsalir_0"})
        EXPECT_TRUE(button(name)->isVisible()) << name;

    // The tree's Salir closes it.
    click("cmdsalir_0");
    EXPECT_TRUE(menu->tree()->isEnabled());
}

TEST_F(AusInterna, PickShowsTheFindingsOtroAndTheMarksOfThatExamination)
{
    const int a = exam(QDate(2023, 2, 1), {{0, "rosada"}, {4, "sin dolor"}, {8, "libres"}}, "Quemadura");
    const int b = exam(QDate(2023, 5, 1));  // every finding and Otro Null
    const int c = exam(QDate(2022, 1, 1), {{1, "otra"}});
    // Examination a gets four marks, including slot 11 and symbol 0; b gets none; c gets one. The
    // grid sorts by date, so c, a and b are rows 0, 1 and 2.
    for (const Icon& i : {Icon{a, 0, 1000, 2000, 3}, Icon{a, 3, 1100.5f, 2100.25f, 21}, Icon{a, 7, 900, 2700, 24},
                          Icon{a, 11, 1500, 2500, 0}, Icon{c, 1, 800, 1800, 5}})
        icon(i);
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(TxtOtro()->text(), "");
    pick(1);
    EXPECT_EQ(w->widthTw(), 11370);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_NEAR(w->leftTw(), 380, 15);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_FALSE(button("cmdsalir_1")->isVisible());
    EXPECT_EQ(TxtAusInt(0)->text(), "rosada");
    EXPECT_EQ(TxtAusInt(4)->text(), "sin dolor");
    EXPECT_EQ(TxtAusInt(8)->text(), "libres");
    EXPECT_EQ(TxtOtro()->text(), "Quemadura");
    EXPECT_EQ(w->examNumber(), a);
    // Marks return in slot order and keep fractional tops and lefts, such as 1100.5 and 2100.25.
    EXPECT_EQ(
        marks(),
        (std::vector<Mark>{{0, 1000, 2000, 3}, {3, 1100.5f, 2100.25f, 21}, {7, 900, 2700, 24}, {11, 1500, 2500, 0}}));
    // The slot shows the Interna palette's picture for the stored symbol number.
    EXPECT_EQ(w->diagram()->slot(3)->pixmap().toImage(), symbols::picture(symbols::Palette::Interna, 21).toImage());

    // Back, then an examination without marks and without values: all blank.
    click("cmdCancel");
    // Cancel empties the diagram, so marks never carry from one examination into the next.
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    pick(2);
    EXPECT_EQ(w->examNumber(), b);
    EXPECT_TRUE(marks().empty());
    for (int i = 0; i < FrmAusInterna::kFindings; ++i)
        EXPECT_EQ(TxtAusInt(i)->text(), "") << i;
    EXPECT_EQ(TxtOtro()->text(), "");
    click("cmdCancel");
    pick(0);
    EXPECT_EQ(marks(), (std::vector<Mark>{{1, 800, 1800, 5}}));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AusInterna, NewExaminationWithMarksIsStoredAndShownAgain)
{
    const int old = exam(QDate(2020, 1, 1), {{0, "previa"}});
    // An old examination with one mark. Its row must survive unchanged after the new one is saved.
    icon({old, 0, 1, 1, 1});
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("cmdCancel");
    click("CmdNue");
    EXPECT_TRUE(inDetail());
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    for (int i = 0; i < FrmAusInterna::kFindings; ++i)
        EXPECT_EQ(TxtAusInt(i)->text(), "") << i;
    for (int i = 0; i < FrmAusInterna::kFindings; ++i)
        type(TxtAusInt(i), QString("hallazgo %1").arg(i));
    // Sixty characters typed into TxtOtro leave 50 in the box.
    type(TxtOtro(), QString(60, u'z'));
    EXPECT_EQ(TxtOtro()->text().size(), 50);
    drop(21, QPoint(150, 80));
    drop(9, QPoint(190, 80));
    drop(13, QPoint(170, 110));
    ASSERT_EQ(marks().size(), 3u);
    click("cmdsalir_1");

    EXPECT_TRUE(boxes.shown().empty());
    auto rs = db->openRecordset("SELECT * FROM AscultaIn WHERE ID = 1 ORDER BY Fecha");
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    const int number = rs->value("NumAscult").toInt();
    EXPECT_NE(number, old);
    // The hidden Text2 holds the new examination's number once it is saved.
    EXPECT_EQ(Text2()->text(), QString::number(number));
    EXPECT_EQ(rs->value("Fecha").toDateTime().date(), support::testToday());
    for (int i = 0; i < FrmAusInterna::kFindings; ++i)
        EXPECT_EQ(rs->value(kColumns[i]).toString(), QString("hallazgo %1").arg(i)) << kColumns[i];
    EXPECT_EQ(rs->value("Otro").toString(), QString(50, u'z'));
    // Each drop pixel becomes twips times 15 less the 120-twip grab. For example, x 150 gives 2250
    // − 120 = 2130 and y 80 gives 1200 − 120 = 1080. The slots are given in drop order: 0, 1, 2.
    EXPECT_EQ(icons(),
              (std::vector<Icon>{{old, 0, 1, 1, 1},
                                 {number, 0, 80 * 15 - 120, 150 * 15 - 120, 21},
                                 {number, 1, 80 * 15 - 120, 190 * 15 - 120, 9},
                                 {number, 2, 110 * 15 - 120, 170 * 15 - 120, 13}}));
    // Back in the list, the diagram empty, the first row current.
    EXPECT_TRUE(w->listFrame()->isVisible());
    EXPECT_TRUE(marks().empty());
    EXPECT_EQ(w->grid()->model()->currentRow(), 0);

    pick(1);
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1080, 2130, 21}, {1, 1080, 2730, 9}, {2, 1530, 2430, 13}}));

    // Without marks no mark rows are added.
    click("cmdCancel");
    click("CmdNue");
    click("cmdsalir_1");
    // A save with no marks still adds the examination, making 3, but adds no mark row, so the
    // count stays at 4.
    EXPECT_EQ(examCount(), 3);
    EXPECT_EQ(icons().size(), 4u);
}

TEST_F(AusInterna, EditGuardarSavesTextsAndBringsTheMarkRowsInLine)
{
    const int a = exam(QDate(2021, 3, 3), {{2, "claro"}}, "antes");
    const int b = exam(QDate(2021, 4, 4));
    icon({a, 0, 1000, 2000, 3});
    icon({a, 2, 1200, 2400, 7});
    icon({b, 0, 1, 1, 1});
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    MarkDiagram* d = w->diagram();
    // Slot 0 removed from its menu.
    QTest::mousePress(d->slot(0), Qt::RightButton, {}, QPoint(4, 4));
    QMenu* m = d->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->findChild<QAction*>("Borrar")).center());
    // Slot 2's mark moved: it lands in slot 0, grabbed at its centre.
    QTest::mousePress(d->slot(2), Qt::LeftButton, {}, QPoint(8, 8));
    // The moved mark is grabbed at (8,8) and released at (140,100): 2100 − 120 = 1980 left and
    // 1500 − 120 = 1380 top, in the lowest free slot, 0.
    release(QPoint(140, 100));
    // A new mark: the next free slot, 1.
    drop(18, QPoint(200, 100));
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1380, 1980, 7}, {1, 1380, 2880, 18}}));
    type(TxtAusInt(2), "turbio");
    type(TxtOtro(), "después");
    click("cmdguardar");

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(w->listFrame()->isVisible());
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(marks().empty());
    auto rs = db->openRecordset("SELECT * FROM AscultaIn WHERE ID = 1 ORDER BY Fecha");
    EXPECT_EQ(rs->value("MucoCervical").toString(), "turbio");
    EXPECT_EQ(rs->value("Otro").toString(), "después");
    EXPECT_EQ(rs->value("Fecha").toDateTime().date(), QDate(2021, 3, 3));
    // Slot 0's row is rewritten in place, the slot 2 row is gone, and the new slot 1 row is added
    // after b's row. b's mark is untouched.
    EXPECT_EQ(icons(), (std::vector<Icon>{{a, 0, 1380, 1980, 7}, {b, 0, 1, 1, 1}, {a, 1, 1380, 2880, 18}}));

    pick(0);
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1380, 1980, 7}, {1, 1380, 2880, 18}}));
}

TEST_F(AusInterna, RefusedSavesChangeNoRowAndKeepTheView)
{
    const int a = exam(QDate(2021, 3, 3), {{0, "uno"}});
    icon({a, 0, 1000, 2000, 3});
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    // Marks changed, then a finding too long for its column: nothing of it is stored.
    w->diagram()->memory().indborrar = 0;
    w->diagram()->eraseMark();
    drop(4, QPoint(170, 90));
    type(TxtAusInt(0), QString(300, u'x'));
    click("cmdguardar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u'¡'));
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_TRUE(inDetail());
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    // The new mark at (170,90): 1350 − 120 = 1230 top and 2550 − 120 = 2430 left, in slot 0. The
    // refused save keeps it on the diagram but not in the table.
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1230, 2430, 4}}));
    EXPECT_EQ(icons(), (std::vector<Icon>{{a, 0, 1000, 2000, 3}}));
    EXPECT_EQ(db->openRecordset("SELECT * FROM AscultaIn WHERE ID = 1")->value("Vagina").toString(), "uno");
    // Corrected, the same save goes through.
    type(TxtAusInt(0), "dos");
    click("cmdguardar");
    // No new box: the corrected save goes through silently and writes the moved mark.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(icons(), (std::vector<Icon>{{a, 0, 1230, 2430, 4}}));

    // A new examination whose marks cannot be written: the examination is not kept either.
    click("CmdNue");
    drop(5, QPoint(170, 90));
    // Points data3 at a table that does not exist, so writing the marks fails. The refresh may
    // raise jet::Error, which is ignored here because only the later save is under test.
    w->data3().setRecordSource("Select * from NoHayTabla WHERE ID = 1");
    try {
        w->data3().refresh();
    } catch (const jet::Error&) {
    }
    click("cmdsalir_1");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(inDetail());
    EXPECT_TRUE(button("cmdsalir_1")->isVisible());
    EXPECT_EQ(marks().size(), 1u);
    // The failed mark write also takes the new examination back: still one examination, one mark
    // row and one grid row.
    EXPECT_EQ(examCount(), 1);
    EXPECT_EQ(icons().size(), 1u);
    EXPECT_EQ(w->grid()->model()->rowCount(), 1);

    // With data3 restored, the same pending save succeeds without a box, adding the examination
    // and its mark.
    w->data3().setRecordSource("Select * from IconoAscultacion WHERE ID = 1");
    w->data3().refresh();
    click("cmdsalir_1");
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(examCount(), 2);
    EXPECT_EQ(icons().size(), 2u);
}

TEST_F(AusInterna, EliminarLeavesTheMarkRows)
{
    const int a = exam(QDate(2021, 1, 1));
    const int b = exam(QDate(2022, 1, 1));
    icon({a, 0, 1000, 2000, 3});
    icon({b, 1, 1000, 2000, 4});
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    boxes.queue(win::vbYes);
    // Without a pick, Eliminar deletes the current row 0, which is the earlier examination a.
    click("cmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta auscultación?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(examCount(), 1);
    // Both mark rows stay, including a's, even though a is gone.
    EXPECT_EQ(icons().size(), 2u);
    pick(0);
    EXPECT_EQ(w->examNumber(), b);
    EXPECT_EQ(marks(), (std::vector<Mark>{{1, 1000, 2000, 4}}));
}

TEST_F(AusInterna, TheWindowTakesNoInputDuringThePause)
{
    exam(QDate(2021, 1, 1));
    exam(QDate(2022, 1, 1));
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    bool duringPause = false;
    // 200 ms after the pick falls inside the pause, which begins when Timer1 ticks (100 ms).
    QTimer::singleShot(200, w, [&] {
        duringPause = w->twait()->isActive();
        boxes.queue(win::vbYes);
        QTest::mouseClick(button("cmdEliminar"), Qt::LeftButton);
        QTest::mouseClick(button("CmdNue"), Qt::LeftButton);
    });
    pick(0);
    EXPECT_TRUE(duringPause);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(examCount(), 2);
    // The pick itself still completes into the edit view, not the new-examination view.
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_FALSE(button("cmdsalir_1")->isVisible());
    // Input reaches the window again after it.
    type(TxtAusInt(0), "ok");
    EXPECT_EQ(TxtAusInt(0)->text(), "ok");
}

TEST_F(AusInterna, GrabOffsetsOutliveTheWindow)
{
    const int a = exam(QDate(2021, 1, 1));
    icon({a, 0, 1000, 2000, 3});
    FrmAusInterna* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    // Pressed near its top left corner, then put back.
    QTest::mousePress(w->diagram()->slot(0), Qt::LeftButton, {}, QPoint(1, 1));
    release(QPoint(140, 70));
    click("cmdCancel");
    click("cmdsalir_0");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Flushing deferred deletion ensures that the next open builds a new window.
    ASSERT_EQ(window(), nullptr);

    // open(false) keeps the diagram memory from the closed window.
    w = open(false);
    ASSERT_NE(w, nullptr);
    click("CmdNue");
    drop(2, QPoint(170, 90));
    // The palette symbol lands with that point under the pointer, as the mark did.
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1350 - 120 + 105, 2550 - 120 + 105, 2}}));
}

TEST(AusInternaPictures, TwentyFiveDifferentSymbols)
{
    std::vector<QImage> seen;
    // Each palette picture is 16 by 16 and is compared with every earlier one, so any two equal
    // pictures fail with both indices.
    for (int i = 0; i < FrmAusInterna::kSymbols; ++i) {
        const QImage image = symbols::picture(symbols::Palette::Interna, i).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16)) << i;
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(image, seen[j]) << i << " and " << j;
        seen.push_back(image);
    }
}

}  // namespace
