/*
 * Drives the pregnancy-routine sheet (FrmRutinaEmb) through the shell's menu tree. The tests check
 * its layout, what it reads from and writes to the Rutina table, its result editor (FrmResumen),
 * the "Nuevo Embarazo" delete and the message boxes shown when the database refuses. The fixture
 * writes and reads Rutina rows through its own short-lived connections, so the stored data can be
 * checked apart from the window. Row i of the sheet maps to column kDateColumns[i], and to that
 * name plus "R" for its result. Closed windows are only deleted once deferred deletes are flushed,
 * so each check that a window is gone first sends those events.
 */
#include "jet/jet.h"
#include "obstetrics/frmresumen.h"
#include "obstetrics/frmrutinaemb.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include "fixedclock.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// Date columns of Rutina in sheet row order: index i names the column behind Text1(i), and the
// loops over FrmRutinaEmb::kRows index this list, so it must hold at least kRows names.
const QStringList kDateColumns = {"Hgb",     "Gluce",  "Urine",   "VDRL",      "Toxo",  "Grupo",
                                  "Rubeola", "Chagas", "Sereolo", "Hepatitis", "Eco1",  "Eco2",
                                  "Curso",   "Eco3",   "Segundo", "Tercero",   "Cuarto"};

// The result column is the date column plus "R", e.g. row 0 gives "HgbR" and row 5 gives "GrupoR";
// row is not range-checked.
QString resultColumn(int row)
{
    return kDateColumns[row] + "R";
}

using Row = QVariantMap;

