/*
 * Runs the same free-text report window, in both of its configurations, against a test database.
 * Each test seeds rows for patient 1 through a recordset, opens the window from its menu node, and
 * drives it with clicks, typing and queued message-box answers. It then checks the stored rows and
 * the view. The FreeText fixture wraps the window lookup, the grid's current row, and the list and
 * detail frame checks. A row pick goes through a 350 ms one-shot timer before the detail view
 * shows, so tests that pick wait through pick() or EXPECT_EVENTUALLY.
 */
#include "gynecology/frmpapani.h"

#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "fixedclock.h"
#include "printers.h"
#include "wait.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <ostream>

namespace {

// The two windows of the form.
struct Config {
    // Object name the window is registered under; window() looks it up by this name, and it also
    // names each instantiated test.
    const char* window;
    // Menu node that openNode() opens to load this window.
    const char* node;
    // Expected text of the window title, the detail frame title and the grid caption.
    const char* caption;
    // Table name that seed(), stored() and the cleanup loops join into their SQL.
    const char* table;
};
// Gives gtest a readable parameter in failure output; only the window name is printed.
void PrintTo(const Config& c, std::ostream* os)
{
    *os << c.window;
}
// Each entry runs every TEST_P of FreeText once.
const Config kConfigs[] = {
    {"frmpapani", "Papani", "Papanicolaou", "Papani"},
    {"frmecosg", "Ecografia", "Ecografía", "ecosg"},
};

// One stored report, compared by date and text; the defaulted == lets EXPECT_EQ compare whole
// vectors of them.
struct Report {
    QDate fecha;
    QString text;
    bool operator==(const Report&) const = default;
};
void PrintTo(const Report& r, std::ostream* os)
{
    *os << r.fecha.toString("yyyy-MM-dd").toStdString() << " \"" << r.text.toStdString() << '"';
}

class FreeText : public WindowTestWithParam<Config> {
protected:
    QString table() const { return QString::fromUtf8(GetParam().table); }
    // A report of patient 1 (of patient 2 when asked); a null text leaves Diagnos Null.
    void seed(QDate fecha, const QString& text, int patient = 1)
    {
        // The WHERE clause only picks the recordset to call addNew on; the new row takes whatever
        // patient ID is passed, so seeding patient 2 works the same way.
        auto rs = db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", patient);
        // Fecha is written as text in the dd,MM,yyyy form, and stored() reads it back as a date.
        rs->setValue("Fecha", fecha.toString("dd,MM,yyyy"));
        if (!text.isNull())
            rs->setValue("Diagnos", text);
        rs->update();
    }
    std::vector<Report> stored()
    {
        std::vector<Report> rows;
        // Ordered by Fecha like the window's record source (checked in
        // OpensFromItsNodeAtTheLastRow), so index i of the result matches grid row i.
        auto rs = db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1 ORDER BY Fecha");
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->value("Fecha").toDateTime().date(), rs->value("Diagnos").toString()});
        return rows;
    }

    FreeTextReport* open()
    {
        // Uses EXPECT rather than ASSERT because gtest ASSERT macros only work in functions
        // returning void; callers ASSERT_NE on the result themselves.
        openNode(GetParam().node);
        FreeTextReport* w = window();
        EXPECT_NE(w, nullptr);
        return w;
    }
    FreeTextReport* window()
    {
        // Returns nullptr once the window has been unloaded, which SalirClosesAndEnablesTheTree
        // waits for.
        return dynamic_cast<FreeTextReport*>(menu->context().windows().find(GetParam().window));
    }
    QLabel* Label1() { return control<QLabel>(window(), "Label1"); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    void pick(int row)
    {
        // pickRow only starts the 350 ms pick timer; qWaitFor then waits, up to its default
        // timeout, for the detail view to appear.
        pickRow(window()->grid()->view(), row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    }
    // The data source's current row, checked against the grid's marker.
    int currentRow()
    {
        DateGrid* grid = window()->grid();
        const int row = grid->model()->currentRow();
        const QModelIndexList marked = grid->view()->selectionModel()->selectedRows();
        // Exactly one marked grid row while there is a current row, and none when the row is -1,
        // as after deleting the only report.
        EXPECT_EQ(marked.size(), row >= 0 ? 1 : 0);
        if (row >= 0 && !marked.isEmpty()) {
            EXPECT_EQ(marked.first().row(), row);
        }
        return row;
    }
    void type(const QString& text)
    {
        QPlainTextEdit* box = window()->Text1();
        box->selectAll();
        box->insertPlainText(text);
    }
    // Both conditions are required, so a view caught halfway through switching counts as neither
    // list nor detail.
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
    // The list view: its size, wherever the window stands, every control enabled.
    void expectListView()
    {
        FreeTextReport* w = window();
        EXPECT_TRUE(w->listFrame()->isVisible());
        EXPECT_FALSE(w->detailFrame()->isVisible());
        // The list view is 4155 by 8040 twips; OpensFromItsNodeAtTheLastRow centres the window
        // using the same 4155 width.
        EXPECT_EQ(w->widthTw(), 4155);
        EXPECT_EQ(w->heightTw(), 8040);
        for (const char* name : {"cmdnue", "cmdeliminar", "cmdexit"})
            EXPECT_TRUE(button(name)->isVisible() && button(name)->isEnabled()) << name;
        EXPECT_TRUE(w->grid()->isEnabled());
        EXPECT_TRUE(w->Text1()->isEnabled());
    }
    void expectDetailView(bool stored)
    {
        FreeTextReport* w = window();
        EXPECT_TRUE(inDetail());
        // The detail view is wider and shorter than the list view: 6240 by 7845 twips.
        EXPECT_EQ(w->widthTw(), 6240);
        EXPECT_EQ(w->heightTw(), 7845);
        // stored true means an existing report is being edited, which shows Guardar; a new report
        // shows Aceptar instead, and both sit at the same spot.
        EXPECT_EQ(button("cmdguardar")->isVisible(), stored);
        EXPECT_EQ(button("cmdaceptar")->isVisible(), !stored);
        EXPECT_TRUE(button("cmdcancel")->isVisible());
    }
};

// The generator turns the window name into the test suffix, for example
// Windows/FreeText.OpensFromItsNodeAtTheLastRow/frmpapani.
INSTANTIATE_TEST_SUITE_P(Windows, FreeText, ::testing::ValuesIn(kConfigs),
                         [](const auto& info) { return std::string(info.param.window); });

TEST_P(FreeText, OpensFromItsNodeAtTheLastRow)
{
    // The rows are seeded out of date order; the grid sorts them to 2023-01-20, 2024-03-05 and
    // 2024-11-02, and patient 2's row must not appear.
    seed(QDate(2024, 3, 5), "b");
    seed(QDate(2023, 1, 20), "a");
    seed(QDate(2024, 11, 2), "c");
    seed(QDate(2025, 1, 1), "otra paciente", 2);
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    const QString caption = QString::fromUtf8(GetParam().caption);
    EXPECT_EQ(w->objectName(), GetParam().window);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(w->detailFrame()->title(), caption);
    EXPECT_EQ(w->detailFrame()->objectName(), "Frame1");
    EXPECT_EQ(w->listFrame()->objectName(), "Frame2");
    EXPECT_EQ(w->grid()->caption(), caption);
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha");
    EXPECT_EQ(w->data().recordSource(), "Select * from " + table() + " WHERE ID = 1 order by Fecha ");
    EXPECT_EQ(Label1()->text(), "Diagnóstico :");
    EXPECT_EQ(button("cmdcancel")->text(), "Cancelar");
    EXPECT_EQ(button("cmdaceptar")->mapTo(w, QPoint()), button("cmdguardar")->mapTo(w, QPoint()));
    EXPECT_EQ(w->Text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Sizable, not movable, no caption buttons.
    EXPECT_TRUE(w->style().sizable);
    EXPECT_FALSE(w->style().movable);
    EXPECT_FALSE(w->style().closeBox);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));

    EXPECT_FALSE(menu->tree()->isEnabled());
    expectListView();
    EXPECT_EQ(w->topTw(), 0);
    // The window is centred on the menu: left equals half the menu width minus 4155 / 2, within 15
    // twips.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 4155 / 2.0, 15);
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), win::shortDateText(QDate(2023, 1, 20)));
    // The window opens on the last row, index 2, which is report "c" of 2024-11-02.
    EXPECT_EQ(currentRow(), 2);

    boxes.queue(win::vbYes);
    // Deleting with row 2 current removes "c"; the queued Yes answers the confirmation box.
    click("cmdeliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar este registro?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "");
    // The queued Yes answer leaves "6" in the context's respuesta.
    EXPECT_EQ(menu->context().respuesta, "6");
    EXPECT_EQ(stored(), (std::vector<Report>{{QDate(2023, 1, 20), "a"}, {QDate(2024, 3, 5), "b"}}));
    // After the delete the current row moves to the new last row, index 1.
    EXPECT_EQ(currentRow(), 1);
}

