/*
 * Tests the breast examination window and its mark diagram against a real database: ExaMamas rows
 * hold examinations of patient 1, and Mamas rows hold diagram marks keyed by ID and NumExa. The
 * Mamas fixture seeds rows through recordsets, opens the window from the menu tree and waits out
 * its Tload tick, then drives controls found by object name and reads the stored columns back.
 * Diagram drops are delivered as hand-built drag enter, move and drop events while the diagram's
 * drags are scripted. Marks accepted for a new examination wait in the shared context's esquema
 * array until that examination is saved or cancelled. Message boxes are captured in boxes, and
 * their answers are queued before the click that raises them.
 */
#include "gynecology/frmexamam.h"
#include "gynecology/frmmamas.h"

#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "fixedclock.h"
#include "printers.h"
#include "titlebar.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Mark = MarkDiagram::Mark;

// A stored mark row of Mamas.
struct Row {
    // Fields follow the Mamas columns ID, NumExa, Icono, Alto, Izq and Imagen, in the order rows()
    // reads them and markRow writes them.
    int id, number, slot;
    float top, left;
    int symbol;
    // The defaulted equality compares all six members, so top and left must match as exact floats.
    bool operator==(const Row&) const = default;
};
// Lets gtest print a Row by its fields in failure messages.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{id " << r.id << ", n " << r.number << ", slot " << r.slot << ", " << r.top << ", " << r.left << ", sym "
        << r.symbol << "}";
}

// Relies on the base's db, menu, host and boxes; each test seeds its rows before opening the
// window.
class Mamas : public WindowTest {
protected:
    // The tests deliver the drag events themselves.
    MarkDiagram::ScriptedDrags drags;