class FrmRutinaEmbTest : public WindowTest {
protected:
    // Flushes pending deferred deletes first, so a sheet closed by an earlier step is really gone
    // before window<FrmRutinaEmb>() searches and the new one is found. Throws instead of returning
    // null so a test stops at once when the tree does not open the sheet.
    FrmRutinaEmb* open()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->tree()->nodeClick("Rutina");
        auto* opened = window<FrmRutinaEmb>();
        if (!opened)
            throw std::runtime_error("FrmRutinaEmb did not open");
        return opened;
    }

    std::shared_ptr<jet::Database> database() const
    {
        // A fresh connection to the host's database on every call; each helper keeps it only for
        // its own scope, so no fixture connection stays open while the window writes.
        return jet::Database::open(host.layout().database(), DemoHost::password());
    }

    // A stored routine: the given dates and results by row, other columns Null.
    void addRoutine(const std::map<int, QString>& dates, const std::map<int, QString>& results = {}) const
    {
        const auto db = database();
        // Although the query filters on ID 1, addNew appends a row on each call, so two calls
        // leave two rows for patient 1. Columns not named in dates or results are never set and
        // stay Null.
        const auto rs = db->openRecordset("SELECT * FROM Rutina WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        for (const auto& [row, text] : dates)
            rs->setValue(kDateColumns[row], text);
        for (const auto& [row, text] : results)
            rs->setValue(resultColumn(row), text);
        rs->update();
    }

    std::vector<Row> rows() const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM Rutina WHERE ID = 1");
        std::vector<Row> result;
        // An empty table gives an empty vector without moving the cursor; otherwise every field of
        // every ID 1 row is copied in recordset order, keyed by field name.
        if (rs->recordCount() == 0)
            return result;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Row row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }

    static QPushButton* button(FrmRutinaEmb* w, int index)
    {
        // Elements of the Command1 array: 0 is Salir, 1 Guardar and 3 Nuevo Embarazo, as the
        // layout test checks; there is no element 2.
        return control<QPushButton>(w, win::arrayName("Command1", index));
    }
    static void click(FrmRutinaEmb* w, int index) { QTest::mouseClick(button(w, index), Qt::LeftButton); }
    // A QPlainTextEdit takes mouse events on its viewport, so the click goes there to reach the
    // cell's click handling.
    static void clickResult(FrmRutinaEmb* w, int row) { QTest::mouseClick(w->txtRes(row)->viewport(), Qt::LeftButton); }
    FrmResumen* editor() const { return window<FrmResumen>(); }
    // Precondition: the editor is open. Flushing deferred deletes after Cerrar lets editor()
    // return null right after.
    void cerrar() const
    {
        QTest::mouseClick(control<QPushButton>(editor(), "Command1"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList dates(FrmRutinaEmb* w)
    {
        QStringList texts;
        for (int i = 0; i < FrmRutinaEmb::kRows; ++i)
            texts << w->Text1(i)->text();
        return texts;
    }
    static QStringList results(FrmRutinaEmb* w)
    {
        QStringList texts;
        for (int i = 0; i < FrmRutinaEmb::kRows; ++i)
            texts << w->txtRes(i)->toPlainText();
        return texts;
    }
    // An invalid (Null) value turns into "<null>", so a comparison with repeated("") fails for
    // Null columns and tells Null apart from empty text.
    static QStringList columns(const Row& row, bool result)
    {
        QStringList texts;
        for (int i = 0; i < FrmRutinaEmb::kRows; ++i) {
            const QVariant v = row.value(result ? resultColumn(i) : kDateColumns[i]);
            texts << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
        }
        return texts;
    }
    static QStringList repeated(const QString& text) { return QStringList(FrmRutinaEmb::kRows, text); }
    // The tree window stands in front of the routine (or of every window when the routine is gone).
    bool treeInFront() const
    {
        // StackingOrder lists windows from back to front, so a higher index is further in front.
        // Once the routine window is gone indexOf gives -1 for it, and any index of the tree wins.
        const auto stack = menu->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return stack.indexOf(menu->tree()) > stack.indexOf(window<FrmRutinaEmb>());
    }
};

QRect twipsRect(const QWidget* c)
{
    // Packs position and size in twips into one QRect so a control's whole placement is compared
    // by one EXPECT.
    return {twips::left(c), twips::top(c), twips::width(c), twips::height(c)};
}

TEST_F(FrmRutinaEmbTest, TreeOpensTheSheetAtTheTop)
{
    FrmRutinaEmb* w = open();
    EXPECT_EQ(w->windowTitle(), "Rutina de Embarazo");
    EXPECT_EQ(w->rowSql(), "SELECT * from Rutina where ID=1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->topTw(), 0);
    // Centred across the menu's width, within 15 twips to allow for rounding between twips and
    // pixels.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    EXPECT_NEAR(w->widthTw(), 9705, 15);  // grown from 9660 to hold the sheet's frame
    EXPECT_GE(w->heightTw(), 7560);
    EXPECT_EQ(twipsRect(control<QWidget>(w, "FraRutina")), QRect(0, 0, 9615, 7095));

    const char* exams[] = {"Hgb/Hto",
                           "Glucema",
                           "Urinemia",
                           "VDRL",
                           "Toxoplasmosis",
                           "Grupo y Factor Sanguíneo",
                           "Rubeola",
                           "Chagas",
                           "Sereología pata HIV",
                           "Hepatitis B",
                           "1ra. Ecografía fetal ó ultrasonido",
                           "2da. Ecografía fetal ó ultrasonido",
                           "Curso psicoprofiláctico",
                           "3ra Ecografía ó ultrasonido",
                           "2do Monitoreo fetal",
                           "3er. Monitoreo fetal",
                           "4to. Monitoreo fetal"};
    struct Week {
        int label;
        const char* text;
        int left;
    };
    // Week labels are not numbered in row order (rows 0 to 10 use labels 26 to 36, rows 11 to 16
    // use 25 down to 20), so each row names its label; the wider texts start at 3120 instead of
    // 3360.
    const Week weeks[] = {{26, "7", 3360},  {27, "7", 3360},       {28, "8", 3360},      {29, "8", 3360},
                          {30, "8", 3360},  {31, "8", 3360},       {32, "8", 3360},      {33, "8", 3360},
                          {34, "8", 3360},  {35, "8", 3360},       {36, "11 a14", 3120}, {25, "18 a 24", 3120},
                          {24, "30", 3360}, {23, "30 a 34", 3120}, {22, "38", 3360},     {21, "39", 3360},
                          {20, "40", 3360}};
    const QColor lilac(254, 233, 250);
    for (int i = 0; i < FrmRutinaEmb::kRows; ++i) {
        SCOPED_TRACE(i);
        // Rows are 360 twips apart from 720, e.g. row 16 sits at 720 + 360 * 16 = 6480.
        const int top = 720 + 360 * i;
        auto* exam = control<QLabel>(w, win::arrayName("LblRut", 3 + i));
        EXPECT_EQ(exam->text(), QString::fromUtf8(exams[i]));
        EXPECT_EQ(QPoint(twips::left(exam), twips::top(exam)), QPoint(600, top));
        auto* week = control<QLabel>(w, win::arrayName("LblRut", weeks[i].label));
        EXPECT_EQ(week->text(), QString::fromUtf8(weeks[i].text));
        EXPECT_EQ(QPoint(twips::left(week), twips::top(week)), QPoint(weeks[i].left, top));
        EXPECT_EQ(twipsRect(w->Text1(i)), QRect(3840, top, 1095, 375));
        EXPECT_EQ(twipsRect(w->txtRes(i)), QRect(4920, top, 4575, 375));
        EXPECT_TRUE(w->txtRes(i)->isReadOnly());
        EXPECT_EQ(w->Text1(i)->text(), "");
        EXPECT_EQ(w->txtRes(i)->toPlainText(), "");
        // Rows 10, 11 and 13 are the three ultrasound rows; only these get the lilac band and
        // lilac date cell.
        const bool ultrasound = i == 10 || i == 11 || i == 13;
        auto* band = control<QWidget>(w, win::arrayName("ShpRut", i));
        EXPECT_EQ(twipsRect(band), QRect(120, top, 3735, 375));
        EXPECT_EQ(band->palette().color(QPalette::Window), ultrasound ? lilac : QColor(Qt::white));
        EXPECT_EQ(w->Text1(i)->palette().color(QPalette::Base) == lilac, ultrasound);
    }
    EXPECT_EQ(w->Text1(0)->toolTip(), "De doble click para ver resumen");

    struct Title {
        int label;
        const char* text;
        int left;
    };
    for (const Title& t :
         {Title{0, "Examen", 1440}, Title{1, "Semana", 3120}, Title{2, "Fecha", 3960}, Title{37, "Resumen", 6720}}) {
        auto* l = control<QLabel>(w, win::arrayName("LblRut", t.label));
        EXPECT_EQ(l->text(), t.text);
        EXPECT_EQ(twips::left(l), t.left) << t.text;
        EXPECT_TRUE(l->font().bold()) << t.text;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << t.text;
    }
    // 17 exam labels, 17 week labels and the 4 titles give 38, so no other label exists on the
    // sheet.
    EXPECT_EQ(w->findChildren<QLabel*>().size(), 38);

    struct Button {
        int index;
        const char* text;
        QRect place;
    };
    for (const Button& b :
         {Button{3, "Nuevo Embarazo", {1080, 6960, 1935, 375}}, Button{1, "Guardar", {6720, 6960, 1335, 375}},
          Button{0, "Salir", {8160, 6960, 1335, 375}}}) {
        EXPECT_EQ(button(w, b.index)->text(), b.text);
        EXPECT_EQ(twipsRect(button(w, b.index)), b.place) << b.text;
        EXPECT_TRUE(button(w, b.index)->isVisible()) << b.text;
        EXPECT_LE(button(w, b.index)->geometry().bottom(), w->client()->height()) << b.text;  // not cut off
    }
    EXPECT_EQ(w->findChild<QPushButton*>("Command1_2"), nullptr);
    // With no element 2 to click, the handler is called directly to show that index is ignored
    // without a message box.
    w->Command1_Click(2);  // no such button: nothing happens
    EXPECT_EQ(window<FrmRutinaEmb>(), w);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmRutinaEmbTest, FirstSaveAddsOneRowAndTheNextOpeningShowsIt)
{
    FrmRutinaEmb* w = open();
    QTest::keyClicks(w->Text1(0), "12/03/24");
    QTest::keyClicks(w->Text1(16), "pendiente");
    click(w, 1);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    // The window deletes itself later, so deferred deletes are flushed before checking that it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window<FrmRutinaEmb>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_TRUE(treeInFront());

    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("ID").toInt(), 1);
    QStringList expected = repeated("");
    expected[0] = "12/03/24";
    expected[16] = "pendiente";
    EXPECT_EQ(columns(stored[0], false), expected);
    EXPECT_EQ(columns(stored[0], true), repeated(""));  // empty texts, not Null
    // Fecha is stamped with the date of the fixed test clock, not the real one.
    EXPECT_EQ(stored[0].value("Fecha").toDateTime().date(), support::testToday());

    w = open();
    EXPECT_EQ(dates(w), expected);
    EXPECT_EQ(results(w), repeated(""));
}

TEST_F(FrmRutinaEmbTest, TheLastOfSeveralRowsIsShownAndSaved)
{
    // Two rows for patient 1: the sheet shows and updates only the later one, and the first keeps
    // its values, including a Grupo left Null.
    addRoutine({{0, "primera"}}, {{0, "vieja"}});
    addRoutine({{0, "segunda"}, {5, "O+"}}, {{0, "normal"}, {5, "sin anticuerpos"}});
    FrmRutinaEmb* w = open();
    EXPECT_EQ(w->Text1(0)->text(), "segunda");
    EXPECT_EQ(w->Text1(5)->text(), "O+");
    EXPECT_EQ(w->txtRes(0)->toPlainText(), "normal");
    EXPECT_EQ(w->txtRes(5)->toPlainText(), "sin anticuerpos");
    w->Text1(5)->setText("A-");
    click(w, 1);

    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].value("Hgb"), "primera");
    EXPECT_EQ(stored[0].value("HgbR"), "vieja");
    EXPECT_FALSE(stored[0].value("Grupo").isValid());
    EXPECT_EQ(stored[1].value("Hgb"), "segunda");
    EXPECT_EQ(stored[1].value("Grupo"), "A-");
    EXPECT_EQ(stored[1].value("GrupoR"), "sin anticuerpos");
}

