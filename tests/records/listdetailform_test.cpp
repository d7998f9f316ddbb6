#include "records/listdetailform.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "fixedclock.h"
#include "printers.h"
#include "scoped_locale.h"
#include "userinput.h"
#include "wait.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A member of the form over AscultaEx with two findings: a deferred pick, the first row after
// load, a centred detail view, dates with the time, no re-dating, a requery after a new row, and
// the new Guardar and the detail Salir on the window.
class FrmProbe : public ListDetailForm {
public:
    static constexpr char kName[] = "FrmProbe";

    static Params probeParams()
    {
        using C = ListDetailForm::Container;
        Params p;
        p.queryHead = "Select * FROM AscultaEx WHERE ID = ";
        p.queryTail = " order by Fecha asc";
        p.rowPickTimerMs = 100;
        p.detail = {7770, 4050, 500, std::nullopt, false};
        p.newRowDateFormat = "dd,MM,yyyy hh:mm";
        p.deleteQuestion = "¿Borrar?";
        p.detailFrameName = "FraAusExt";
        p.detailFrameCaption = "Auscultación Externa ";
        p.detailFrame = {120, 0, 7455, 3495};
        p.grid = {
            "DBGrid1", {600, 360, 2535, 5292}, "Probe", "Fecha Auscult.", jet::RecordsetModel::DateFormat::ShortDate};
        p.addButton = {"Command1", "Agregar", {1080, 5880, 1575, 375}, C::ListFrame};
        p.deleteButton = {"CmdEliminar", "Eliminar", {1080, 6360, 1575, 375}, C::ListFrame};
        p.closeButton = {"CmdAusExt_0", "Salir", {1080, 6840, 1575, 375}, C::ListFrame};
        p.saveNewButton = {"CmdAusExt_1", "Guardar", {6120, 2640, 1215, 495}, C::Window};
        p.saveShownButton = {"cmdguardar", "Guardar", {6000, 2640, 1215, 495}, C::DetailFrame};
        p.leaveDetailButton = {"CmdCancel", "Salir", {4560, 2640, 1215, 495}, C::Window};
        return p;
    }

    explicit FrmProbe(ModuleContext& context, Params p = probeParams())
        : ListDetailForm(context, kName, "Probe", 7680, 7005, std::move(p))
    {
        for (int i = 0; i < 2; ++i) {
            auto* edit = new QLineEdit(detailFrame());
            edit->setObjectName(QString("TxtAusExt_%1").arg(i));
            edit->setGeometry(110, 30 + 30 * i, 130, 20);
            Input input;
            input.control = edit;
            input.column = i == 0 ? "Pilosidad" : "Labios";
            addInput(input);
            texts[i] = edit;
        }
    }
    QLineEdit* texts[2] = {};
};

// What the user can see of the form's state.
struct Look {
    bool list, detail, addButton, saveNewButton, saveShownButton, leaveDetailButton, deleteButton, grid, inputs;
    int width, height;
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Look& l)
{
    return os << "list " << l.list << " detail " << l.detail << " agregar " << l.addButton << " new " << l.saveNewButton
              << " edit " << l.saveShownButton << " salir " << l.leaveDetailButton << " eliminar " << l.deleteButton
              << " grid " << l.grid << " inputs " << l.inputs << " " << l.width << "x" << l.height;
}

const Look kListView{true, false, true, false, false, false, true, true, true, 4155, 8040};
const Look kEmptyState{true, false, true, false, false, false, false, false, false, 4155, 8040};
const Look kDetailStored{false, true, false, false, true, true, true, true, true, 7770, 4050};
const Look kDetailNew{false, true, false, true, false, true, true, true, true, 7770, 4050};
const Look kDetailNewEmpty{false, true, false, true, false, true, false, false, true, 7770, 4050};

class Form : public WindowTest {
protected:
    void seed(const QString& fecha, const QVariant& pilosidad, const QVariant& labios)
    {
        addRow("AscultaEx", {{"ID", 1}, {"Fecha", fecha}, {"Pilosidad", pilosidad}, {"Labios", labios}});
    }
    void seedRows(int n)
    {
        for (int i = 0; i < n; ++i)
            seed(QString("0%1,02,2024 10:00").arg(i + 1), QString("p%1").arg(i), QString("l%1").arg(i));
    }
    void clearRows() { deleteRows("SELECT * FROM AscultaEx WHERE ID = 1"); }
    // Stored rows in list order: Fecha and the two findings.
    std::vector<std::tuple<QDateTime, QString, QString>> stored()
    {
        std::vector<std::tuple<QDateTime, QString, QString>> rows;
        auto rs = db->openRecordset("SELECT * FROM AscultaEx WHERE ID = 1 ORDER BY Fecha");
        for (; !rs->eof(); rs->moveNext())
            rows.emplace_back(rs->value("Fecha").toDateTime(), rs->value("Pilosidad").toString(),
                              rs->value("Labios").toString());
        return rows;
    }

