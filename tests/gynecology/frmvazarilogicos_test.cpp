/*
 * Tests the "Antecedentes Vazarilógicos" window, which loads the current patient's row of
 * Pacientes into text boxes, option groups, check boxes and date pickers and writes it back on
 * Guardar. The fixture reads and writes Pacientes through its own connection, so each test sets
 * the row as the host would, opens the window from the "Vazari" node, clicks and types, then
 * compares the row. kTexts pairs columns with boxes. The block lists name what each check box's
 * cascade shows or hides: ChkG gates all three blocks, while ChkA and ChkP each gate their own. A
 * successful save closes the window and re-enables the tree; a refused one keeps both with a
 * message box.
 */
#include "gynecology/frmvazarilogicos.h"
#include "jet/jet.h"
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

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

using Row = QVariantMap;

// The 21 text columns and their boxes, in the order the window writes them.
const std::pair<const char*, const char*> kTexts[] = {
    {"menarquia", "TxtMen"}, {"duracion", "TxtAG_0"}, {"Fecha1Rel", "TxtAG_1"}, {"Nogestas", "TxtNoG"},
    {"NoAbortos", "TxtNoA"}, {"NoPartos", "TxtNoP"},  {"NoComp", "TxtAG_2"},    {"MenopData", "TxtAG_3"},
    {"NoDis", "TxtNoD"},     {"NoEu", "TxtNoE"},      {"No1tri", "txt1trim"},   {"No2tri", "txt2trim"},
    {"Noprem", "txtPrem"},   {"Posterm", "txtPos"},   {"NoAbdom", "txtDA"},     {"Novag", "txtDV"},
    {"Compli", "Txtcom"},
};

// What each box's cascade shows and hides.
const QStringList kGestasBlock = {"TxtNoG", "LblAG_9", "LblAG_10", "DTPickAG_0", "DTPickAG_1",
                                  "Line1",  "Line2",   "ChkP",     "ChkA"};
// Shown only while both ChkG and ChkA are ticked.
const QStringList kAbortosBlock = {"TxtNoA", "Line5", "Line6", "Label5", "Label6", "txt1trim", "txt2trim"};
// Shown only while both ChkG and ChkP are ticked.
const QStringList kPartosBlock = {"Label9", "Label10", "TxtNoP", "txtPrem", "txtPos", "Line3", "Line4",
                                  "Label3", "Label4",  "TxtNoE", "TxtNoD",  "Line7",  "Line8", "Label7",
                                  "Label8", "txtDV",   "txtDA",  "LblAG_5", "Txtcom"};

// Twips of a control, which lie on whole pixels: within half a pixel of the given ones.
void expectAt(QWidget* c, QRect twipsRect, const char* name)
{
    // Reads the control's geometry in twips through the twips helpers.
    const QRect actual(twips::left(c), twips::top(c), twips::width(c), twips::height(c));
    const QPoint d1 = actual.topLeft() - twipsRect.topLeft();
    const QPoint d2 = actual.bottomRight() - twipsRect.bottomRight();
    // Both the top-left and bottom-right corners must lie within 7 twips, so a size error shows up
    // as a bottom-right offset.
    const bool near = std::max({std::abs(d1.x()), std::abs(d1.y()), std::abs(d2.x()), std::abs(d2.y())}) <= 7;
    EXPECT_TRUE(near) << name << " at " << actual.x() << "," << actual.y() << " " << actual.width() << "x"
                      << actual.height();
}

class FrmVazarilogicosTest : public WindowTest {
protected:
    FrmVazarilogicos* open()
    {
        // Flushes deferred deletes so a window unloaded by an earlier save or Salir is gone, and
        // window<FrmVazarilogicos>() finds only the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openNode("Vazari");
        auto* window = WindowTest::window<FrmVazarilogicos>();
        // Throws instead of ASSERTing because gtest ASSERT macros cannot be used in a function
        // that returns a value.
        if (!window)
            throw std::runtime_error("FrmVazarilogicos did not open");
        return window;
    }

    // Every call opens a separate connection, apart from the window's own.
    std::shared_ptr<jet::Database> database() const { return openDatabase(); }