// A routine stored before the result columns existed holds Null in them.
TEST_F(FrmRutinaEmbTest, NullResultsShowEmptyAndTheSaveStoresThem)
{
    addRoutine({{2, "03/01/24"}, {12, "semana 30"}});
    FrmRutinaEmb* w = open();
    EXPECT_EQ(w->Text1(2)->text(), "03/01/24");
    EXPECT_EQ(w->Text1(12)->text(), "semana 30");
    EXPECT_EQ(w->Text1(0)->text(), "");
    EXPECT_EQ(results(w), repeated(""));

    // The result is changed only through the editor, since the cell itself is read-only.
    clickResult(w, 12);
    editor()->Text1()->setPlainText("asistió");
    cerrar();
    click(w, 1);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    QStringList expected = repeated("");
    expected[12] = "asistió";
    EXPECT_EQ(columns(stored[0], true), expected);
    EXPECT_EQ(stored[0].value("Urine"), "03/01/24");
    // After Guardar the untouched cells hold empty text rather than Null, because the sheet writes
    // every cell's text.
    EXPECT_EQ(stored[0].value("Hgb"), "");
}

TEST_F(FrmRutinaEmbTest, ResultEditorEditsTheCellAndTheSheetWaits)
{
    addRoutine({{7, "10/02/24"}}, {{7, "negativo"}});
    const std::vector<Row> before = rows();
    FrmRutinaEmb* w = open();
    clickResult(w, 7);

    FrmResumen* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), "Resumen");
    EXPECT_NEAR(e->widthTw(), 5370, 15);
    EXPECT_NEAR(e->heightTw(), 4710, 15);
    EXPECT_TRUE(e->style().sizable);
    EXPECT_TRUE(e->style().movable);
    // The editor must lie wholly inside the MDI viewport so it can be reached.
    EXPECT_TRUE(menu->mdiArea()->viewport()->rect().contains(e->geometry()));  // within reach
    EXPECT_EQ(twipsRect(e->Text1()), QRect(360, 360, 4455, 2775));
    EXPECT_EQ(e->Text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto* cerrarButton = control<QPushButton>(e, "Command1");
    EXPECT_EQ(cerrarButton->text(), "Cerrar");
    EXPECT_EQ(twipsRect(cerrarButton), QRect(3120, 3600, 1455, 375));
    EXPECT_EQ(e->Text1()->toPlainText(), "negativo");
    // The context holds the edited row's index as text, which tells the editor which cell it
    // belongs to.
    EXPECT_EQ(menu->context().indiceres, "7");
    EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(menu->tree()->isEnabled());

    // The disabled sheet: no button, no other result cell reacts.
    click(w, 0);
    click(w, 3);
    clickResult(w, 2);
    EXPECT_EQ(window<FrmRutinaEmb>(), w);
    EXPECT_EQ(menu->context().indiceres, "7");
    EXPECT_TRUE(boxes.shown().empty());

    e->Text1()->setPlainText("positivo\nrepetir en 4 semanas");
    cerrar();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->txtRes(7)->toPlainText(), "positivo\nrepetir en 4 semanas");
    EXPECT_EQ(rows(), before);  // only Guardar writes

    // Opened again on another row, the editor shows that row's text.
    clickResult(w, 0);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->Text1()->toPlainText(), "");
    EXPECT_EQ(menu->context().indiceres, "0");
    cerrar();
    EXPECT_EQ(results(w)[0], "");
}