    FrmProbe* open(ListDetailForm::Params p = FrmProbe::probeParams())
    {
        w = menu->context().windows().load<FrmProbe>(p);
        w->setTopTw(0);  // as the tree does, before showing
        w->show();
        return w;
    }
    void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void pick(int row, bool wait = true)
    {
        pickRow(w->grid()->view(), row);
        if (wait) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }));
        }
    }
    int currentRow()
    {
        const int row = w->grid()->model()->currentRow();
        const QModelIndexList marked = w->grid()->view()->selectionModel()->selectedRows();
        EXPECT_EQ(marked.size(), row >= 0 ? 1 : 0);
        if (row >= 0 && !marked.isEmpty()) {
            EXPECT_EQ(marked.first().row(), row);
        }
        return row;
    }
    Look look()
    {
        return {w->listFrame()->isVisible(),
                w->detailFrame()->isVisible(),
                w->addButton()->isVisible(),
                w->saveNewButton()->isVisible(),
                w->saveShownButton()->isVisible(),
                w->leaveDetailButton()->isVisible(),
                w->deleteButton()->isEnabled(),
                w->grid()->isEnabled(),
                w->texts[0]->isEnabled() && w->texts[1]->isEnabled(),
                w->widthTw(),
                w->heightTw()};
    }

    FrmProbe* w = nullptr;
};

TEST_F(Form, StateTransitions)
{
    struct Case {
        int rows;
        std::vector<const char*> steps;
        Look expected;
        int storedAfter;
        // When given: the current row after, whose findings a pick of it shows, and the stored
        // rows' first finding.
        std::optional<int> currentAfter = std::nullopt;
        std::vector<QString> left = {};
    };
    const Case cases[] = {
        {0, {}, kEmptyState, 0},
        {2, {}, kListView, 2},
        {2, {"pick"}, kDetailStored, 2},
        {2, {"agregar"}, kDetailNew, 2},
        {0, {"agregar"}, kDetailNewEmpty, 0},
        {2, {"agregar", "nuevo"}, kListView, 3},
        {0, {"agregar", "nuevo"}, kListView, 1},
        {2, {"pick", "editar"}, kListView, 2},
        {2, {"pick", "salir"}, kListView, 2},
        {2, {"agregar", "salir"}, kListView, 2},
        {0, {"agregar", "salir"}, kEmptyState, 0},
        {2, {"agregar", "salir", "pick"}, kDetailStored, 2},
        {2, {"eliminar-si"}, kListView, 1},
        {1, {"eliminar-si"}, kEmptyState, 0},
        {2, {"eliminar-no"}, kListView, 2},
        // Deleting the last of several rows: the one before it becomes current.
        {2, {"pick-last", "salir", "eliminar-si"}, kListView, 1, 0, {"p0"}},
        {3, {"pick-last", "salir", "eliminar-si"}, kListView, 2, 1, {"p0", "p1"}},
    };
    for (const Case& c : cases) {
        std::string trace = std::to_string(c.rows) + " rows:";
        for (const char* s : c.steps)
            trace += std::string(" ") + s;
        SCOPED_TRACE(trace);
        clearRows();
        seedRows(c.rows);
        open();
        for (const std::string step : c.steps) {
            if (step == "pick")
                pick(0);
            else if (step == "pick-last")
                pick(c.rows - 1);
            else if (step == "agregar")
                click(w->addButton());
            else if (step == "nuevo")
                click(w->saveNewButton());
            else if (step == "editar")
                click(w->saveShownButton());
            else if (step == "salir")
                click(w->leaveDetailButton());
            else {
                boxes.queue(step == "eliminar-si" ? win::vbYes : win::vbNo);
                click(w->deleteButton());
            }
        }
        EXPECT_EQ(look(), c.expected);
        EXPECT_EQ(int(stored().size()), c.storedAfter);
        if (c.currentAfter) {
            EXPECT_EQ(currentRow(), *c.currentAfter);
            std::vector<QString> left;
            for (const auto& row : stored())
                left.push_back(std::get<1>(row));
            EXPECT_EQ(left, c.left);
            pick(*c.currentAfter);
            EXPECT_EQ(look(), kDetailStored);
            EXPECT_EQ(w->texts[0]->text(), QString("p%1").arg(*c.currentAfter));
            EXPECT_EQ(w->texts[1]->text(), QString("l%1").arg(*c.currentAfter));
        }
        EXPECT_FALSE(menu->tree()->isEnabled());
        EXPECT_EQ(boxes.unexpected(), 0);
        w->unload();
        w = nullptr;
        EXPECT_TRUE(menu->tree()->isEnabled());
    }
}