    // Sets columns of the patient's row as the host would.
    void store(const Row& values, int patient = 1) const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM Pacientes WHERE ID = " + QString::number(patient));
        // Edits the existing row and never adds one, so the patient must already have a row.
        rs->edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
    }

    // Every row of Pacientes, in table order.
    std::vector<Row> patients() const
    {
        const auto db = database();
        // Opens the whole table by name, so patients() sees every patient's row, not just patient
        // 1's.
        const auto rs = db->openRecordset("Pacientes");
        std::vector<Row> result;
        for (; !rs->eof(); rs->moveNext()) {
            Row row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }

    Row stored(int patient = 1) const
    {
        for (const Row& row : patients())
            if (row.value("ID").toInt() == patient)
                return row;
        // With no matching row the map is empty, and value() of any column is an invalid QVariant.
        return {};
    }

    static QString textOf(QWidget* w, const char* name)
    {
        // Txtcom is multi-line and a QPlainTextEdit; every other box is read as a QLineEdit.
        if (auto* multi = w->findChild<QPlainTextEdit*>(name))
            return multi->toPlainText();
        return control<QLineEdit>(w, name)->text();
    }
    static win::OptionButton* option(QWidget* w, const QString& name) { return control<win::OptionButton>(w, name); }
    static win::CheckBox* box(QWidget* w, const QString& name) { return control<win::CheckBox>(w, name); }
    static QDateEdit* picker(QWidget* w, int i) { return control<QDateEdit>(w, win::arrayName("DTPickAG", i)); }
    // Joins the names of the set flow options: "" means none is set, and two set options would
    // show both names.
    static QString chosenFlow(QWidget* w)
    {
        QString chosen;
        for (const char* name : {"OptA", "OptR", "OptE"})
            if (option(w, name)->value())
                chosen += name;
        return chosen;
    }
    static void click(QWidget* w, const QString& name)
    {
        auto* c = control<QAbstractButton>(w, name);
        // The ASSERT stops the test from clicking a control its cascade has hidden.
        ASSERT_TRUE(c->isVisible()) << name.toStdString();
        // Clicks near the left edge at mid height of the control.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    }
    // CmdGen_0 carries the caption "Guardar" and Command1 carries "Salir".
    static void saveRow(QWidget* w) { click(w, "CmdGen_0"); }
    static void unloadAndShowTree(QWidget* w) { click(w, "Command1"); }
    // Checks isHidden rather than isVisible, so the result is each control's own state whatever
    // its parents show; names are kept in list order so the result compares with the block lists.
    static QStringList shownOf(QWidget* w, const QStringList& names)
    {
        QStringList shown;
        for (const QString& name : names)
            if (!control<QWidget>(w, name)->isHidden())
                shown << name;
        return shown;
    }
};

TEST_F(FrmVazarilogicosTest, TreeOpensItWithItsControlsInPlace)
{
    FrmVazarilogicos* w = open();
    EXPECT_EQ(w->windowTitle(), "Antecedentes Vazarilógicos");
    // The row query is built for patient 1, the context's patient in these tests.
    EXPECT_EQ(w->rowSql(), "SELECT * from Pacientes where ID=1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->topTw(), 0);
    // Centred on the menu horizontally, within 15 twips.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    EXPECT_NEAR(w->widthTw(), 9855, 15);
    EXPECT_NEAR(w->heightTw(), 8040, 15);  // grown from 7560 to hold the big frame and "Menopausia"

    auto* frame = control<QGroupBox>(w, "CmdAG_0");
    EXPECT_EQ(frame->title(), "Antecedentes Vazarilógicos");
    EXPECT_TRUE(frame->font().bold());
    EXPECT_FALSE(control<QWidget>(w, "TxtMen")->font().bold());
    EXPECT_EQ(control<QGroupBox>(w, "Frame5")->title(), "Flujo");
    EXPECT_EQ(control<QGroupBox>(w, "Frame4")->title(), "Sexualmente activa");

    struct Place {
        const char* name;
        const char* parent;
        int left, top, width, height;
    };
    // Left, top, width and height in twips; a null parent means the window's client area.
    const Place places[] = {
        {"CmdAG_0", nullptr, 120, 360, 9615, 7095},      {"CmdGen_0", nullptr, 4800, 6720, 1575, 375},
        {"Command1", nullptr, 6480, 6720, 1575, 375},    {"TxtMen", "CmdAG_0", 1320, 480, 1455, 285},
        {"TxtAG_0", "CmdAG_0", 4440, 480, 615, 285},     {"Frame5", "CmdAG_0", 480, 960, 3735, 1575},
        {"Frame4", "CmdAG_0", 5040, 960, 3495, 1575},    {"TxtAG_1", "Frame4", 2160, 550, 1095, 285},
        {"TxtAG_2", "Frame4", 2280, 1080, 975, 285},     {"TxtNoG", "CmdAG_0", 1200, 3480, 495, 285},
        {"DTPickAG_0", "CmdAG_0", 240, 4200, 1455, 330}, {"DTPickAG_1", "CmdAG_0", 240, 4920, 1455, 330},
        {"TxtNoA", "CmdAG_0", 3240, 3120, 495, 285},     {"txt1trim", "CmdAG_0", 5280, 2880, 615, 285},
        {"txt2trim", "CmdAG_0", 5280, 3360, 615, 285},   {"TxtNoP", "CmdAG_0", 3240, 3960, 495, 285},
        {"TxtNoE", "CmdAG_0", 5280, 3800, 615, 285},     {"TxtNoD", "CmdAG_0", 5280, 4320, 615, 285},
        {"txtDV", "CmdAG_0", 7440, 4000, 615, 285},      {"txtDA", "CmdAG_0", 7440, 4500, 615, 285},
        {"txtPrem", "CmdAG_0", 3240, 4440, 495, 285},    {"txtPos", "CmdAG_0", 3240, 4800, 495, 285},
        {"Txtcom", "CmdAG_0", 6360, 5160, 2655, 885},    {"Frame1", "CmdAG_0", 360, 5760, 3615, 255},
        {"TxtAG_3", "CmdAG_0", 1920, 6480, 2295, 285},
    };
    for (const Place& p : places) {
        auto* c = control<QWidget>(w, p.name);
        expectAt(c, QRect(p.left, p.top, p.width, p.height), p.name);
        EXPECT_EQ(c->parentWidget(), p.parent ? control<QWidget>(w, p.parent) : w->client()) << p.name;
    }

    // Captions and where they begin.
    struct Caption {
        const char* name;
        const char* parent;
        const char* text;
        int left, top;
    };
    const Caption captions[] = {
        {"Label1", "CmdAG_0", "Menarquia", 360, 480},
        {"LblAG_0", "CmdAG_0", "Ciclo menstrual", 3120, 480},
        {"Label2", "CmdAG_0", "días", 5160, 480},
        {"OptA", "Frame5", "Abundante", 240, 720},
        {"OptR", "Frame5", "Regular", 1560, 720},
        {"OptE", "Frame5", "Escaso", 2640, 600},
        {"OptVacio", "Frame5", "", 240, 360},
        {"OptNo", "Frame4", "No", 480, 240},
        {"OptSi", "Frame4", "Si", 1920, 240},
        {"LblAG_1", "Frame4", "Primera relación sexual", 240, 600},
        {"LblAG_3", "Frame4", "No. de compañeros sexuales", 120, 1080},
        {"ChkG", "CmdAG_0", "Gestas", 240, 3480},
        {"LblAG_9", "CmdAG_0", "Primer embarazo", 240, 3960},
        {"LblAG_10", "CmdAG_0", "Último embarazo", 240, 4680},
        {"ChkA", "CmdAG_0", "Abortos", 2280, 3120},
        {"ChkP", "CmdAG_0", "Partos", 2280, 3960},
        {"Label5", "CmdAG_0", "1er. Trimestre", 4200, 2880},
        {"Label6", "CmdAG_0", "2do. Trimestre", 4200, 3360},
        {"Label3", "CmdAG_0", "Eutócicos", 4200, 3840},
        {"Label4", "CmdAG_0", "Distócicos", 4200, 4320},
        {"Label7", "CmdAG_0", "Vaginales", 6360, 4080},
        {"Label8", "CmdAG_0", "Adbominales", 6360, 4560},
        {"Label9", "CmdAG_0", "Prematuros", 2280, 4440},
        {"Label10", "CmdAG_0", "Postérmino", 2280, 4800},
        {"LblAG_5", "CmdAG_0", "Complicaciones", 6360, 4920},
        {"LblAG_11", "Frame1", "Cauterizaciones", 240, 0},
        {"Optcau_1", "Frame1", "Si", 2160, 0},
        {"Optcau_0", "Frame1", "No", 3000, 0},
        {"ChkM", "CmdAG_0", "Menopausia", 360, 6480},
        {"CmdGen_0", nullptr, "Guardar", 4800, 6720},
        {"Command1", nullptr, "Salir", 6480, 6720},
    };
    for (const Caption& c : captions) {
        auto* widget = control<QWidget>(w, c.name);
        const QString text = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                           : control<QAbstractButton>(w, c.name)->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        // The options at the top of a captioned frame may sit lower, below the frame's border.
        const bool belowBorder = c.name == QString("OptNo") || c.name == QString("OptSi");
        const int top = belowBorder ? std::max(c.top, twips::top(widget)) : c.top;
        expectAt(widget, QRect(c.left, top, twips::width(widget), twips::height(widget)), c.name);
        if (belowBorder) {
            // They must still sit above 600 twips, the top of LblAG_1, the frame's first label.
            EXPECT_LT(twips::top(widget), 600) << c.name;  // above the first label of the frame
        }
        EXPECT_EQ(widget->parentWidget(), c.parent ? control<QWidget>(w, c.parent) : w->client()) << c.name;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A button's caption has to fit inside its width.
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << c.name;
        }
    }
    // Of the pregnancy block only "Gestas" shows for this patient, whose boxes are all unticked.
    for (const Caption& c : captions) {
        const QString name = QString::fromUtf8(c.name);
        const QStringList cascades = kGestasBlock + kAbortosBlock + kPartosBlock;
        // OptVacio is hidden in every case; the cascade controls are hidden because this patient's
        // boxes are unticked.
        const bool hidden = name == "OptVacio" || cascades.contains(name);
        EXPECT_EQ(control<QWidget>(w, name)->isHidden(), hidden) << c.name;
    }

    struct Segment {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Segment lines[] = {
        {"Line1", 1800, 3600, 2160, 3240}, {"Line2", 1800, 3720, 2160, 4080}, {"Line3", 4080, 3960, 3840, 4200},
        {"Line4", 4080, 4440, 3840, 4200}, {"Line5", 4080, 3000, 3840, 3240}, {"Line6", 4080, 3480, 3840, 3240},
        {"Line7", 6240, 4200, 6000, 4440}, {"Line8", 6240, 4680, 6000, 4440},
    };
    for (const Segment& s : lines) {
        auto* line = control<QWidget>(w, s.name);
        // A line keeps its endpoints in the X1, Y1, X2 and Y2 properties, and its widget starts at
        // the smaller coordinate on each axis.
        EXPECT_EQ(QRect(QPoint(line->property("X1").toInt(), line->property("Y1").toInt()),
                        QPoint(line->property("X2").toInt(), line->property("Y2").toInt())),
                  QRect(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2)))
            << s.name;
        EXPECT_EQ(twips::left(line), std::min(s.x1, s.x2)) << s.name;
        EXPECT_EQ(twips::top(line), std::min(s.y1, s.y2)) << s.name;
        // The lines ignore the mouse, so they cannot take clicks from the controls beneath them.
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents)) << s.name;
    }
    EXPECT_EQ(control<QPlainTextEdit>(w, "Txtcom")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(picker(w, i)->calendarPopup()) << i;
    EXPECT_TRUE(boxes.shown().empty());
}