TEST_F(FrmRutinaEmbTest, AnEditedResultIsStoredByGuardarAndDroppedBySalir)
{
    // Runs Guardar, then Salir, on the same patient 1 row: the second pass still finds "guardado",
    // which shows that Salir dropped "descartado".
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Guardar" : "Salir");
        menu->context().numpaciente = 1;
        FrmRutinaEmb* w = open();
        const QString text = save ? "guardado" : "descartado";
        clickResult(w, 3);
        editor()->Text1()->setPlainText(text);
        cerrar();
        click(w, save ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window<FrmRutinaEmb>(), nullptr);
        EXPECT_TRUE(menu->tree()->isEnabled());
        w = open();
        EXPECT_EQ(w->txtRes(3)->toPlainText(), "guardado");
        click(w, 0);
    }
    // The Guardar pass updated the row it found, so only one row is left.
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(FrmRutinaEmbTest, DateCellsOpenNothingAndResultCellsTakeNoTyping)
{
    addRoutine({}, {{4, "IgG negativo"}});
    FrmRutinaEmb* w = open();
    // Neither a click nor a double click on a date cell opens the editor, whatever the tooltip
    // says.
    QTest::mouseClick(w->Text1(0), Qt::LeftButton);
    QTest::mouseDClick(w->Text1(0), Qt::LeftButton);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(w->isEnabled());

    // The result cell is read-only: typed keys and Backspace leave the text as it is, and a right
    // click opens nothing, since only a left click opens the editor.
    w->txtRes(4)->setFocus();
    QTest::keyClicks(w->txtRes(4), "xyz");
    QTest::keyClick(w->txtRes(4), Qt::Key_Backspace);
    EXPECT_EQ(w->txtRes(4)->toPlainText(), "IgG negativo");
    QTest::mouseClick(w->txtRes(4)->viewport(), Qt::RightButton);
    EXPECT_EQ(editor(), nullptr);
}