TEST_F(Form, DeferredPickShowsTheRowCentredAtTop500)
{
    seedRows(3);
    open();
    EXPECT_EQ(currentRow(), 0);  // the first row after load
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 4155 / 2.0, 15);
    pick(2, false);
    EXPECT_FALSE(w->detailFrame()->isVisible());
    EXPECT_TRUE(w->rowPickTimer()->isActive());
    EXPECT_EQ(w->rowPickTimer()->objectName(), "Timer1");
    EXPECT_EQ(w->rowPickTimer()->interval(), 100);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }));
    EXPECT_FALSE(w->rowPickTimer()->isActive());
    EXPECT_EQ(w->texts[0]->text(), "p2");
    EXPECT_EQ(w->texts[1]->text(), "l2");
    EXPECT_NEAR(w->topTw(), 500, 15);  // to the pixel
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 7770 / 2.0, 15);
    // The two Guardar buttons share one place on the screen.
    EXPECT_EQ(w->saveNewButton()->mapTo(w, QPoint()), w->saveShownButton()->mapTo(w, QPoint()));
}

// A click on a row and, before the timer, "Agregar": the pick is dropped, the new entry stays new
// with empty inputs, and its save adds a row and changes no stored one.
TEST_F(Form, AgregarRightAfterAPickShowsANewEntry)
{
    seedRows(3);
    open();
    pick(1, false);
    ASSERT_TRUE(w->pickPending());
    click(w->addButton());
    EXPECT_FALSE(w->pickPending());
    EXPECT_FALSE(w->rowPickTimer()->isActive());
    waitPastInterval(w->rowPickTimer()->interval());
    EXPECT_EQ(look(), kDetailNew);
    EXPECT_EQ(w->texts[0]->text(), "");
    EXPECT_EQ(w->texts[1]->text(), "");
    QTest::keyClicks(w->texts[0], "nueva");
    click(w->saveNewButton());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<1>(rows[i]), QString("p%1").arg(i));
        EXPECT_EQ(std::get<2>(rows[i]), QString("l%1").arg(i));
    }
    EXPECT_EQ(std::get<1>(rows[3]), "nueva");
    EXPECT_EQ(std::get<2>(rows[3]), "");
}