TEST_P(FreeText, EmptyTableHasNoEmptyState)
{
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    expectListView();
    EXPECT_EQ(w->Text1()->toPlainText(), "");

    // "Eliminar" asks nothing; a pick on the empty list only lets the timer tick.
    click("cmdeliminar");
    EXPECT_TRUE(boxes.shown().empty());
    win::OneShotTimer* timer = w->rowPickTimer();
    ASSERT_NE(timer, nullptr);
    // Emitted directly because an empty grid has no cell to click; the timer still starts, fires,
    // and leaves the list view as it was.
    emit w->grid()->RowPick();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EVENTUALLY(!timer->isActive());
    expectListView();

    click("cmdnue");
    expectDetailView(false);
    type("Primer informe\ncon dos líneas");
    click("cmdaceptar");
    // The typed LF line break is stored as CR LF, and the new report is dated today on the fixed
    // test clock.
    EXPECT_EQ(stored(), (std::vector<Report>{{support::testToday(), "Primer informe\r\ncon dos líneas"}}));
    expectListView();
    // The only stored report becomes the current row.
    EXPECT_EQ(currentRow(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_P(FreeText, APickShowsTheReportAfter350msWhereTheListStands)
{
    seed(QDate(2024, 2, 1), "informe uno");
    seed(QDate(2024, 3, 1), QString());  // Diagnos Null
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    // Wherever the tree or the user put it: the views change only the size.
    w->setLeftTw(1200);
    w->setTopTw(300);
    win::OneShotTimer* timer = w->rowPickTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->objectName(), "Timer1");
    EXPECT_EQ(timer->interval(), 350);

    QTableView* view = w->grid()->view();
    // A real mouse click on row 0 starts the timer; the detail view stays hidden until the timer
    // fires.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(inDetail());
    EXPECT_EVENTUALLY(inDetail());
    expectDetailView(true);
    EXPECT_NEAR(w->leftTw(), 1200, 15);
    EXPECT_NEAR(w->topTw(), 300, 15);
    EXPECT_EQ(w->Text1()->toPlainText(), "informe uno");

    click("cmdcancel");
    expectListView();
    EXPECT_NEAR(w->leftTw(), 1200, 15);
    EXPECT_NEAR(w->topTw(), 300, 15);
    // Row 1 was seeded with a Null Diagnos, which shows as empty text.
    pick(1);
    EXPECT_EQ(w->Text1()->toPlainText(), "");
}

TEST_P(FreeText, EditKeepsTheDateAndThePlace)
{
    seed(QDate(2021, 5, 5), "uno");
    seed(QDate(2022, 5, 5), "dos");
    seed(QDate(2023, 5, 5), "tres");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    // The middle report is edited; Guardar must keep its Fecha, its grid row and the current row.
    pick(1);
    type("dos, corregido");
    click("cmdguardar");
    expectListView();
    EXPECT_EQ(stored(),
              (std::vector<Report>{
                  {QDate(2021, 5, 5), "uno"}, {QDate(2022, 5, 5), "dos, corregido"}, {QDate(2023, 5, 5), "tres"}}));
    EXPECT_EQ(currentRow(), 1);
    // The grid still shows the original date for row 1 after the save.
    EXPECT_EQ(w->grid()->model()->index(1, 0).data().toString(), win::shortDateText(QDate(2022, 5, 5)));
}

// Reports as the host writes them, with CR LF: saved unchanged they come back byte for byte (a text
// with LF alone too); a changed report, typed with Enter, is stored with CR LF line breaks.
// Three reports; a click on report 2 and, straight after (before the 350 ms timer), "Eliminar" or
// "Agregar". The pick is dropped: "Sí" deletes report 2 only, "No" nothing, "Agregar" shows an
// empty report; then the visible "Guardar" stores exactly what the detail view shows.
TEST_P(FreeText, EliminarOrAgregarRightAfterAPick)
{
    enum class Then { EliminarSi, EliminarNo, Agregar };
    // Three scenarios run in one test; each round first deletes all of patient 1's rows so the
    // seeds never pile up.
    for (Then then : {Then::EliminarSi, Then::EliminarNo, Then::Agregar}) {
        SCOPED_TRACE(int(then));
        auto rs = db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1");
        // Deleting the first record until the count reaches zero empties the table for patient 1.
        while (rs->recordCount() > 0) {
            rs->moveFirst();
            rs->deleteCurrent();
        }
        seed(QDate(2024, 1, 1), "Informe uno");
        seed(QDate(2024, 1, 2), "Informe dos");
        seed(QDate(2024, 1, 3), "Informe tres");
        // Clearing the boxes makes boxes.texts() in this round see only this round's messages.
        boxes.clear();
        FreeTextReport* w = open();
        ASSERT_NE(w, nullptr);
        QTableView* view = w->grid()->view();
        // Clicks row 1; the button clicks below follow at once, so they arrive before the pick
        // timer fires.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        // Straight on, with no event processing in between: the timer cannot have fired yet.
        QStringList expected = {"Informe uno", "Informe dos", "Informe tres"};
        if (then == Then::Agregar) {
            ASSERT_TRUE(w->rowPickTimer()->isActive());
            click("cmdnue");
            // Waiting past the interval proves the dropped pick never opens report 2 later.
            waitPastInterval(w->rowPickTimer()->interval());
            EXPECT_TRUE(inDetail());
            EXPECT_TRUE(button("cmdaceptar")->isVisible());
            EXPECT_FALSE(button("cmdguardar")->isVisible());
            EXPECT_EQ(w->Text1()->toPlainText(), "");
            type("Informe cuatro");
            click("cmdaceptar");
            expected << "Informe cuatro";
        } else {
            // The answer is queued before the click whose confirmation box takes it.
            boxes.queue(then == Then::EliminarSi ? win::vbYes : win::vbNo);
            ASSERT_TRUE(w->rowPickTimer()->isActive());
            click("cmdeliminar");
            EXPECT_EQ(boxes.texts(), QStringList{"¿Realmente desea eliminar este registro?"});
            waitPastInterval(w->rowPickTimer()->interval());
            EXPECT_FALSE(inDetail());
            if (then == Then::EliminarSi)
                expected.removeAt(1);
            // The visible row is the current one: a pick shows it, "Guardar" stores it.
            pick(currentRow());
            const QString shown = w->Text1()->toPlainText();
            EXPECT_EQ(shown, expected[currentRow()]);
            type(shown + " revisado");
            click("cmdguardar");
            // indexOf finds which expected entry was shown, so only that report is marked as
            // revised.
            expected[expected.indexOf(shown)] = shown + " revisado";
        }
        QStringList texts;
        for (const Report& r : stored())
            texts << r.text;
        EXPECT_EQ(texts, expected);
        click("cmdexit");
        // Flushing deferred deletes removes the closed window before the next round opens a new
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(FreeText, LineBreaksRoundTrip)
{
    struct Case {
        const char* stored;
        const char* typedLine;  // typed at the end with Enter first; none: saved unchanged
        const char* expected;
    };
    // Stored text is shown without CR. Text saved unchanged returns exactly, whether its breaks
    // are CR LF, LF or mixed. A typed line makes every break CR LF, so "Linea uno\nLinea dos" plus
    // Enter and "tres" becomes "Linea uno\r\nLinea dos\r\ntres".
    const Case cases[] = {
        {"Linea uno\r\nLinea dos\r\n\r\nFin", nullptr, "Linea uno\r\nLinea dos\r\n\r\nFin"},
        {"Linea uno\nLinea dos", nullptr, "Linea uno\nLinea dos"},
        {"Mixto\r\nuno\ndos", nullptr, "Mixto\r\nuno\ndos"},
        {"Linea uno\r\nLinea dos", "tres", "Linea uno\r\nLinea dos\r\ntres"},
        {"Linea uno\nLinea dos", "tres", "Linea uno\r\nLinea dos\r\ntres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto rs = db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1");
        while (rs->recordCount() > 0) {
            rs->moveFirst();
            rs->deleteCurrent();
        }
        seed(QDate(2024, 1, 10), c.stored);
        FreeTextReport* w = open();
        ASSERT_NE(w, nullptr);
        pick(0);
        EXPECT_FALSE(w->Text1()->toPlainText().contains(u'\r'));
        if (c.typedLine) {
            // Focus and the cursor at the end make the Enter and the typed keys append after the
            // stored text.
            w->Text1()->setFocus();
            w->Text1()->moveCursor(QTextCursor::End);
            QTest::keyClick(w->Text1(), Qt::Key_Return);
            QTest::keyClicks(w->Text1(), c.typedLine);
        }
        click("cmdguardar");
        // The ASSERT guarantees that index 0 exists before its text is read.
        ASSERT_EQ(stored().size(), 1u);
        EXPECT_EQ(stored()[0].text, QString(c.expected));
        click("cmdexit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No case may raise a message box, checked once across all rounds.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_P(FreeText, ANewReportIsTheLastRowAndAnImmediateDeleteTakesIt)
{
    seed(QDate(2020, 1, 1), "viejo");
    seed(QDate(2021, 1, 1), "menos viejo");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    click("cmdcancel");

    // The new report is dated today on the fixed clock, which sorts after 2020 and 2021, so it
    // becomes row 2.
    click("cmdnue");
    expectDetailView(false);
    EXPECT_EQ(w->Text1()->toPlainText(), "");
    type("nuevo");
    click("cmdaceptar");
    expectListView();
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_FALSE(inDetail());  // the re-read is no pick

    boxes.queue(win::vbYes);
    click("cmdeliminar");
    // The immediate delete removes the new report and leaves the two old ones, with the last of
    // them current.
    EXPECT_EQ(stored(), (std::vector<Report>{{QDate(2020, 1, 1), "viejo"}, {QDate(2021, 1, 1), "menos viejo"}}));
    EXPECT_EQ(currentRow(), 1);
}

// Which row is current after a delete, from the row picked before it.
TEST_P(FreeText, CurrentRowAfterDeletes)
{
    struct Case {
        int rows;
        int picked;
        int currentAfter;
    };  // -1: the only row went
    // Rows, the row picked, and the current row after deleting it. Deleting the middle of three
    // leaves row 1, which is the old row 2. Deleting the last of three leaves the new last, row 1.
    // Deleting the first leaves row 0.
    const Case cases[] = {{3, 1, 1}, {3, 2, 1}, {3, 0, 0}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, deleting row " << c.picked);
        std::vector<Report> expected;
        for (int i = 0; i < c.rows; ++i) {
            // Dates of 2020 + i make seed order and sort order agree, so row i is report i.
            seed(QDate(2020 + i, 1, 1), QString::number(i));
            if (i != c.picked)
                expected.push_back({QDate(2020 + i, 1, 1), QString::number(i)});
        }
        FreeTextReport* w = open();
        ASSERT_NE(w, nullptr);
        pick(c.picked);
        // Cancelar returns to the list with the picked row still current, so Eliminar targets it.
        click("cmdcancel");
        boxes.queue(win::vbYes);
        click("cmdeliminar");
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(w->grid()->model()->rowCount(), c.rows - 1);
        EXPECT_EQ(currentRow(), c.currentAfter);
        // No empty state, whatever remains.
        expectListView();
        // When the only report went, a new one can still be added and becomes row 0.
        if (c.currentAfter < 0) {
            click("cmdnue");
            EXPECT_EQ(w->Text1()->toPlainText(), "");
            type("otra vez");
            click("cmdaceptar");
            EXPECT_EQ(stored(), (std::vector<Report>{{support::testToday(), "otra vez"}}));
            EXPECT_EQ(currentRow(), 0);
        }
        // The window is unloaded and patient 1's rows cleared so the next case starts from an
        // empty table.
        w->unload();
        auto rs = db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1");
        while (rs->recordCount() > 0) {
            rs->moveFirst();
            rs->deleteCurrent();
        }
    }
}

TEST_P(FreeText, NoToTheQuestionKeepsTheRow)
{
    seed(QDate(2020, 1, 1), "a");
    seed(QDate(2021, 1, 1), "b");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    boxes.queue(win::vbNo);
    click("cmdeliminar");
    // The queued No leaves "7" in respuesta and deletes nothing.
    EXPECT_EQ(menu->context().respuesta, "7");
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    // The current row stays at the last row, index 1.
    EXPECT_EQ(currentRow(), 1);
    expectListView();
}

TEST_P(FreeText, CancelarAddsNothingAndTheTextStaysUntilTheNextAgregar)
{
    seed(QDate(2020, 1, 1), "guardado");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    click("cmdnue");
    type("a medio escribir");
    click("cmdcancel");
    expectListView();
    EXPECT_EQ(stored().size(), 1u);
    // The cancelled new report's text stays in Text1 in the list view; the next Agregar empties
    // it.
    EXPECT_EQ(w->Text1()->toPlainText(), "a medio escribir");

    click("cmdnue");
    expectDetailView(false);
    EXPECT_EQ(w->Text1()->toPlainText(), "");
    click("cmdcancel");
    // An existing report still opens with its own text after the two cancels.
    pick(0);
    expectDetailView(true);
    EXPECT_EQ(w->Text1()->toPlainText(), "guardado");
}

TEST_P(FreeText, RefusedSaveOfALockedFileKeepsTheReportAndTheView)
{
    seed(QDate(2020, 1, 1), "a");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    // A short busy timeout on the window's connection makes the locked save fail quickly rather
    // than wait.
    w->data().database()->setBusyTimeout(50);
    click("cmdnue");
    type("no se pierde");

    db->beginTrans();  // another connection holds a write lock
    seed(QDate(2022, 1, 1), "ajeno");
    // This save runs while the test connection's open transaction holds the write lock.
    click("cmdaceptar");
    // Rolling back drops "ajeno", so only report "a" remains.
    db->rollback();

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u'¡'));
    // The error text must not contain the database password.
    EXPECT_FALSE(boxes.shown()[0].text.contains(DemoHost::password()));
    EXPECT_EQ(boxes.shown()[0].title, "");
    expectDetailView(false);
    EXPECT_EQ(w->Text1()->toPlainText(), "no se pierde");
    EXPECT_EQ(stored(), (std::vector<Report>{{QDate(2020, 1, 1), "a"}}));

    // Once the lock is released the same input saves, and the new report becomes current row 1.
    click("cmdaceptar");
    EXPECT_EQ(stored().size(), 2u);
    expectListView();
    EXPECT_EQ(currentRow(), 1);
}

// Another module process deleted the report this window shows: its save is refused and so is its
// delete, each with the box that says why; no stored report changes.
TEST_P(FreeText, AReportAnotherUserDeletedIsRefusedToSaveAndToDelete)
{
    seed(QDate(2020, 1, 1), "a");
    seed(QDate(2021, 1, 1), "b");
    FreeTextReport* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    // This recordset, ordered by Fecha, is positioned on "a", so deleteCurrent removes the report
    // the window is showing.
    db->openRecordset("SELECT * FROM " + table() + " WHERE ID = 1 ORDER BY Fecha")->deleteCurrent();  // "a"
    type("cambiado");
    click("cmdguardar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar el registro!"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains("otro usuario lo eliminó")) << boxes.shown()[0].text.toStdString();
    click("cmdcancel");

    boxes.queue(win::vbYes);
    click("cmdeliminar");
    // Three boxes in order: the refused save, the confirmation, and the refused delete.
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[1].text, "¿Realmente desea eliminar este registro?");
    EXPECT_TRUE(boxes.shown()[2].text.startsWith("¡No se pudo eliminar el registro!"))
        << boxes.shown()[2].text.toStdString();
    EXPECT_TRUE(boxes.shown()[2].text.contains("otro usuario lo eliminó")) << boxes.shown()[2].text.toStdString();
    EXPECT_EQ(stored(), (std::vector<Report>{{QDate(2021, 1, 1), "b"}}));
}

TEST_P(FreeText, SalirClosesAndEnablesTheTree)
{
    open();
    click("cmdexit");
    // The tree is enabled at once, while the window only disappears after events are processed,
    // hence qWaitFor.
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
}

}  // namespace