// "Nuevo Embarazo": the question, then what is stored at once and after the next button.
TEST_F(FrmRutinaEmbTest, NuevoEmbarazo)
{
    enum class Then { Nothing, Salir, Guardar };
    struct Case {
        const char* name;
        int storedRows;
        std::vector<int> answers;  // one question per answer
        Then then;
        std::vector<const char*> storedAfter;  // Hgb of each row left, in order
        bool clearedSheet;
    };
    // storedAfter " " stands for a row saved from a cleared sheet, whose date cells each hold a
    // single space; the "Yes twice" case shows the second Yes does not reach the earlier row r1.
    const Case cases[] = {
        {"No changes nothing", 1, {win::vbNo}, Then::Nothing, {"r1"}, false},
        {"Yes deletes at once", 1, {win::vbYes}, Then::Nothing, {}, true},
        {"Yes, then Salir leaves no routine", 1, {win::vbYes}, Then::Salir, {}, true},
        {"Yes, then Guardar adds a row of blanks", 1, {win::vbYes}, Then::Guardar, {" "}, true},
        {"Yes without a stored routine", 0, {win::vbYes}, Then::Guardar, {" "}, true},
        {"Yes with two rows deletes the last, Guardar adds", 2, {win::vbYes}, Then::Guardar, {"r1", " "}, true},
        {"Yes twice deletes only the shown row", 2, {win::vbYes, win::vbYes}, Then::Guardar, {"r1", " "}, true},
    };
    int patient = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each case uses a fresh patient, 201, 202 and so on, so no case sees another case's rows;
        // the cast matches numpaciente's 16-bit type.
        menu->context().numpaciente = static_cast<std::int16_t>(++patient);
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM Rutina WHERE ID = " + QString::number(patient));
        for (int r = 1; r <= c.storedRows; ++r) {
            rs->addNew();
            rs->setValue("ID", patient);
            rs->setValue("Hgb", "r" + QString::number(r));
            rs->setValue("HgbR", "res" + QString::number(r));
            rs->update();
        }
        // Reads the Hgb of each row of the case's patient by absolute position; a row saved from a
        // cleared sheet must also hold an empty HgbR.
        auto stored = [&] {
            QStringList hgb;
            const auto now = db->openRecordset("SELECT * FROM Rutina WHERE ID = " + QString::number(patient));
            for (int i = 0; i < now->recordCount(); ++i) {
                now->setAbsolutePosition(i);
                hgb << now->value("Hgb").toString();
                if (hgb.back() == " ") {
                    EXPECT_EQ(now->value("HgbR").toString(), "");
                }
            }
            return hgb;
        };

        FrmRutinaEmb* w = open();
        // The sheet opens in front of the tree; after the question the tree is in front of it.
        ASSERT_FALSE(treeInFront());
        // The sheet shows the last stored row, e.g. storedRows 2 gives "r2"; with no row the cell
        // is empty.
        const QString shownHgb = c.storedRows ? "r" + QString::number(c.storedRows) : "";
        ASSERT_EQ(w->Text1(0)->text(), shownHgb);
        for (int answer : c.answers) {
            boxes.queue(answer);
            click(w, 3);
        }
        // One question per click: a second click with the sheet already cleared still asks.
        ASSERT_EQ(boxes.shown().size(), c.answers.size());
        EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea borrar esta rutina?");
        EXPECT_EQ(boxes.shown()[0].style, win::vbYesNo | win::vbQuestion);
        EXPECT_EQ(boxes.shown()[0].title, "");
        EXPECT_EQ(window<FrmRutinaEmb>(), w);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(treeInFront());
        EXPECT_FALSE(menu->tree()->isEnabled());
        if (c.clearedSheet) {
            EXPECT_EQ(dates(w), repeated(" "));
            EXPECT_EQ(results(w), repeated(""));
        } else {
            EXPECT_EQ(w->Text1(0)->text(), shownHgb);
            // Only the "No" case keeps the sheet, and it has a single stored row, so its result is
            // "res1".
            EXPECT_EQ(w->txtRes(0)->toPlainText(), "res1");
        }
        if (c.then == Then::Nothing) {
            // Deleted before any Guardar.
            QStringList expected;
            for (const char* hgb : c.storedAfter)
                expected << hgb;
            EXPECT_EQ(stored(), expected);
        }
        // Nothing and Salir both leave by Salir; only Guardar saves the cleared sheet.
        click(w, c.then == Then::Guardar ? 1 : 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window<FrmRutinaEmb>(), nullptr);
        QStringList expected;
        for (const char* hgb : c.storedAfter)
            expected << hgb;
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(boxes.shown().size(), c.answers.size()) << boxes.texts().join('|').toStdString();

        w = open();
        // A new opening shows the last row left, or an empty cell when none is left.
        EXPECT_EQ(w->Text1(0)->text(), expected.isEmpty() ? "" : expected.back());
        click(w, 0);
    }
}