    // An examination of patient 1 with the given columns. Returns its number.
    int exam(QDate fecha, std::map<QString, QVariant> values = {})
    {
        // The filter only limits which existing rows are loaded; the new record gets its ID
        // explicitly below.
        auto rs = db->openRecordset("SELECT * FROM ExaMamas WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        // Fecha is written as a "dd,MM,yyyy" string, so 1 March 2024 becomes "01,03,2024".
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        for (const auto& [column, value] : values)
            rs->setValue(column, value);
        // NumExa is read from the new record before update(), so the record holds its number once
        // addNew runs; callers use it to key mark rows.
        const int number = rs->value("NumExa").toInt();
        rs->update();
        return number;
    }
    void markRow(const Row& r)
    {
        // The new row's ID comes from r, not from the filter.
        auto rs = db->openRecordset("SELECT * FROM Mamas WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", r.id);
        rs->setValue("NumExa", r.number);
        rs->setValue("Icono", r.slot);
        rs->setValue("Alto", r.top);
        rs->setValue("Izq", r.left);
        rs->setValue("Imagen", r.symbol);
        rs->update();
    }
    std::vector<Row> rows()
    {
        std::vector<Row> all;
        // Unordered, so tests that index the result depend on the order the recordset returns
        // rows.
        auto rs = db->openRecordset("SELECT * FROM Mamas");
        for (; !rs->eof(); rs->moveNext())
            all.push_back({rs->value("ID").toInt(), rs->value("NumExa").toInt(), rs->value("Icono").toInt(),
                           rs->value("Alto").toFloat(), rs->value("Izq").toFloat(), rs->value("Imagen").toInt()});
        return all;
    }
    QVariant stored(const char* column, int row = 0)
    {
        // Ordered by date, so row 0 is the earliest examination; row counts moveNext steps from
        // there.
        auto rs = db->openRecordset("SELECT * FROM ExaMamas WHERE ID = 1 ORDER BY Fecha");
        for (int i = 0; i < row; ++i)
            rs->moveNext();
        return rs->value(column);
    }
    // Counts patient 1's examinations only.
    int examCount() { return db->openRecordset("SELECT * FROM ExaMamas WHERE ID = 1")->recordCount(); }

    // Opened from the tree and past its Tload tick.
    FrmMamas* open()
    {
        FrmMamas* w = WindowTest::open<FrmMamas>("Examen");
        if (w) {
            // The window is ready once Tload has stopped and the tree has been disabled, the state
            // the first test checks after the tick.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !tload()->isActive() && !menu->tree()->isEnabled(); }));
        }
        return w;
    }
    FrmMamas* window() { return WindowTest::window<FrmMamas>(); }
    // Controls are looked up by object name, with arrayName building the name of element i; the
    // observations edit is a plain-text edit found as "TxtMam_8".
    QLineEdit* TxtMam(int i) { return control<QLineEdit>(window(), win::arrayName("TxtMam", i)); }
    QPlainTextEdit* Observ() { return control<QPlainTextEdit>(window(), "TxtMam_8"); }
    win::ComboBox* CmbMam(int i) { return control<win::ComboBox>(window(), win::arrayName("CmbMam", i)); }
    win::CheckBox* ChkMam(int i) { return control<win::CheckBox>(window(), win::arrayName("ChkMam", i)); }
    win::CheckBox* ChktI() { return control<win::CheckBox>(window(), "ChktI"); }
    win::CheckBox* ChktD() { return control<win::CheckBox>(window(), "ChktD"); }
    QLineEdit* txtmati(int i) { return control<QLineEdit>(window(), win::arrayName("txtmati", i)); }
    QLineEdit* txtmatd(int i) { return control<QLineEdit>(window(), win::arrayName("txtmatd", i)); }
    win::OneShotTimer* tload() { return control<win::OneShotTimer>(window(), "Tload"); }
    win::OneShotTimer* tmam() { return control<win::OneShotTimer>(window(), "Tmam"); }
    FrmExaMam* diagramWindow() { return WindowTest::window<FrmExaMam>(); }
    using WindowTest::click;
    void click(const char* name) { click(window(), name); }
    // The detail view counts as shown only while the list frame is hidden.
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
    void pick(int row)
    {
        // Waits, because the switch to the detail view happens after the row pick rather than
        // during it.
        pickRow(window()->grid()->view(), row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    }
    void type(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes insert replace the whole text, as typing over a
        // selection does.
        edit->selectAll();
        edit->insert(text);
    }
    // A palette symbol dropped at a pixel of the drawing, through the drag events.
    void drop(int symbol, QPoint px)
    {
        MarkDiagram* d = diagramWindow()->diagram();
        // Pressing the palette symbol starts the scripted drag for that symbol; the mime data
        // carries only the diagram's type, with an empty payload.
        QTest::mousePress(d->symbol(symbol), Qt::LeftButton, {}, QPoint(8, 8));
        QMimeData mime;
        mime.setData(MarkDiagram::mimeType(), {});
        QDragEnterEvent enter(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &enter);
        QDragMoveEvent move(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &move);
        // As in a real drag, the drop is sent only when the move is accepted, so a point outside
        // the zone produces no mark.
        if (move.isAccepted()) {
            QDropEvent dropped(QPointF(px), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(d->frame(), &dropped);
        }
        // Ends the drag whether or not it was dropped.
        d->endDrag();
    }
    std::vector<Mark> marks() { return diagramWindow()->diagram()->visibleMarks(); }
    // Thirteen entries shared through the menu's context.
    std::array<BreastMark, 13>& esquema() { return menu->context().esquema; }
    int esquemaCount()
    {
        int n = 0;
        for (const BreastMark& e : esquema())
            n += e.Alto > 0;
        return n;
    }
};

// Points of the drawing in pixels: three in the lower halves of the discs.
const QPoint kInside[3] = {{130, 133}, {282, 133}, {110, 150}};

TEST_F(Mamas, OpensOnTheListAndBindsTheDataAtTheTloadTick)
{
    exam(QDate(2024, 3, 1));
    menu->tree()->nodeClick("Examen");
    FrmMamas* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " Examen de Mamas");
    // Tload at 300 ms binds the data; Tmam at 200 ms and the 100 ms row pick timer are only
    // checked for their intervals here.
    EXPECT_EQ(tload()->interval(), 300);
    EXPECT_EQ(tmam()->interval(), 200);
    EXPECT_EQ(w->rowPickTimer()->interval(), 100);
    // Until the tick the tree works and the list takes no input.
    EXPECT_TRUE(tload()->isActive());
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_FALSE(w->addButton()->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    // After the tick the tree is disabled and the list's buttons and grid take input.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tload()->isActive(); }));
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_TRUE(w->addButton()->isEnabled());
    EXPECT_TRUE(w->deleteButton()->isEnabled());
    EXPECT_TRUE(w->grid()->isEnabled());
    EXPECT_EQ(w->grid()->caption(), "Exámenes Previos");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Examen");
    // The list view's size; the detail view is wider, 10995 in a later test.
    EXPECT_EQ(w->widthTw(), 4155);
    EXPECT_EQ(w->heightTw(), 8040);
    EXPECT_EQ(w->detailFrame()->title(), "Mamas ");
}

TEST_F(Mamas, WithoutExaminationsAgregarSelectsNoAndTheTumourFieldsWaitForTheirBox)
{
    // With no examination stored, the grid, Eliminar and every input stay disabled.
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->deleteButton()->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    EXPECT_FALSE(TxtMam(0)->isEnabled());
    EXPECT_FALSE(CmbMam(0)->isEnabled());
    EXPECT_FALSE(ChktI()->isEnabled());
    click("cmdnue");
    EXPECT_TRUE(inDetail());
    // With no examination, Agregar chooses option 1 of OptInLac and keeps it in the window's
    // memory.
    EXPECT_TRUE(w->OptInLac(1)->value());
    EXPECT_EQ(menu->context().memory<FrmMamas>().inlac, std::optional<std::int16_t>(1));
    EXPECT_TRUE(TxtMam(0)->isEnabled());
    EXPECT_TRUE(ChkMam(3)->isEnabled());
    EXPECT_TRUE(w->command1()->isVisible());
    EXPECT_FALSE(w->command5()->isVisible());
    EXPECT_FALSE(CmbMam(1)->isEnabled());
    EXPECT_FALSE(txtmati(0)->isEnabled());
    // Ticking the left tumour box enables only the left side's combo and texts; the right side's
    // stay disabled.
    QTest::mouseClick(ChktI(), Qt::LeftButton);
    EXPECT_TRUE(CmbMam(1)->isEnabled());
    EXPECT_TRUE(txtmati(2)->isEnabled());
    EXPECT_FALSE(txtmatd(0)->isEnabled());
    type(txtmati(0), "2 cm");
    // cmdsalir_1 saves the new examination and returns to the list.
    click("cmdsalir_1");
    EXPECT_EQ(examCount(), 1);
    EXPECT_EQ(stored("InibiLact").toInt(), 1);
    EXPECT_EQ(stored("TumorI").toInt(), 1);
    EXPECT_EQ(stored("TamañoI").toString(), "2 cm");
    EXPECT_TRUE(stored("DpI").isNull());  // no option chosen
    // No marks are written because the diagram was never opened.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(w->grid()->isEnabled());
    EXPECT_TRUE(w->deleteButton()->isEnabled());
}

TEST_F(Mamas, AStoredExaminationIsShownAndAnEditWritesItBackRedated)
{
    exam(QDate(2020, 1, 5),
         {{"TumorI", 1},
          {"TipoI", "Fijo a la piel"},
          {"TamañoI", "3 cm"},
          {"EstadioI", "II"},
          {"GangloiAxI", "dos"},
          {"DpI", 1},
          {"DpD", 3},
          {"InibiLact", 0},
          {"CalorD", 1},
          {"NumLact", "2"},
          {"Observ", "sin cambios"}});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    // The list's only row.
    pick(0);
    EXPECT_TRUE(ChktI()->value());
    EXPECT_TRUE(CmbMam(1)->isEnabled());
    EXPECT_EQ(CmbMam(1)->text(), "Fijo a la piel");
    EXPECT_EQ(txtmati(0)->text(), "3 cm");
    EXPECT_EQ(txtmati(2)->text(), "dos");
    EXPECT_TRUE(w->Optdpi(1)->value());
    EXPECT_TRUE(w->Optdpd(3)->value());
    EXPECT_TRUE(w->OptInLac(0)->value());
    EXPECT_TRUE(ChkMam(4)->value());
    EXPECT_FALSE(ChkMam(1)->value());
    EXPECT_EQ(Observ()->toPlainText(), "sin cambios");
    // A stored examination offers Command5 to view its diagram instead of Command1.
    EXPECT_TRUE(w->command5()->isVisible());
    EXPECT_FALSE(w->command1()->isVisible());
    EXPECT_NEAR(w->leftTw(), 700, 15);  // whole pixels
    EXPECT_EQ(w->widthTw(), 10995);
    click("cmdGuardar");
    EXPECT_FALSE(inDetail());
    EXPECT_EQ(stored("TamañoI").toString(), "3 cm");
    EXPECT_EQ(stored("GangloiAxI").toString(), "dos");
    EXPECT_EQ(stored("TipoI").toString(), "Fijo a la piel");
    EXPECT_EQ(stored("DpI").toInt(), 1);
    EXPECT_EQ(stored("DpD").toInt(), 3);
    EXPECT_EQ(stored("CalorD").toInt(), 1);
    // Saving rewrites the date with the test clock's today.
    EXPECT_EQ(stored("Fecha").toDate(), support::testToday());
}

TEST_F(Mamas, UntickingATumourBoxEmptiesItsTextsButKeepsTheType)
{
    exam(QDate(2020, 1, 5), {{"TumorD", 1}, {"TipoD", "Fijo a la pared"}, {"TamañoD", "1 cm"}});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    // The box starts ticked from TumorD = 1, so clicks alternate untick, tick, untick; unticking
    // empties the size text and disables the type combo.
    QTest::mouseClick(ChktD(), Qt::LeftButton);
    EXPECT_EQ(txtmatd(0)->text(), "");
    EXPECT_FALSE(CmbMam(2)->isEnabled());
    QTest::mouseClick(ChktD(), Qt::LeftButton);
    // Ticking again does not bring the emptied text back.
    EXPECT_EQ(txtmatd(0)->text(), "");
    QTest::mouseClick(ChktD(), Qt::LeftButton);
    click("cmdGuardar");
    EXPECT_EQ(stored("TumorD").toInt(), 0);
    EXPECT_EQ(stored("TamañoD").toString(), "");
    // The combo's text survives the unticking and is stored unchanged.
    EXPECT_EQ(stored("TipoD").toString(), "Fijo a la pared");
}

TEST_F(Mamas, StoredOptionIndicesOutOfRangeOrNullShowNoOptionAndAreKept)
{
    // DpI 7 lies beyond the four options 0 to 3, and DpD is left null.
    exam(QDate(2020, 1, 5), {{"DpI", 7}});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w->Optdpi(i)->value()) << i;
        EXPECT_FALSE(w->Optdpd(i)->value()) << i;
    }
    click("cmdGuardar");
    // Saving writes back the out-of-range 7 and the null as they were.
    EXPECT_EQ(stored("DpI").toInt(), 7);
    EXPECT_TRUE(stored("DpD").isNull());
}

TEST_F(Mamas, AgregarAfterAShownExaminationChoosesNothing)
{
    exam(QDate(2020, 1, 5), {{"DpI", 2}, {"DpD", 1}, {"InibiLact", 0}, {"TumorI", 1}});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    // Leaves the shown examination before adding another.
    click("cmdcancel");
    click("cmdnue");
    // Unlike the empty case, Agregar with an examination stored chooses no InibiLact option and
    // carries over nothing shown before.
    EXPECT_FALSE(w->Optdpi(2)->value());
    EXPECT_FALSE(ChktI()->value());
    EXPECT_FALSE(CmbMam(1)->isEnabled());
    click("cmdsalir_1");
    EXPECT_EQ(examCount(), 2);
    // Row 1 is the new examination, dated today and so after 2020.
    for (const char* column : {"DpI", "DpD", "InibiLact"})
        EXPECT_TRUE(stored(column, 1).isNull()) << column;
}

TEST_F(Mamas, ANewExaminationSavesItsDiagramUnderItsNumber)
{
    const int first = exam(QDate(2020, 1, 5));
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    click("Command1");
    FrmExaMam* d = diagramWindow();
    ASSERT_NE(d, nullptr);
    // The diagram replaces the examination window while it is open.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d->isVisible());
    EXPECT_NEAR(d->topTw(), 500, 15);
    // For a new examination the diagram offers Aceptar, not Guardar.
    EXPECT_TRUE(d->cmdacep()->isVisible());
    EXPECT_FALSE(d->cmdguardar()->isVisible());
    for (int i = 0; i < 3; ++i)
        drop(i, kInside[i]);
    const std::vector<Mark> drawn = marks();
    ASSERT_EQ(drawn.size(), 3u);
    click(d, "cmdacep");
    // Aceptar copies each mark into esquema in order, slot i holding symbol i, with Alto rounded
    // from the mark's top.
    EXPECT_EQ(esquemaCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(esquema()[i].Icono, i);
        EXPECT_EQ(esquema()[i].Alto, std::int16_t(std::nearbyint(drawn[i].top)));
        EXPECT_EQ(esquema()[i].Imagen, i);
    }
    // The diagram window closes after Aceptar returns, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(menu->tree()->isEnabled());

    // Opened again: the kept diagram, from which one mark goes.
    click("Command1");
    d = diagramWindow();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(marks().size(), 3u);
    // indborrar selects the mark to erase by its slot; erasing slot 1 leaves slots 0 and 2, so
    // entry 1 is freed to Alto 0.
    d->diagram()->memory().indborrar = 1;
    d->diagram()->eraseMark();
    click(d, "cmdacep");
    EXPECT_EQ(esquemaCount(), 2);
    EXPECT_EQ(esquema()[1].Alto, 0);

    // Saving writes the two kept marks under the new examination's number and then empties
    // esquema.
    click("cmdsalir_1");
    ASSERT_EQ(examCount(), 2);
    const int number = stored("NumExa", 1).toInt();
    EXPECT_GT(number, first);
    const std::vector<Row> saved = rows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].id, 1);
    EXPECT_EQ(saved[0].number, number);
    EXPECT_EQ(saved[0].slot, 0);
    EXPECT_EQ(saved[1].slot, 2);
    EXPECT_EQ(saved[1].symbol, 2);
    EXPECT_EQ(esquemaCount(), 0);
}