// A click on a row and, before the timer, "Eliminar": the pick is dropped before the question, so
// no row is shown behind it; Yes deletes the picked (marked) row, No nothing. A later pick and
// "Guardar" write the row the detail view shows.
TEST_F(Form, EliminarRightAfterAPickDeletesOnlyThePickedRow)
{
    struct Case {
        int answer;
        std::vector<QString> left;  // Pilosidad of the stored rows afterwards
        int current;
    };
    const Case cases[] = {{win::vbYes, {"p0", "p2"}, 1}, {win::vbNo, {"p0", "p1", "p2"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == win::vbYes ? "Sí" : "No");
        clearRows();
        seedRows(3);
        boxes.clear();
        open();
        pick(1, false);
        boxes.queue(c.answer);
        click(w->deleteButton());
        EXPECT_EQ(boxes.texts(), QStringList{"¿Borrar?"});
        EXPECT_FALSE(w->pickPending());
        waitPastInterval(w->rowPickTimer()->interval());
        EXPECT_EQ(look(), kListView);
        EXPECT_EQ(currentRow(), c.current);
        std::vector<QString> left;
        for (const auto& row : stored())
            left.push_back(std::get<1>(row));
        EXPECT_EQ(left, c.left);

        // The current row now is what a pick shows and what "Guardar" writes.
        pick(c.current);
        const QString shown = w->texts[0]->text();
        EXPECT_EQ(shown, c.left[c.current]);
        w->texts[1]->setText("editado");
        click(w->saveShownButton());
        const auto rows = stored();
        ASSERT_EQ(rows.size(), c.left.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::get<1>(rows[i]), c.left[i]);
            EXPECT_EQ(std::get<2>(rows[i]), std::get<1>(rows[i]) == shown ? "editado" : "l" + c.left[i].mid(1));
        }
        w->unload();
        w = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// While a pick waits the window takes every input as it comes from the window system: the keys
// move the current row and Enter picks it, and the last pick is the one shown.
TEST_F(Form, APendingPickTakesTheKeysThatFollowIt)
{
    seedRows(3);
    open();
    QTableView* view = w->grid()->view();
    userinput::click(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
    ASSERT_TRUE(w->pickPending());
    ASSERT_TRUE(view->hasFocus());
    userinput::key(view, Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    userinput::key(view, Qt::Key_Down);
    userinput::key(view, Qt::Key_Return);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(w->pickPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }));
    EXPECT_FALSE(w->pickPending());
    EXPECT_EQ(w->texts[0]->text(), "p2");

    // Once shown, the window takes input again (the shown text starts at its beginning).
    QTest::keyClick(w->texts[0], Qt::Key_End);
    QTest::keyClicks(w->texts[0], "x");
    EXPECT_EQ(w->texts[0]->text(), "p2x");
    click(w->leaveDetailButton());
    pick(1, false);
    click(w->closeButton());
    w = nullptr;
    EXPECT_TRUE(menu->tree()->isEnabled());
}

// A modal box opened while a pick waits (another window's) never has the row shown behind it: the
// row shows once the box is closed.
TEST_F(Form, APickWaitsForAnOpenBox)
{
    seedRows(2);
    open();
    pick(1, false);
    bool shownBehindTheBox = true;
    QTimer::singleShot(0, [&] {
        QDialog box;
        QTimer::singleShot(400, &box, [&] {
            shownBehindTheBox = w->detailFrame()->isVisible();
            box.accept();
        });
        box.exec();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }, 3000));
    EXPECT_FALSE(shownBehindTheBox);
    EXPECT_EQ(w->texts[0]->text(), "p1");
}

TEST_F(Form, KeysMoveTheCurrentRowAndEnterPicksIt)
{
    seedRows(3);
    open();
    QTableView* view = w->grid()->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_FALSE(w->rowPickTimer()->isActive());  // a move is no pick
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }));
    EXPECT_EQ(w->texts[0]->text(), "p1");

    // The grid takes no edits in place.
    click(w->leaveDetailButton());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_TRUE(view->findChildren<QLineEdit*>().isEmpty());  // no editor opened
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable);
}

// The rows are not numbered: the row header is a narrow record selector whose triangle follows
// the current row, however many rows there are.
TEST_F(Form, TheRecordSelectorMarksTheCurrentRow)
{
    seedRows(3);
    open();
    QTableView* view = w->grid()->view();
    QHeaderView* selectors = view->verticalHeader();
    EXPECT_FALSE(view->model()->headerData(0, Qt::Vertical).isValid());
    EXPECT_LE(selectors->width(), view->fontMetrics().height() + 2);
    // Dark pixels in the middle of each row's selector, as painted.
    const auto marked = [&] {
        const QImage image = selectors->grab().toImage();
        std::vector<bool> rows;
        for (int row = 0; row < 3; ++row) {
            const int y = selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2;
            bool dark = false;
            for (int x = 0; x < image.width(); ++x)
                dark = dark || qGray(image.pixel(x, y)) < 96;
            rows.push_back(dark);
        }
        return rows;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));
}