TEST_F(FrmRutinaEmbTest, RefusedSaveKeepsTheStoredRowAndTheInput)
{
    addRoutine({{0, "05/05/24"}}, {{0, "11 g/dl"}});
    const std::vector<Row> before = rows();
    FrmRutinaEmb* w = open();
    // A 300-character text that the save refuses, used to make Guardar fail.
    const QString tooLong(300, u'x');
    w->Text1(9)->setText(tooLong);
    click(w, 1);

    ASSERT_EQ(boxes.shown().size(), 1u);
    const win::MessageBoxRecord& box = boxes.shown()[0];
    EXPECT_TRUE(box.text.startsWith("¡No se pudo guardar el registro!\n")) << box.text.toStdString();
    // The error text may carry the engine's message but must never carry the database password.
    EXPECT_FALSE(box.text.contains(DemoHost::password()));
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(window<FrmRutinaEmb>(), w);
    EXPECT_EQ(w->Text1(9)->text(), tooLong);

    // After a new pregnancy, a refused save adds nothing and the corrected one adds one row.
    boxes.queue(win::vbYes);
    click(w, 3);
    EXPECT_TRUE(rows().empty());
    w->Text1(9)->setText(tooLong);
    click(w, 1);
    // Boxes so far: the first refusal, the question and this second refusal; the corrected save
    // after it adds no box.
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(rows().empty());
    w->Text1(9)->setText("15/05/24");
    click(w, 1);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Hepatitis"), "15/05/24");
    // The first date cell comes from the cleared sheet, so it holds one space.
    EXPECT_EQ(stored[0].value("Hgb"), " ");
    EXPECT_EQ(boxes.shown().size(), 3u);
}