TEST_F(Mamas, AnAbandonedDiagramIsNotSavedWithTheNextExamination)
{
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    click("Command1");
    drop(0, kInside[0]);
    click(diagramWindow(), "cmdacep");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    click("cmdcancel");
    EXPECT_EQ(esquemaCount(), 0);
    EXPECT_FALSE(TxtMam(0)->isEnabled());  // the empty state again
    click("cmdnue");
    click("Command1");
    EXPECT_TRUE(marks().empty());
    click(diagramWindow(), "cmdacep");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    click("cmdsalir_1");
    EXPECT_EQ(examCount(), 1);
    EXPECT_TRUE(rows().empty());
}

TEST_F(Mamas, VerEsquemaShowsTheStoredMarksAndGuardarWritesTheChanges)
{
    // Two examinations, each with marks, so the diagram must load only those of the picked one.
    const int other = exam(QDate(2019, 1, 5));
    const int n = exam(QDate(2020, 1, 5));
    markRow({1, n, 0, 1800, 1200, 1});
    markRow({1, n, 10, 2000, 4000, 2});
    markRow({1, other, 0, 1700, 1700, 0});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    // Row 1 is the 2020 examination, whose number is n.
    pick(1);
    click("Command5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() && diagramWindow()->isVisible(); }));
    FrmExaMam* d = diagramWindow();
    EXPECT_FALSE(w->isVisible());
    // Command5 stays disabled while its diagram is open.
    EXPECT_FALSE(w->command5()->isEnabled());
    EXPECT_TRUE(d->cmdguardar()->isVisible());
    EXPECT_FALSE(d->cmdacep()->isVisible());
    // The mark recordset is filtered on the examination's NumExa, which leaves out the other
    // examination's mark.
    EXPECT_EQ(w->data2().recordSource(), QString("Select * FROM Mamas WHERE NumExa =%1").arg(n));
    // Marks compare as slot, top, left and symbol, matching the stored rows.
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1800, 1200, 1}, {10, 2000, 4000, 2}}));

    // The tree's node brings the diagram forward instead of the hidden examination.
    menu->tree()->nodeClick("Examen");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d->isVisible());

    // Erases the slot 10 mark; the dropped symbol 2 then goes into slot 1, the first slot after
    // the kept slot 0.
    d->diagram()->memory().indborrar = 10;
    d->diagram()->eraseMark();
    drop(2, kInside[1]);
    click(d, "cmdguardar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->command5()->isEnabled());
    EXPECT_TRUE(menu->tree()->isEnabled());
    std::vector<Row> saved = rows();
    ASSERT_EQ(saved.size(), 3u);
    // The unchanged mark keeps its row first, the other examination's row is untouched, and the
    // new mark is appended.
    EXPECT_EQ(saved[0], (Row{1, n, 0, 1800, 1200, 1}));
    EXPECT_EQ(saved[1].number, other);
    EXPECT_EQ(saved[2].number, n);
    EXPECT_EQ(saved[2].slot, 1);
    EXPECT_EQ(saved[2].symbol, 2);
    // The detail Salir undoes nothing of it.
    click("cmdcancel");
    EXPECT_EQ(rows().size(), 3u);
}