// A patient whose history columns all hold Null, as the host creates its rows.
TEST_F(FrmVazarilogicosTest, EmptyHistoryShowsTheInitialStateAndIsSavedWhole)
{
    FrmVazarilogicos* w = open();
    for (const auto& [column, name] : kTexts)
        EXPECT_EQ(textOf(w, name), "") << name;
    EXPECT_EQ(chosenFlow(w), "");
    EXPECT_TRUE(option(w, "OptNo")->value());
    EXPECT_FALSE(option(w, "OptSi")->value());
    EXPECT_TRUE(option(w, "Optcau_0")->value());
    EXPECT_FALSE(option(w, "Optcau_1")->value());
    // The context-held opcaut follows the cauterization option shown, 0 for "No".
    EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 0);
    for (const char* name : {"ChkG", "ChkA", "ChkP", "ChkM"})
        EXPECT_EQ(box(w, name)->value(), 0) << name;
    EXPECT_FALSE(box(w, "ChkG")->isHidden());
    EXPECT_EQ(shownOf(w, kGestasBlock + kAbortosBlock + kPartosBlock), QStringList());
    EXPECT_FALSE(box(w, "ChkM")->isHidden());
    EXPECT_FALSE(control<QWidget>(w, "TxtAG_3")->isHidden());

    saveRow(w);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    // A successful save unloads the window.
    EXPECT_EQ(window<FrmVazarilogicos>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    const Row row = stored();
    for (const auto& [column, name] : kTexts) {
        // Null text columns are written back as empty strings, so each column is valid and not
        // Null.
        EXPECT_TRUE(row.value(column).isValid()) << column;
        EXPECT_EQ(row.value(column).toString(), "") << column;
    }
    for (const char* column : {"Gestas", "Partos", "Abortos", "Menop"}) {
        EXPECT_EQ(row.value(column), QVariant(false)) << column;
    }
    EXPECT_EQ(row.value("SexAct"), QVariant(0));
    EXPECT_EQ(row.value("Caut"), QVariant(0));
    // Null partum dates come back as today on the fixed clock, as the pickers showed them.
    EXPECT_EQ(row.value("FechaPartoI").toDateTime().date(), support::testToday());
    EXPECT_EQ(row.value("FechaPartoU").toDateTime().date(), support::testToday());
    // With no flow option chosen, Flujo stays Null.
    EXPECT_FALSE(row.value("Flujo").isValid());  // no option chosen: not written
    // A column the window does not write keeps its value.
    EXPECT_EQ(row.value("Nombre"), "María Fernanda");
}