TEST_F(Form, EmptyStateTextsAreSpacesThatAgregarKeeps)
{
    open();
    click(w->addButton());
    EXPECT_EQ(w->texts[0]->text(), "");
    EXPECT_TRUE(w->texts[0]->isEnabled());
    click(w->leaveDetailButton());
    for (QLineEdit* t : w->texts) {
        EXPECT_EQ(t->text(), " ");
        EXPECT_FALSE(t->isEnabled());
    }
    click(w->addButton());
    for (QLineEdit* t : w->texts) {
        EXPECT_EQ(t->text(), " ");
        EXPECT_TRUE(t->isEnabled());
    }
    click(w->saveNewButton());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<1>(rows[0]), " ");
    EXPECT_EQ(std::get<2>(rows[0]), " ");
    // The new row's date carries the hour and minute.
    const QDateTime fecha = std::get<0>(rows[0]);
    auto minute = [](QDateTime t) { return t.addSecs(-t.time().second()).addMSecs(-t.time().msec()); };
    EXPECT_EQ(fecha, minute(support::testNow()));
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(Form, AgregarWithRowsEmptiesTheInputs)
{
    seedRows(2);
    open();
    pick(1);
    click(w->leaveDetailButton());
    EXPECT_EQ(w->texts[0]->text(), "p1");  // the detail Salir keeps what the inputs show
    click(w->addButton());
    EXPECT_EQ(w->texts[0]->text(), "");
    EXPECT_EQ(w->texts[1]->text(), "");
    EXPECT_TRUE(w->saveNewButton()->isVisible());
    EXPECT_FALSE(w->saveShownButton()->isVisible());
}

TEST_F(Form, NewRowRequeriesAndTheFirstRowIsCurrent)
{
    seed("10,01,2024 08:00", "a", "a");
    seed("10,03,2024 08:00", "c", "c");
    open();
    pick(1);
    click(w->leaveDetailButton());
    ASSERT_EQ(currentRow(), 1);

    click(w->addButton());
    QTest::keyClicks(w->texts[0], "nueva");
    click(w->saveNewButton());
    EXPECT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_FALSE(w->rowPickTimer()->isActive());

    boxes.queue(win::vbYes);
    click(w->deleteButton());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Borrar?");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<1>(rows[0]), "c");
    EXPECT_EQ(std::get<1>(rows[1]), "nueva");
}

TEST_F(Form, EditKeepsTheDateWhenNotRedating)
{
    seed("10,01,2024 08:30", "a", "a");
    open();
    EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(),
              win::shortDateText(QDate(2024, 1, 10)));  // the date alone
    pick(0);
    w->texts[1]->setText("cambiado");
    click(w->saveShownButton());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<0>(rows[0]), QDateTime(QDate(2024, 1, 10), QTime(8, 30)));
    EXPECT_EQ(std::get<2>(rows[0]), "cambiado");
}