// A database that keeps refusing the stored diagram's "Guardar" does not trap the user: the window
// gains a close box that leaves it, without the marks, for the examination.
TEST_F(Mamas, AfterARefusedDiagramSaveTheCloseBoxLeadsBackToTheExamination)
{
    const int n = exam(QDate(2020, 1, 5));
    markRow({1, n, 0, 1800, 1200, 1});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("Command5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() && diagramWindow()->isVisible(); }));
    FrmExaMam* d = diagramWindow();
    // The diagram starts without a close box, so it is normally left only through its buttons.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    drop(2, kInside[1]);

    // Another connection holds the write lock.
    w->data().database()->setBusyTimeout(50);
    const auto other = jet::Database::open(host.layout().database(), DemoHost::password());
    // An open transaction that has inserted a row holds the write lock until rollback.
    other->beginTrans();
    const auto lock = other->openRecordset("SELECT * FROM Mamas WHERE ID = 2");
    lock->addNew();
    lock->setValue("ID", 2);
    lock->update();
    click(d, "cmdguardar");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("¡No se pudo guardar el esquema!")) << boxes.texts()[0].toStdString();
    click(d, "cmdguardar");  // still refused; the user is not let out by it
    EXPECT_EQ(boxes.texts().size(), 2);
    ASSERT_EQ(diagramWindow(), d);
    // After the refusals the close box appears and the window stays open.
    ASSERT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_TRUE(d->isVisible());

    // The title bar must be on screen before its close box can be clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    titlebar::clickCloseBox(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    // The lock is released only after the diagram has closed, so the dropped mark could not have
    // been saved.
    other->rollback();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->command5()->isEnabled());
    EXPECT_TRUE(inDetail());
    EXPECT_EQ(rows(), (std::vector<Row>{{1, n, 0, 1800, 1200, 1}}));  // the marks not saved are dropped
    // The diagram opens again from the stored marks.
    click("Command5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() && diagramWindow()->isVisible(); }));
    EXPECT_EQ(marks(), (std::vector<Mark>{{0, 1800, 1200, 1}}));
}