TEST_F(FrmVazarilogicosTest, StoredHistoryIsShownAndEveryColumnWrittenBack)
{
    Row history;
    for (const auto& [column, name] : kTexts)
        history.insert(column, QString::fromUtf8(column).left(3).toLower());
    history.insert("Compli", "Preeclampsia\r\nen el segundo");
    history.insert("Flujo", 2);
    history.insert("SexAct", 1);
    history.insert("Caut", 1);
    for (const char* column : {"Gestas", "Partos", "Abortos", "Menop"})
        history.insert(column, true);
    history.insert("FechaPartoI", QDateTime(QDate(2010, 5, 4), {}));
    history.insert("FechaPartoU", QDateTime(QDate(2016, 9, 30), {}));
    store(history);

    FrmVazarilogicos* w = open();
    for (const auto& [column, name] : kTexts) {
        if (QString(column) != "Compli") {
            EXPECT_EQ(textOf(w, name), history.value(column).toString()) << name;
        }
    }
    // CR LF in the stored text shows as LF in the box.
    EXPECT_EQ(textOf(w, "Txtcom"), "Preeclampsia\nen el segundo");
    // Flujo 2 shows OptR; FlowOption maps 1 to OptE, 2 to OptR and 3 to OptA.
    EXPECT_EQ(chosenFlow(w), "OptR");
    EXPECT_TRUE(option(w, "OptSi")->value());
    EXPECT_FALSE(option(w, "OptNo")->value());
    EXPECT_TRUE(option(w, "Optcau_1")->value());
    EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 1);
    for (const char* name : {"ChkG", "ChkA", "ChkP", "ChkM"})
        EXPECT_EQ(box(w, name)->value(), 1) << name;
    EXPECT_EQ(shownOf(w, kGestasBlock + kAbortosBlock + kPartosBlock), kGestasBlock + kAbortosBlock + kPartosBlock);
    EXPECT_EQ(picker(w, 0)->date(), QDate(2010, 5, 4));
    EXPECT_EQ(picker(w, 1)->date(), QDate(2016, 9, 30));

    // The user's changes, clicked and typed.
    click(w, "OptE");
    click(w, "OptNo");
    click(w, "ChkM");
    click(w, "ChkP");
    auto* menarquia = control<QLineEdit>(w, "TxtMen");
    menarquia->selectAll();
    QTest::keyClicks(menarquia, "12 anos");
    picker(w, 1)->setDate(QDate(2018, 2, 1));
    saveRow(w);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(window<FrmVazarilogicos>(), nullptr);

    // The untouched Compli is expected back with its CR LF.
    Row expected = history;
    expected["menarquia"] = "12 anos";
    expected["Flujo"] = 1;
    expected["SexAct"] = 0;
    expected["Menop"] = false;
    expected["Partos"] = false;
    expected["FechaPartoU"] = QDateTime(QDate(2018, 2, 1), {});
    const Row row = stored();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
}