TEST_F(FrmRutinaEmbTest, RefusedDeleteKeepsTheRoutineAndTheSheet)
{
    addRoutine({{1, "01/04/24"}}, {{1, "90 mg/dl"}});
    // The short wait is set only while the sheet opens, so the window's connection gives up after
    // 50 ms; the long default is restored for every connection opened later.
    jet::setDefaultBusyTimeout(50);
    FrmRutinaEmb* w = open();
    jet::setDefaultBusyTimeout(5000);
    // Another connection holds the write lock until the window's wait runs out.
    const auto other = database();
    other->beginTrans();
    const auto rs = other->openRecordset("SELECT * FROM Rutina WHERE ID = 2");
    rs->addNew();
    rs->setValue("ID", 2);
    rs->update();
    boxes.queue(win::vbYes);
    click(w, 3);
    // The lock is released only after the click, so it was held during the whole delete.
    other->rollback();

    // Two boxes: the question, then the refusal.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("¡No se pudo borrar la rutina!\n"))
        << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[1].title, "");
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(w->Text1(1)->text(), "01/04/24");
    EXPECT_EQ(w->txtRes(1)->toPlainText(), "90 mg/dl");

    // The row is still the shown one: Guardar edits it.
    w->Text1(1)->setText("02/04/24");
    click(w, 1);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Gluce"), "02/04/24");
}

TEST_F(FrmRutinaEmbTest, UnreadRoutineIsNeitherDeletedNorOverwritten)
{
    addRoutine({{0, "guardada"}});
    const std::vector<Row> before = rows();
    // Pointing the base path at a missing file makes the sheet's read fail when it opens.
    menu->context().rutabase = host.path("no-existe.mdb");
    FrmRutinaEmb* w = open();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo leer el registro del paciente!\n"));

    // Even with the path restored, the routine that was never read is not deleted: the third box
    // is the refusal after the question.
    menu->context().rutabase = host.layout().database();
    boxes.queue(win::vbYes);
    click(w, 3);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith("¡No se pudo borrar la rutina!\n"));
    EXPECT_EQ(dates(w), repeated(""));
    // Guardar is refused as well (a fourth box) and the stored row stays as it was.
    click(w, 1);
    EXPECT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(rows(), before);
    click(w, 0);
    EXPECT_TRUE(menu->tree()->isEnabled());
}

}  // namespace