TEST_F(Mamas, DeletingTheOnlyExaminationBlanksTheInputsAndKeepsItsMarks)
{
    const int n = exam(QDate(2020, 1, 5), {{"NumLact", "1"}});
    markRow({1, n, 0, 1800, 1200, 1});
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    // Answers Yes to the confirmation before it is raised.
    boxes.queue(win::vbYes);
    click("cmdEliminar");
    ASSERT_EQ(boxes.texts(), QStringList{"¿Realmente desea eliminar este examen?"});
    EXPECT_EQ(examCount(), 0);
    // The deleted examination's inputs are blanked to a single space, not emptied.
    EXPECT_EQ(TxtMam(0)->text(), " ");
    EXPECT_EQ(CmbMam(2)->text(), " ");
    EXPECT_FALSE(TxtMam(0)->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    // The deleted examination's mark row stays in Mamas.
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Mamas, ARefusedSaveKeepsTheInputAndTheDiagram)
{
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    click("Command1");
    drop(1, kInside[0]);
    click(diagramWindow(), "cmdacep");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagramWindow() == nullptr; }));
    // Three hundred characters is more than the column takes, so the save fails.
    const QString tooLong(300, u'x');
    type(TxtMam(0), tooLong);
    click("cmdsalir_1");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("¡No se pudo guardar el examen!")) << boxes.texts()[0].toStdString();
    // Neither the examination nor its marks are written when the save fails, and the detail view
    // keeps both.
    EXPECT_EQ(examCount(), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(inDetail());
    EXPECT_EQ(TxtMam(0)->text(), tooLong);
    EXPECT_EQ(esquemaCount(), 1);
    // A short value lets the same save succeed with the kept diagram.
    type(TxtMam(0), "1");
    click("cmdsalir_1");
    EXPECT_EQ(examCount(), 1);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Mamas, TheTenthDropIsRefusedAlthoughFourSlotsAreLeft)
{
    FrmMamas* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    click("Command1");
    // Nine drops at y 140 from x 100 to 164, cycling through symbols 0, 1 and 2.
    for (int i = 0; i < 9; ++i)
        drop(i % 3, QPoint(100 + 8 * i, 140));
    EXPECT_EQ(marks().size(), 9u);
    EXPECT_TRUE(boxes.texts().isEmpty());
    drop(0, QPoint(290, 150));
    // The tenth drop is refused with a message although esquema has thirteen entries and only nine
    // are used.
    EXPECT_EQ(boxes.texts(), QStringList{"¡Ya no hay controles disponibles!"});
    EXPECT_EQ(marks().size(), 9u);
    click(diagramWindow(), "cmdacep");
    EXPECT_EQ(esquemaCount(), 9);
    // Entry 9 stays free after Aceptar.
    EXPECT_EQ(esquema()[9].Alto, 0);
}

TEST(MamasDiagram, TheDropZoneIsTheLowerHalvesOfTwoDiscs)
{
    // Checks the zone on its own, without a window.
    const MarkDiagram::Zone zone = FrmExaMam::diagramConfig().zone;
    struct Case {
        float x, y;
        bool inside;
    } const cases[] = {
        {1957.5f, 2595.0f, true},  {1957.5f, 1597.5f, false}, {1957.5f, 1200.0f, false}, {3300.0f, 1700.0f, true},
        {5300.0f, 1700.0f, false}, {4237.5f, 2595.0f, true},  {4237.5f, 2596.0f, false},
    };
    // At x 4237.5, y 2595 is inside and 2596 outside, so the bottom edge counts as inside; at x
    // 1957.5 the smaller y values 1597.5 and 1200 fall outside the lower half.
    for (const Case& c : cases)
        EXPECT_EQ(MarkDiagram::inZone(zone, c.x, c.y), c.inside) << c.x << ", " << c.y;
}

}  // namespace