// Two windows on the patient's row of Pacientes, each with its own connection: the second save is
// refused and the row keeps the first; a change the host makes meanwhile to a column the history
// does not write (the patient's name) refuses nothing and is kept.
TEST_F(FrmVazarilogicosTest, TwoWritersOnThePatientsRow)
{
    // A second context with the same database path and patient stands for another process; windows
    // loaded through it use their own connection.
    ModuleContext second;  // the other process's module
    second.rutabase = menu->context().rutabase;
    second.numpaciente = menu->context().numpaciente;
    store({{"menarquia", "11"}, {"Nombre", "Ana"}});
    const size_t patientRows = patients().size();
    auto* a = menu->context().windows().load<FrmVazarilogicos>();
    auto* b = second.windows().load<FrmVazarilogicos>();
    ASSERT_TRUE(a && b && a != b);
    a->show();
    b->show();
    // The host changes Nombre after both windows have loaded.
    store({{"Nombre", "Ana María"}});  // the host, meanwhile
    control<QLineEdit>(a, "TxtMen")->setText("12");
    control<QLineEdit>(b, "TxtMen")->setText("13");
    saveRow(a);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(window<FrmVazarilogicos>(), nullptr);
    saveRow(b);
    // b's save is refused because a wrote the row after b loaded it; the host's Nombre change did
    // not refuse a.
    EXPECT_EQ(boxes.texts(), QStringList{"¡No se pudo guardar el registro!\notro usuario modificó el registro"});
    EXPECT_EQ(second.windows().find<FrmVazarilogicos>(), b);
    // The refused window stays open with its input.
    EXPECT_EQ(textOf(b, "TxtMen"), "13");
    EXPECT_EQ(stored().value("menarquia"), "12");
    EXPECT_EQ(stored().value("Nombre"), "Ana María");
    EXPECT_EQ(patients().size(), patientRows);  // no row added
    unloadAndShowTree(b);
}