// The grid shows day/month/year whichever the machine's locale; the record dates written by the
// windows ("dd,MM,yyyy") are read as such under every locale.
TEST_F(Form, GridDatesUnderTheMexicanAndTheCLocale)
{
    seed("10,01,2024", "a", "a");
    seed("11,02,2024 08:30", "b", "b");
    for (const QLocale& locale : {QLocale(QLocale::Spanish, QLocale::Mexico), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const ScopedLocale scoped(locale);
        open();
        EXPECT_EQ(w->grid()->model()->index(0, 0).data().toString(), "10/01/2024");
        EXPECT_EQ(w->grid()->model()->index(1, 0).data().toString(), "11/02/2024");  // the date alone
        w->unload();
        w = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Form, NullColumnsShowBlank)
{
    seed("10,01,2024 08:00", "a", "b");
    seed("11,01,2024 08:00", QVariant(), QVariant());
    open();
    pick(0);
    click(w->leaveDetailButton());
    pick(1);
    EXPECT_EQ(w->texts[0]->text(), "");
    EXPECT_EQ(w->texts[1]->text(), "");
}

TEST_F(Form, RefusedSaveKeepsTheDetailViewAndTheRows)
{
    // A date text the database cannot convert.
    ListDetailForm::Params p = FrmProbe::probeParams();
    p.newRowDateFormat = "'sin fecha'";
    seedRows(1);
    open(p);
    click(w->addButton());
    w->texts[0]->setText("hallazgo");
    click(w->saveNewButton());
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The reason in our words, naming the field.
    EXPECT_EQ(boxes.shown()[0].text,
              "¡No se pudo guardar el registro!\nEl valor del campo Fecha no es una fecha válida.");
    EXPECT_EQ(look(), kDetailNew);
    EXPECT_EQ(w->texts[0]->text(), "hallazgo");
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(w->grid()->model()->rowCount(), 1);

    // The window goes on: back to the list, a row can still be opened and saved.
    click(w->leaveDetailButton());
    pick(0);
    EXPECT_EQ(w->texts[0]->text(), "p0");  // the stored row, not the refused entry
    w->texts[0]->setText("editado");
    click(w->saveShownButton());
    EXPECT_EQ(std::get<1>(stored()[0]), "editado");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// Another user changes the row while the detail view shows it: "Guardar" is refused with the
// reason, the input stays, the other's values stay stored; picked again, the row shows them.
TEST_F(Form, ARowChangedByAnotherUserIsNotOverwritten)
{
    seedRows(2);
    open();
    pick(1);
    w->texts[0]->setText("mío");
    {
        auto other = db->openRecordset("SELECT * FROM AscultaEx WHERE ID = 1 ORDER BY Fecha");
        other->moveLast();
        other->edit();
        other->setValue("Labios", "del otro");
        other->update();
    }
    click(w->saveShownButton());
    EXPECT_EQ(boxes.texts(), QStringList{"¡No se pudo guardar el registro!\notro usuario modificó el registro"});
    EXPECT_EQ(look(), kDetailStored);
    EXPECT_EQ(w->texts[0]->text(), "mío");
    EXPECT_EQ(std::get<1>(stored()[1]), "p1");
    EXPECT_EQ(std::get<2>(stored()[1]), "del otro");

    click(w->leaveDetailButton());
    pick(1);
    EXPECT_EQ(w->texts[1]->text(), "del otro");
    w->texts[0]->setText("mío");
    click(w->saveShownButton());
    EXPECT_EQ(look(), kListView);
    EXPECT_EQ(std::get<1>(stored()[1]), "mío");
    EXPECT_EQ(std::get<2>(stored()[1]), "del otro");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// A member over AscultaIn whose entries own rows of IconoAscultacion: each Guardar writes one
// mark row for the entry, which the test can have refused by a value or by a failure after the
// row was written.
class FrmMarksProbe : public ListDetailForm {
public:
    static constexpr char kName[] = "FrmMarksProbe";

    enum class Marks { Accepted, RefusedValue, RefusedAfterWriting };

    static Params probeParams()
    {
        using C = ListDetailForm::Container;
        Params p;
        p.queryHead = "Select * from AscultaIn  WHERE ID = ";
        p.queryTail = " order by Fecha asc";
        p.detail = {7770, 4050, 500, std::nullopt, false};
        p.deleteQuestion = "¿Borrar?";
        p.saveFailure = "No se pudo guardar la prueba";
        p.dependentQueryHead = "Select * from IconoAscultacion WHERE ID = ";
        p.detailFrameName = "FraAusInt_0";
        p.detailFrame = {120, 0, 7455, 3495};
        p.grid = {"DBGrid1", {600, 360, 2535, 5292}, "Probe", "Fecha", jet::RecordsetModel::DateFormat::ShortDate};
        p.addButton = {"CmdNue", "Agregar", {1080, 5880, 1575, 375}, C::ListFrame};
        p.deleteButton = {"cmdEliminar", "Eliminar", {1080, 6360, 1575, 375}, C::ListFrame};
        p.closeButton = {"cmdsalir_0", "Salir", {1080, 6840, 1575, 375}, C::ListFrame};
        p.saveNewButton = {"cmdsalir_1", "Guardar", {600, 2640, 1215, 495}, C::DetailFrame};
        p.saveShownButton = {"cmdguardar", "Guardar", {600, 2640, 1215, 495}, C::DetailFrame};
        p.leaveDetailButton = {"cmdCancel", "Salir", {2400, 2640, 1215, 495}, C::DetailFrame};
        return p;
    }

    explicit FrmMarksProbe(ModuleContext& context) : ListDetailForm(context, kName, "Probe", 7680, 7005, probeParams())
    {
        text = new QLineEdit(detailFrame());
        text->setObjectName("TxtAusInt_0");
        text->setGeometry(110, 30, 130, 20);
        Input input;
        input.control = text;
        input.column = "Vagina";
        addInput(input);
    }

    QLineEdit* text = nullptr;
    Marks marks = Marks::Accepted;
    QVariant numberSeen;  // the entry's number as the step read it

protected:
    void saveDependentRows(jet::Recordset& exam) override
    {
        numberSeen = exam.value("NumAscult");
        jet::Recordset& rows = dependentData().recordset();
        rows.addNew();
        rows.setValue("ID", 1);
        rows.setValue("NumAscult", numberSeen);
        rows.setValue("Icono", marks == Marks::RefusedValue ? QVariant("ninguno") : QVariant(3));
        rows.update();
        if (marks == Marks::RefusedAfterWriting)
            throw jet::Error(jet::ErrorKind::Io, "fallo");
    }
};

class DependentRows : public WindowTest {
protected:
    int exam(const QString& vagina)
    {
        return addRow("AscultaIn", {{"ID", 1}, {"Fecha", "05,01,2024"}, {"Vagina", vagina}}, "NumAscult");
    }
    // Vagina of every examination of the patient, and the number of every mark row.
    QStringList exams()
    {
        QStringList all;
        for (auto rs = db->openRecordset("SELECT * FROM AscultaIn WHERE ID = 1 ORDER BY Fecha"); !rs->eof();
             rs->moveNext())
            all << rs->value("Vagina").toString();
        return all;
    }
    std::vector<int> markNumbers()
    {
        std::vector<int> all;
        for (auto rs = db->openRecordset("SELECT * FROM IconoAscultacion"); !rs->eof(); rs->moveNext())
            all.push_back(rs->value("NumAscult").toInt());
        return all;
    }
    void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    FrmMarksProbe* w = nullptr;
};

// Both Guardar write the entry and its rows in one transaction: both are kept, or, when the rows
// are refused (also after one was written), neither, and the detail view stays with its input.
TEST_F(DependentRows, EachGuardarKeepsTheEntryAndItsRowsTogether)
{
    using Marks = FrmMarksProbe::Marks;
    struct Case {
        bool edit;
        Marks marks;
    };
    const Case cases[] = {{false, Marks::Accepted}, {false, Marks::RefusedValue}, {false, Marks::RefusedAfterWriting},
                          {true, Marks::Accepted},  {true, Marks::RefusedValue},  {true, Marks::RefusedAfterWriting}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.edit ? "edit, " : "new, ") + std::to_string(int(c.marks)));
        {
            auto rs = db->openRecordset("SELECT * FROM AscultaIn");
            while (rs->recordCount() > 0) {
                rs->moveFirst();
                rs->deleteCurrent();
            }
            auto marks = db->openRecordset("SELECT * FROM IconoAscultacion");
            while (marks->recordCount() > 0) {
                marks->moveFirst();
                marks->deleteCurrent();
            }
        }
        const int stored = exam("antes");
        boxes.clear();
        w = menu->context().windows().load<FrmMarksProbe>();
        w->show();
        ASSERT_EQ(w->dependentData().database(), w->data().database()) << "one connection";
        w->marks = c.marks;
        if (c.edit) {
            QTableView* view = w->grid()->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 0)).center());
            ASSERT_TRUE(w->detailFrame()->isVisible());
        } else {
            click(w->addButton());
        }
        w->text->setText("después");
        click(c.edit ? w->saveShownButton() : w->saveNewButton());

        if (c.marks == Marks::Accepted) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(w->listFrame()->isVisible());
            EXPECT_EQ(exams(), c.edit ? QStringList{"después"} : (QStringList{"antes", "después"}));
            const int number = w->numberSeen.toInt();
            EXPECT_EQ(markNumbers(), std::vector<int>{number});
            if (c.edit) {
                EXPECT_EQ(number, stored);
            } else {
                EXPECT_NE(number, stored);
            }
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar la prueba!\n"))
                << boxes.shown()[0].text.toStdString();
            EXPECT_TRUE(w->detailFrame()->isVisible());
            EXPECT_TRUE((c.edit ? w->saveShownButton() : w->saveNewButton())->isVisible());
            EXPECT_EQ(w->text->text(), "después");
            EXPECT_EQ(exams(), QStringList{"antes"});
            EXPECT_TRUE(markNumbers().empty());
            EXPECT_EQ(w->grid()->model()->rowCount(), 1);

            // The same save goes through once the rows are taken.
            w->marks = Marks::Accepted;
            click(c.edit ? w->saveShownButton() : w->saveNewButton());
            EXPECT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(exams().size(), c.edit ? 1 : 2);
            EXPECT_EQ(markNumbers().size(), 1u);
        }
        w->unload();
        w = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Form, ADatabaseThatCannotBeOpenedLeavesTheEmptyState)
{
    seedRows(1);
    menu->context().rutabase = host.path("missing.mdb");
    open();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u'¡'));
    EXPECT_FALSE(boxes.shown()[0].text.contains(DemoHost::password()));
    EXPECT_EQ(look(), kEmptyState);
    click(w->addButton());
    click(w->saveNewButton());
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(look(), kDetailNewEmpty);
    click(w->leaveDetailButton());
    EXPECT_EQ(look(), kEmptyState);
    EXPECT_FALSE(QFile::exists(host.path("missing.mdb")));
}

}  // namespace