TEST_F(FrmVazarilogicosTest, FlowOption)
{
    struct Case {
        QVariant stored;
        const char* click;
        const char* shown;
        QVariant saved;
    };
    // Stored Flujo, option clicked, option shown, and value saved. 0 and 5 show no option and are
    // written back unchanged; a stored Null with no click stays Null.
    const Case cases[] = {
        {QVariant(), nullptr, "", QVariant()},
        {1, nullptr, "OptE", 1},
        {2, nullptr, "OptR", 2},
        {3, nullptr, "OptA", 3},
        {5, nullptr, "", 5},
        {0, nullptr, "", 0},
        {5, "OptA", "OptA", 3},
        {2, "OptE", "OptE", 1},
        {QVariant(), "OptR", "OptR", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + " " + (c.click ? c.click : "-"));
        store({{"Flujo", c.stored}});
        FrmVazarilogicos* w = open();
        if (c.click)
            click(w, c.click);
        EXPECT_EQ(chosenFlow(w), c.shown);
        // OptVacio stays hidden in every case.
        EXPECT_TRUE(option(w, "OptVacio")->isHidden());
        saveRow(w);
        EXPECT_EQ(stored().value("Flujo"), c.saved);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmVazarilogicosTest, CascadesAfterTheLoad)
{
    // The three low bits cover every combination: bit 0 is Gestas, bit 1 Abortos and bit 2 Partos,
    // so bits 5 means Gestas and Partos.
    for (int bits = 0; bits < 8; ++bits) {
        const bool g = bits & 1, a = bits & 2, p = bits & 4;
        SCOPED_TRACE(QString("Gestas %1 Abortos %2 Partos %3").arg(g).arg(a).arg(p).toStdString());
        store({{"Gestas", g}, {"Abortos", a}, {"Partos", p}});
        FrmVazarilogicos* w = open();
        EXPECT_FALSE(box(w, "ChkG")->isHidden());
        EXPECT_EQ(shownOf(w, kGestasBlock), g ? kGestasBlock : QStringList());
        // The abortion block shows only when both Gestas and Abortos are set.
        EXPECT_EQ(shownOf(w, kAbortosBlock), g && a ? kAbortosBlock : QStringList());
        EXPECT_EQ(shownOf(w, kPartosBlock), g && p ? kPartosBlock : QStringList());
        EXPECT_EQ(box(w, "ChkA")->value(), a ? 1 : 0);
        EXPECT_EQ(box(w, "ChkP")->value(), p ? 1 : 0);
        unloadAndShowTree(w);
    }
}

TEST_F(FrmVazarilogicosTest, HiddenBlocksKeepTheirValuesAndAreSaved)
{
    // Abortos is set but Gestas is not, so all three blocks start hidden.
    store({{"Gestas", false},
           {"Abortos", true},
           {"Partos", false},
           {"No1tri", "2"},
           {"Novag", "1"},
           {"Compli", "ninguna"}});
    FrmVazarilogicos* w = open();
    EXPECT_EQ(shownOf(w, kGestasBlock + kAbortosBlock + kPartosBlock), QStringList());

    click(w, "ChkG");  // its block, with the abortion and birth blocks as their own boxes say
    EXPECT_EQ(shownOf(w, kGestasBlock + kAbortosBlock + kPartosBlock), kGestasBlock + kAbortosBlock);
    click(w, "ChkP");
    EXPECT_EQ(shownOf(w, kPartosBlock), kPartosBlock);
    auto* txtDV = control<QLineEdit>(w, "txtDV");
    txtDV->selectAll();
    QTest::keyClicks(txtDV, "3");
    // Unticking ChkA hides its block and ticking it again shows the block once more.
    click(w, "ChkA");
    EXPECT_EQ(shownOf(w, kAbortosBlock), QStringList());
    click(w, "ChkA");
    EXPECT_EQ(shownOf(w, kAbortosBlock), kAbortosBlock);

    click(w, "ChkG");  // all 35 hidden, whatever the other boxes say
    EXPECT_EQ(shownOf(w, kGestasBlock + kAbortosBlock + kPartosBlock), QStringList());
    // Hiding the blocks through ChkG leaves ChkA and ChkP ticked.
    EXPECT_EQ(box(w, "ChkA")->value(), 1);
    EXPECT_EQ(box(w, "ChkP")->value(), 1);
    saveRow(w);
    const Row row = stored();
    EXPECT_EQ(row.value("Gestas"), QVariant(false));
    EXPECT_EQ(row.value("Abortos"), QVariant(true));
    EXPECT_EQ(row.value("Partos"), QVariant(true));
    EXPECT_EQ(row.value("No1tri"), "2");
    // The value typed into txtDV is saved even though its block is hidden.
    EXPECT_EQ(row.value("Novag"), "3");
    EXPECT_EQ(row.value("Compli"), "ninguna");
}

TEST_F(FrmVazarilogicosTest, CauterizationFollowsTheOptionShown)
{
    store({{"Caut", 1}});
    FrmVazarilogicos* w = open();
    EXPECT_TRUE(option(w, "Optcau_1")->value());
    EXPECT_FALSE(option(w, "Optcau_0")->value());
    EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 1);
    click(w, "Optcau_0");
    // Clicking the "No" option sets opcaut to 0 at once.
    EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 0);
    EXPECT_FALSE(option(w, "Optcau_1")->value());
    saveRow(w);
    EXPECT_EQ(stored().value("Caut"), QVariant(0));

    // The variable outlives the window...
    w = open();
    click(w, "Optcau_1");
    // Salir saves nothing: opcaut keeps 1 while the stored Caut stays 0.
    unloadAndShowTree(w);
    EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 1);
    EXPECT_EQ(stored().value("Caut"), QVariant(0));

    // ...but the next load sets it from what it shows, so "No" shown is saved as 0.
    for (const QVariant& caut : {QVariant(0), QVariant(), QVariant(7)}) {
        SCOPED_TRACE(caut.toString().toStdString());
        // opcaut is preset to 1 to show that the load resets it from the option shown.
        menu->context().memory<FrmVazarilogicos>().opcaut = 1;
        store({{"Caut", caut}});
        w = open();
        EXPECT_TRUE(option(w, "Optcau_0")->value());
        EXPECT_EQ(menu->context().memory<FrmVazarilogicos>().opcaut, 0);
        saveRow(w);
        EXPECT_EQ(stored().value("Caut"), QVariant(0));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmVazarilogicosTest, PatientWithoutARowIsNeverAdded)
{
    const std::vector<Row> before = patients();
    // No Pacientes row exists for 4.
    menu->context().numpaciente = 4;  // the host keeps no row for 4
    FrmVazarilogicos* w = open();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(textOf(w, "TxtMen"), "");
    EXPECT_EQ(chosenFlow(w), "");
    EXPECT_TRUE(option(w, "OptNo")->value());
    EXPECT_TRUE(option(w, "Optcau_0")->value());
    EXPECT_EQ(shownOf(w, kGestasBlock), QStringList());
    QTest::keyClicks(control<QLineEdit>(w, "TxtMen"), "13");
    click(w, "OptSi");

    saveRow(w);
    // The refused save shows a single OK-only box and adds no row.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "¡No se pudo guardar el registro!\nLa paciente no tiene registro en la tabla Pacientes.");
    EXPECT_EQ(boxes.shown()[0].style, win::vbOKOnly);
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(patients(), before);
    // The window stays open and the tree stays disabled, with the input kept.
    EXPECT_EQ(window<FrmVazarilogicos>(), w);
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(textOf(w, "TxtMen"), "13");
    EXPECT_TRUE(option(w, "OptSi")->value());

    unloadAndShowTree(w);
    EXPECT_EQ(window<FrmVazarilogicos>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_EQ(patients(), before);
}

TEST_F(FrmVazarilogicosTest, SalirWritesNothing)
{
    store({{"menarquia", "11"}, {"Flujo", 3}, {"Gestas", true}});
    const std::vector<Row> before = patients();
    FrmVazarilogicos* w = open();
    control<QLineEdit>(w, "TxtMen")->setText("15");
    click(w, "OptR");
    click(w, "ChkG");
    click(w, "Optcau_1");
    unloadAndShowTree(w);
    EXPECT_EQ(window<FrmVazarilogicos>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_EQ(patients(), before);

    w = open();
    EXPECT_EQ(textOf(w, "TxtMen"), "11");
    EXPECT_EQ(chosenFlow(w), "OptA");
    EXPECT_EQ(box(w, "ChkG")->value(), 1);
    EXPECT_TRUE(option(w, "Optcau_0")->value());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmVazarilogicosTest, RefusedSaveKeepsTheStoredRowAndTheInput)
{
    store({{"menarquia", "11"}, {"Caut", 1}});
    const std::vector<Row> before = patients();
    FrmVazarilogicos* w = open();
    const QString tooLong(300, u'x');  // longer than the host's column
    // The text exceeds the host's column, so the update is refused.
    control<QLineEdit>(w, "TxtMen")->setText(tooLong);
    click(w, "Optcau_0");
    saveRow(w);

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo guardar el registro!\n"));
    EXPECT_FALSE(boxes.shown()[0].text.contains(DemoHost::password()));
    EXPECT_EQ(boxes.shown()[0].title, "");
    // The refused save leaves the whole table unchanged.
    EXPECT_EQ(patients(), before);
    EXPECT_EQ(window<FrmVazarilogicos>(), w);
    EXPECT_EQ(textOf(w, "TxtMen"), tooLong);

    control<QLineEdit>(w, "TxtMen")->setText("12");
    saveRow(w);
    // The box count stays 1, so the second save raised no box.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(stored().value("menarquia"), "12");
    // The Optcau_0 click before the refused save still counts, and Caut is saved as 0.
    EXPECT_EQ(stored().value("Caut"), QVariant(0));
}

TEST_F(FrmVazarilogicosTest, LengthLimitsApplyToTypingOnly)
{
    const QString longMenop(60, u'm');
    const QString longCompli(80, u'c');
    // The stored texts are longer than the typing limits tested below.
    store({{"Nogestas", "1234"}, {"MenopData", longMenop}, {"Compli", longCompli}, {"Gestas", true}, {"Partos", true}});
    FrmVazarilogicos* w = open();
    EXPECT_EQ(textOf(w, "TxtNoG"), "1234");
    EXPECT_EQ(textOf(w, "TxtAG_3"), longMenop);
    EXPECT_EQ(textOf(w, "Txtcom"), longCompli);

    struct Limit {
        const char* name;
        int length;
    };
    // Each box receives 80 typed characters; the boxes listed at 80 keep all of them.
    const Limit limits[] = {
        {"TxtNoA", 3},   {"txt1trim", 3}, {"txt2trim", 3}, {"TxtNoP", 3},   {"TxtNoE", 3},
        {"TxtNoD", 3},   {"txtDV", 3},    {"txtDA", 3},    {"txtPrem", 3},  {"txtPos", 3},
        {"TxtAG_3", 50}, {"TxtMen", 80},  {"TxtAG_0", 80}, {"TxtAG_1", 80}, {"TxtAG_2", 80},  // no limit of their own
    };
    for (const Limit& l : limits) {
        auto* edit = control<QLineEdit>(w, l.name);
        edit->clear();
        QTest::keyClicks(edit, QString(80, u'7'));
        EXPECT_EQ(edit->text().size(), l.length) << l.name;
    }
    auto* txtcom = control<QPlainTextEdit>(w, "Txtcom");
    txtcom->clear();
    QTest::keyClicks(txtcom, QString(60, u'z'));
    // Typing into Txtcom stops at 50 characters.
    EXPECT_EQ(txtcom->toPlainText(), QString(50, u'z'));
    txtcom->clear();
    QTest::keyClicks(txtcom, QString(45, u'y'));
    QTest::keyClick(txtcom, Qt::Key_Backspace);
    QTest::keyClicks(txtcom, "abcdefgh");
    // 45 characters, less one by Backspace, leaves 44, so only 6 of the 8 typed letters fit: 44 +
    // 6 = 50.
    EXPECT_EQ(txtcom->toPlainText(), QString(44, u'y') + "abcdef");

    // Untouched longer texts are saved whole.
    control<QLineEdit>(w, "TxtAG_3")->setText(longMenop);
    txtcom->setPlainText(longCompli);
    control<QLineEdit>(w, "TxtNoG")->setText("1234");
    saveRow(w);
    const Row row = stored();
    EXPECT_EQ(row.value("Nogestas"), "1234");
    EXPECT_EQ(row.value("MenopData"), longMenop);
    EXPECT_EQ(row.value("Compli"), longCompli);
}

TEST_F(FrmVazarilogicosTest, DatabaseThatCannotBeOpenedWritesNothing)
{
    store({{"menarquia", "11"}});
    const std::vector<Row> before = patients();
    // With a database path that does not exist, the load shows a box and the window still opens
    // with empty defaults.
    menu->context().rutabase = host.path("no-existe.mdb");
    FrmVazarilogicos* w = open();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo leer el registro del paciente!\n"));
    EXPECT_EQ(textOf(w, "TxtMen"), "");
    EXPECT_TRUE(option(w, "Optcau_0")->value());

    // Restoring the path before Guardar does not let the save through; it is refused with a second
    // box.
    menu->context().rutabase = host.layout().database();
    saveRow(w);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("¡No se pudo guardar el registro!\n"));
    EXPECT_EQ(window<FrmVazarilogicos>(), w);
    EXPECT_EQ(patients(), before);
    unloadAndShowTree(w);
    EXPECT_TRUE(menu->tree()->isEnabled());
}

}  // namespace
