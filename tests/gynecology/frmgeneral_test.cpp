/*
 * Tests the general history window, which shows one AntGeneral row per patient in date pickers,
 * two editable combos and a text box, and writes it back with Guardar. The fixture reads and
 * writes rows through a fresh connection of its own, so each check sees what was really stored.
 * The pick helper makes a real list selection, which raises the combo's Click; the type helper
 * only types, which raises none, and the diaphragm row depends on that difference. The tests cover
 * layout in twips, an add followed by an edit, the duration check, Salir, Null columns, CR LF line
 * breaks, competing writers from a second window or a separate process, and a database that cannot
 * be opened.
 */
#include "gynecology/frmgeneral.h"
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

#include <QAbstractItemView>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// A user's pick from the drop-down list, which raises the combo box's Click.
void pick(win::ComboBox* combo, const QString& item)
{
    // Exact match only, so picking "1" cannot land on "10".
    const int index = combo->findText(item, Qt::MatchExactly);
    ASSERT_GE(index, 0) << item.toStdString();
    // Opens the popup, scrolls to the item and clicks its centre, so the selection arrives as a
    // user's mouse pick would.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex row = combo->model()->index(index, 0);
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    ASSERT_EQ(combo->text(), item);
}

// Typing replaces the box's text and raises no Click.
void type(win::ComboBox* combo, const QString& text)
{
    // Selecting everything first makes the typed keys replace the old text rather than append to
    // it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

using Row = QVariantMap;

class FrmGeneralTest : public WindowTest {
protected:
    FrmGeneral* open()
    {
        // Runs pending deferred deletes so that a window unloaded earlier is destroyed before the
        // lookup below, and cannot be returned in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openNode("Generales");
        auto* window = WindowTest::window<FrmGeneral>();
        // Throwing stops the test at once instead of handing a null window to the helpers.
        if (!window)
            throw std::runtime_error("FrmGeneral did not open");
        return window;
    }

    // Each call opens a new connection, separate from the window's own.
    std::shared_ptr<jet::Database> database() const { return openDatabase(); }

    // Adds a row for the given patient, default 1, setting only the named columns; all others stay
    // Null.
    void addRow(const Row& values, int patient = 1) const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM AntGeneral WHERE ID = " + QString::number(patient));
        rs->addNew();
        rs->setValue("ID", patient);
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
    }

    std::vector<Row> rows() const
    {
        const auto db = database();
        const auto rs = db->openRecordset("SELECT * FROM AntGeneral WHERE ID = 1");
        std::vector<Row> result;
        // Returns early on an empty recordset, so moveFirst is only called when there is a row.
        if (rs->recordCount() == 0)
            return result;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Row row;
            // Every column is copied by name, so two snapshots can be compared whole with ==.
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }

    static QDate dateOf(const Row& row, const char* column) { return row.value(column).toDateTime().date(); }

    // CmdGen_0 is the "Guardar" button and Command1 is "Salir", as
    // TreeOpensItWithItsControlsInPlace checks.
    static void saveRow(FrmGeneral* w) { QTest::mouseClick(control<QPushButton>(w, "CmdGen_0"), Qt::LeftButton); }
    static void unloadAndShowTree(FrmGeneral* w)
    {
        QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static win::ComboBox* duracion(FrmGeneral* w) { return control<win::ComboBox>(w, "CmbGen_0"); }
    static win::ComboBox* metodo(FrmGeneral* w) { return control<win::ComboBox>(w, "CmbGen_1"); }
    static QDateEdit* picker(FrmGeneral* w, int i) { return control<QDateEdit>(w, win::arrayName("DTPickerGen", i)); }
    static QPlainTextEdit* resultado(FrmGeneral* w) { return control<QPlainTextEdit>(w, "Text1"); }
    static bool diaphragmShown(FrmGeneral* w)
    {
        // Label 7 and picker 4 must be hidden or shown together; the label's state is returned.
        const bool label = !control<QLabel>(w, "LblGen_7")->isHidden();
        EXPECT_EQ(label, !picker(w, 4)->isHidden()) << "label and picker go together";
        return label;
    }
};

TEST_F(FrmGeneralTest, TreeOpensItWithItsControlsInPlace)
{
    FrmGeneral* w = open();
    EXPECT_EQ(w->windowTitle(), "Antecedentes Generales");
    EXPECT_EQ(w->rowSql(), "SELECT * from AntGeneral WHERE ID = 1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    // 4995 x 6930 less the caption and borders leaves too little for the frame: the inside grows
    // to hold it, with the frame's left margin around it.
    EXPECT_NEAR(w->widthTw(), 5145, 15);
    EXPECT_NEAR(w->heightTw(), 7440, 15);

    auto* frame = control<QGroupBox>(w, "FraGen");
    EXPECT_EQ(frame->title(), "Generales ");
    EXPECT_TRUE(frame->font().bold());
    EXPECT_FALSE(duracion(w)->font().bold());
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    // Each control's expected left, top, width and height in twips, relative to its parent widget.
    const Place places[] = {
        {"FraGen", 120, 120, 4815, 6735},         {"DTPickerGen_0", 3120, 360, 1335, 330},
        {"CmbGen_0", 3120, 840, 1335, 315},       {"DTPickerGen_1", 3120, 1320, 1335, 330},
        {"DTPickerGen_2", 3120, 1800, 1335, 330}, {"DTPickerGen_3", 3120, 2280, 1335, 330},
        {"Text1", 240, 3000, 4335, 1455},         {"CmbGen_1", 2520, 4560, 2055, 315},
        {"DTPickerGen_4", 3120, 5040, 1455, 330}, {"CmdGen_0", 480, 5880, 1575, 375},
        {"Command1", 2880, 5880, 1575, 375},
    };
    for (const Place& p : places) {
        auto* c = control<QWidget>(w, p.name);
        EXPECT_EQ(QRect(twips::left(c), twips::top(c), twips::width(c), twips::height(c)),
                  QRect(p.left, p.top, p.width, p.height))
            << p.name;
        // Only FraGen sits on the window's client area; every other listed control sits inside
        // that frame.
        EXPECT_EQ(c->parentWidget(), p.name == QString("FraGen") ? w->client() : frame) << p.name;
    }
    const char* labels[8] = {"Fecha de la última menstruación",
                             "Duración de la última menstruación",
                             "Último examen de mama",
                             "Última mamografía",
                             "Último papanicolaou",
                             "Resultado",
                             "Método anticonceptivo",
                             "Última revisión de diafragma"};
    const QPoint labelAt[8] = {{360, 360},   {240, 840},  {960, 1320}, {1320, 1800},
                               {1200, 2280}, {360, 2760}, {240, 4560}, {360, 5160}};
    for (int i = 0; i < 8; ++i) {
        auto* label = control<QLabel>(w, win::arrayName("LblGen", i));
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[i]));
        EXPECT_EQ(QPoint(twips::left(label), twips::top(label)), labelAt[i]) << i;
        // At open only label 7, the diaphragm label, is hidden.
        EXPECT_EQ(label->isHidden(), i == 7) << i;
    }
    EXPECT_EQ(control<QPushButton>(w, "CmdGen_0")->text(), "Guardar");
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), "Salir");
    EXPECT_EQ(resultado(w)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QStringList days;
    for (int i = 0; i < duracion(w)->count(); ++i)
        days << duracion(w)->itemText(i);
    EXPECT_EQ(days, QString("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15").split(' '));
    QStringList methods;
    for (int i = 0; i < metodo(w)->count(); ++i)
        methods << metodo(w)->itemText(i);
    EXPECT_EQ(methods,
              QStringList({"Coito interrumpido", "Píldora", "Inyectactable", "Preservativo", "Óvulo vaginal",
                           "Crema vaginal", "Ligadura de trompas", "Dispositivo Intrauterino", "Diafragma"}));
    EXPECT_TRUE(duracion(w)->isEditable());
    EXPECT_TRUE(metodo(w)->isEditable());
    EXPECT_EQ(duracion(w)->text(), "");
    EXPECT_EQ(metodo(w)->text(), "");
    for (int i = 0; i < 5; ++i) {
        // Every picker starts at the fixed clock's today.
        EXPECT_EQ(picker(w, i)->date(), support::testToday()) << i;
        EXPECT_TRUE(picker(w, i)->calendarPopup()) << i;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmGeneralTest, FirstSaveAddsTheRowAndTheSecondEditsIt)
{
    FrmGeneral* w = open();
    pick(duracion(w), "5");
    picker(w, 0)->setDate(QDate(2024, 3, 1));
    QTest::keyClicks(resultado(w), "Normal");
    saveRow(w);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    // A successful save closes the window and re-enables the menu tree.
    EXPECT_EQ(window<FrmGeneral>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());

    std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("ID").toInt(), 1);
    EXPECT_EQ(stored[0].value("DuracionUmen"), "5");
    EXPECT_EQ(stored[0].value("MetAnti"), "");  // an empty method box saves the empty text
    EXPECT_EQ(dateOf(stored[0], "UltMens"), QDate(2024, 3, 1));
    // Pickers that were never touched store the date they showed, which is today.
    for (const char* untouched : {"UltExMama", "UltMamo", "UltPapani", "UltReDiafra"})
        EXPECT_EQ(dateOf(stored[0], untouched), support::testToday()) << untouched;
    EXPECT_EQ(stored[0].value("Result"), "Normal");

    // Reopening loads the saved row back into the controls.
    w = open();
    EXPECT_EQ(duracion(w)->text(), "5");
    EXPECT_EQ(picker(w, 0)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(resultado(w)->toPlainText(), "Normal");
    type(duracion(w), "7");
    pick(metodo(w), "Píldora");
    picker(w, 3)->setDate(QDate(2023, 11, 20));
    saveRow(w);

    stored = rows();
    // Still one row, so the second save edited the row instead of adding another.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("DuracionUmen"), "7");
    EXPECT_EQ(stored[0].value("MetAnti"), "Píldora");
    EXPECT_EQ(dateOf(stored[0], "UltMens"), QDate(2024, 3, 1));
    EXPECT_EQ(dateOf(stored[0], "UltPapani"), QDate(2023, 11, 20));
    EXPECT_EQ(stored[0].value("Result"), "Normal");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmGeneralTest, FailingSaveCheckWritesNothingAndALaterSaveWorks)
{
    FrmGeneral* w = open();
    pick(metodo(w), "Preservativo");
    picker(w, 1)->setDate(QDate(2022, 6, 15));
    QTest::keyClicks(resultado(w), "Sin hallazgos");
    // Cleared first, so the "1" checked below can only have been set by the failed check.
    menu->context().respuesta.clear();
    saveRow(w);

    ASSERT_EQ(boxes.shown().size(), 1u);
    // Saving with an empty duration is refused with this message.
    EXPECT_EQ(boxes.shown()[0].text, "¡Seleccione duración del periodo!");
    EXPECT_EQ(boxes.shown()[0].style, win::vbOKOnly);
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(menu->context().respuesta, "1");
    // The window stays open with its input, and nothing was written.
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(window<FrmGeneral>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(resultado(w)->toPlainText(), "Sin hallazgos");

    type(duracion(w), "21");  // typed text outside the list passes
    saveRow(w);
    // Still the single box from the refusal; the second save passes silently.
    EXPECT_EQ(boxes.shown().size(), 1u);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("DuracionUmen"), "21");
    EXPECT_EQ(stored[0].value("MetAnti"), "Preservativo");
    EXPECT_EQ(dateOf(stored[0], "UltExMama"), QDate(2022, 6, 15));
    EXPECT_EQ(stored[0].value("Result"), "Sin hallazgos");
}

TEST_F(FrmGeneralTest, SalirWritesNothing)
{
    addRow({{"DuracionUmen", "4"},
            {"MetAnti", "Píldora"},
            {"UltMens", QDateTime(QDate(2024, 1, 10), {})},
            {"Result", "Sano"}});
    const std::vector<Row> before = rows();
    FrmGeneral* w = open();
    EXPECT_EQ(duracion(w)->text(), "4");
    EXPECT_EQ(metodo(w)->text(), "Píldora");
    EXPECT_EQ(picker(w, 0)->date(), QDate(2024, 1, 10));
    pick(duracion(w), "9");
    pick(metodo(w), "Diafragma");
    picker(w, 0)->setDate(QDate(2020, 2, 2));
    resultado(w)->setPlainText("Otro");
    // Salir unloads the window without writing, even after every control has changed.
    unloadAndShowTree(w);

    EXPECT_EQ(window<FrmGeneral>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    // Every column matches the snapshot taken before the window opened.
    EXPECT_EQ(rows(), before);
    w = open();
    EXPECT_EQ(duracion(w)->text(), "4");
    EXPECT_EQ(resultado(w)->toPlainText(), "Sano");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FrmGeneralTest, HiddenDiaphragmDateIsStillWritten)
{
    addRow({{"DuracionUmen", "3"}, {"UltReDiafra", QDateTime(QDate(2019, 4, 4), {})}});
    FrmGeneral* w = open();
    // The stored method is empty, so the diaphragm row is hidden even though a diaphragm date is
    // stored.
    EXPECT_FALSE(diaphragmShown(w));
    EXPECT_EQ(picker(w, 4)->date(), QDate(2019, 4, 4));
    picker(w, 4)->setDate(QDate(2023, 5, 6));
    pick(metodo(w), "Píldora");
    saveRow(w);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // The hidden picker's new date is still saved.
    EXPECT_EQ(dateOf(stored[0], "UltReDiafra"), QDate(2023, 5, 6));
}

TEST_F(FrmGeneralTest, NullColumnsLeaveTheirControlsAndTheSaveFillsThem)
{
    // Only DuracionUmen is set; every other column is Null.
    addRow({{"DuracionUmen", "2"}});
    FrmGeneral* w = open();
    EXPECT_EQ(duracion(w)->text(), "2");
    // Null columns leave their controls at the defaults: empty text and today's date.
    EXPECT_EQ(metodo(w)->text(), "");
    EXPECT_EQ(resultado(w)->toPlainText(), "");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(picker(w, i)->date(), support::testToday()) << i;
    saveRow(w);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    for (const char* column :
         {"DuracionUmen", "MetAnti", "UltMens", "UltExMama", "UltMamo", "UltPapani", "UltReDiafra", "Result"})
        EXPECT_TRUE(stored[0].value(column).isValid()) << column;
}

// How the diaphragm row reacts to the user's picks and typing.
TEST_F(FrmGeneralTest, DiaphragmRow)
{
    struct Step {
        int combo;
        bool typed;
        const char* text;
    };
    struct Case {
        const char* name;
        const char* stored;
        std::vector<Step> steps;
        // Expected diaphragm visibility after the steps. For example, a stored "Diafragma" stays
        // hidden after load, but picking duration "12" then shows it, because the method text is
        // "Diafragma".
        bool shown;
    };
    const Case cases[] = {
        {"picking Diafragma shows it", nullptr, {{1, false, "Diafragma"}}, true},
        {"another method afterwards leaves it shown", nullptr, {{1, false, "Diafragma"}, {1, false, "Píldora"}}, true},
        {"another duration afterwards leaves it shown",
         nullptr,
         {{1, false, "Diafragma"}, {1, false, "Preservativo"}, {0, false, "3"}},
         true},
        {"another method alone", nullptr, {{1, false, "Dispositivo Intrauterino"}}, false},
        {"a stored Diafragma stays hidden after the load", "Diafragma", {}, false},
        {"a stored Diafragma and a picked duration", "Diafragma", {{0, false, "12"}}, true},
        {"a stored Diafragma and another method", "Diafragma", {{1, false, "Píldora"}}, false},
        {"a stored Diafragma picked again", "Diafragma", {{1, false, "Diafragma"}}, true},
        {"typing Diafragma shows nothing", nullptr, {{1, true, "Diafragma"}}, false},
        {"typing Diafragma then picking a duration", nullptr, {{1, true, "Diafragma"}, {0, false, "2"}}, true},
        {"the text is compared case-sensitively", nullptr, {{1, true, "diafragma"}, {0, false, "2"}}, false},
    };
    int patient = 100;  // each case with a patient of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The patient number is set in the context before the window opens, so it reads that
        // patient's row.
        menu->context().numpaciente = static_cast<std::int16_t>(++patient);
        if (c.stored)
            addRow({{"DuracionUmen", "5"}, {"MetAnti", QString::fromUtf8(c.stored)}}, patient);
        FrmGeneral* w = open();
        if (c.stored) {
            ASSERT_EQ(metodo(w)->text(), QString::fromUtf8(c.stored));
        }
        for (const Step& s : c.steps) {
            win::ComboBox* combo = s.combo == 0 ? duracion(w) : metodo(w);
            // Typed steps raise no Click and picked steps do, which is the difference the cases
            // test.
            s.typed ? type(combo, QString::fromUtf8(s.text)) : pick(combo, QString::fromUtf8(s.text));
        }
        EXPECT_EQ(diaphragmShown(w), c.shown);
        // Closes through Salir so the next case opens a fresh window.
        unloadAndShowTree(w);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Typed with real keys, then Enter and Tab out of the box: the method is stored as typed, typing
// raises no Click, and so the diaphragm row never shows from typing.
TEST_F(FrmGeneralTest, TypedMethodIsStoredAsTypedAndShowsNoDiaphragmRow)
{
    const char* typed[] = {"Dia", "Diafragma", "diafragma", "Pil", "Parche"};
    int patient = 200;
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        menu->context().numpaciente = static_cast<std::int16_t>(++patient);
        FrmGeneral* w = open();
        // Waits until the menu is the active window before focusing the combos.
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        QSignalSpy clicks(metodo(w), &win::ComboBox::Click);
        // Each combo gets its keys, then Enter, then Tab. The duration gets "7" so that the save
        // passes the duration check.
        for (auto [combo, keys] : {std::pair{duracion(w), "7"}, std::pair{metodo(w), text}}) {
            combo->setFocus();
            QTest::keyClicks(combo, keys);
            QTest::keyClick(combo, Qt::Key_Return);
            QTest::keyClick(combo, Qt::Key_Tab);
            EXPECT_FALSE(combo->hasFocus());
        }
        EXPECT_EQ(metodo(w)->text(), QString(text));
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_FALSE(diaphragmShown(w));
        saveRow(w);
        ASSERT_EQ(window<FrmGeneral>(), nullptr);
        const auto db = database();
        // A new connection reads back this patient's single row.
        const auto rs = db->openRecordset("SELECT * FROM AntGeneral WHERE ID = " + QString::number(patient));
        ASSERT_EQ(rs->recordCount(), 1);
        EXPECT_EQ(rs->value("MetAnti").toString(), QString(text));
        EXPECT_EQ(rs->value("DuracionUmen").toString(), "7");
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The result as the host writes it, with CR LF: an unchanged save writes it back byte for byte, a
// changed one with CR LF line breaks.
TEST_F(FrmGeneralTest, ResultKeepsItsLineBreaks)
{
    addRow({{"DuracionUmen", "5"}, {"Result", "Normal\r\nSin hallazgos\r\n"}});
    FrmGeneral* w = open();
    // The text box shows the stored CR LF breaks as plain LF.
    EXPECT_EQ(resultado(w)->toPlainText(), "Normal\nSin hallazgos\n");
    saveRow(w);
    ASSERT_EQ(rows().size(), 1u);
    // An unchanged save writes the stored text back with its CR LF breaks.
    EXPECT_EQ(rows()[0].value("Result").toString(), "Normal\r\nSin hallazgos\r\n");

    w = open();
    resultado(w)->setFocus();
    resultado(w)->moveCursor(QTextCursor::End);
    QTest::keyClicks(resultado(w), "Control");
    QTest::keyClick(resultado(w), Qt::Key_Return);
    QTest::keyClicks(resultado(w), "anual");
    saveRow(w);
    // After editing, every line break is written as CR LF. The typed text ends without a break, so
    // the stored text ends without one.
    EXPECT_EQ(rows()[0].value("Result").toString(), "Normal\r\nSin hallazgos\r\nControl\r\nanual");
    EXPECT_TRUE(boxes.shown().empty());
}

// The patient's rows of AntGeneral: DuracionUmen and Result of each.
std::vector<std::pair<QString, QString>> generalRows(const std::shared_ptr<jet::Database>& db, int patient)
{
    std::vector<std::pair<QString, QString>> rows;
    const auto rs = db->openRecordset("SELECT * FROM AntGeneral WHERE ID = " + QString::number(patient));
    for (; !rs->eof(); rs->moveNext())
        rows.emplace_back(rs->value("DuracionUmen").toString(), rs->value("Result").toString());
    return rows;
}

// The refusal shown when the stored row changed after the window read it.
const QString kRefused = QStringLiteral("¡No se pudo guardar el registro!\notro usuario modificó el registro");

// Two windows on one patient, each with its own connection, as two module processes show it: the
// second save is refused with the reason and keeps its input, the stored row keeps the first
// save's values, and with no row yet the patient still gets only one.
TEST_F(FrmGeneralTest, TheSecondOfTwoWindowsOnOnePatientIsRefused)
{
    // A second module context on the same database path. Its windows come from its own windows()
    // and use their own connection.
    ModuleContext second;  // the other process's module
    second.rutabase = menu->context().rutabase;
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "a stored row" : "no row yet");
        const int patient = stored ? 31 : 32;
        menu->context().numpaciente = second.numpaciente = static_cast<std::int16_t>(patient);
        if (stored)
            addRow({{"DuracionUmen", "4"}, {"Result", "Sano"}}, patient);
        boxes.clear();
        // One window from each context, both on the same patient.
        FrmGeneral* a = menu->context().windows().load<FrmGeneral>();
        FrmGeneral* b = second.windows().load<FrmGeneral>();
        ASSERT_TRUE(a && b && a != b);
        a->show();
        b->show();
        type(duracion(a), "6");
        resultado(a)->setPlainText("Control A");
        type(duracion(b), "9");
        // a saves first and closes.
        saveRow(a);
        ASSERT_EQ(window<FrmGeneral>(), nullptr);
        // b's save is refused with the reason, and b stays open with its typed duration.
        saveRow(b);
        EXPECT_EQ(boxes.texts(), QStringList{kRefused});
        EXPECT_EQ(second.windows().find<FrmGeneral>(), b);
        EXPECT_EQ(duracion(b)->text(), "9");
        // Exactly one row, holding a's values; in the no-row case b's save did not insert a second
        // row.
        EXPECT_EQ(generalRows(database(), patient), (std::vector<std::pair<QString, QString>>{{"6", "Control A"}}));
        unloadAndShowTree(b);
        // Destroys the unloaded windows before the next case opens new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A window opened after the first save shows it and saves.
    menu->context().numpaciente = 31;
    // Patient 31 now holds a's row with duration "6"; a fresh window loads it and its save
    // succeeds.
    FrmGeneral* w = open();
    EXPECT_EQ(duracion(w)->text(), "6");
    type(duracion(w), "8");
    saveRow(w);
    EXPECT_EQ(generalRows(database(), 31), (std::vector<std::pair<QString, QString>>{{"8", "Control A"}}));
    EXPECT_EQ(boxes.texts().size(), 1);  // no box more
}

// Another module process stores the patient's row while the window shows it (or adds it while the
// window shows none): the window's save is refused and the other process's values stay.
TEST_F(FrmGeneralTest, AnotherProcessSavedThePatientMeanwhile)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "a stored row" : "no row yet");
        const int patient = stored ? 41 : 42;
        menu->context().numpaciente = static_cast<std::int16_t>(patient);
        if (stored)
            addRow({{"DuracionUmen", "4"}, {"Result", "Sano"}}, patient);
        boxes.clear();
        FrmGeneral* w = open();
        type(duracion(w), "6");
        resultado(w)->setPlainText("Desde esta ventana");

        // A separate helper program writes DuracionUmen "3" for this patient. Its arguments are
        // the database path, the password, the table, the patient number, then the column and its
        // value.
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(ROW_WRITER_PATH),
                     {host.layout().database(), DemoHost::password(), "AntGeneral", QString::number(patient),
                      "DuracionUmen", "3"});
        // Waits up to 30 seconds and requires a normal exit with code 0 before the window saves.
        ASSERT_TRUE(writer.waitForFinished(30000));
        ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(writer.exitCode(), 0);

        saveRow(w);
        EXPECT_EQ(boxes.texts(), QStringList{kRefused});
        EXPECT_EQ(window<FrmGeneral>(), w);
        EXPECT_EQ(resultado(w)->toPlainText(), "Desde esta ventana");
        EXPECT_EQ(generalRows(database(), patient),
                  (std::vector<std::pair<QString, QString>>{{"3", stored ? "Sano" : ""}}));
        unloadAndShowTree(w);
    }
}

TEST_F(FrmGeneralTest, TwoRowsForThePatientTheFirstIsShownAndSaved)
{
    addRow({{"DuracionUmen", "1"}, {"Result", "primera"}});
    addRow({{"DuracionUmen", "2"}, {"Result", "segunda"}});
    // With two rows for the patient, the window shows the first.
    FrmGeneral* w = open();
    EXPECT_EQ(duracion(w)->text(), "1");
    EXPECT_EQ(resultado(w)->toPlainText(), "primera");
    resultado(w)->setPlainText("cambiada");
    saveRow(w);
    const std::vector<Row> stored = rows();
    // The save edits only the first row; the second keeps its values.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].value("Result"), "cambiada");
    EXPECT_EQ(stored[1].value("DuracionUmen"), "2");
    EXPECT_EQ(stored[1].value("Result"), "segunda");
}

TEST_F(FrmGeneralTest, RefusedSaveKeepsTheStoredRowAndTheInput)
{
    addRow({{"DuracionUmen", "4"}, {"Result", "Sano"}});
    const std::vector<Row> before = rows();
    FrmGeneral* w = open();
    const QString tooLong(300, u'x');
    // 300 characters set straight into the edit; the column takes at most 255.
    duracion(w)->lineEdit()->setText(tooLong);
    resultado(w)->setPlainText("Cambio");
    saveRow(w);

    ASSERT_EQ(boxes.shown().size(), 1u);
    const win::MessageBoxRecord& box = boxes.shown()[0];
    // The refusal names the column and its 255-character limit.
    EXPECT_EQ(box.text,
              "¡No se pudo guardar el registro!\n"
              "El texto del campo DuracionUmen es demasiado largo: admite 255 caracteres como máximo.");
    EXPECT_FALSE(box.text.contains(DemoHost::password()));
    EXPECT_EQ(box.title, "");
    // The stored row is unchanged, and the window keeps both inputs.
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(window<FrmGeneral>(), w);
    EXPECT_EQ(duracion(w)->text(), tooLong);
    EXPECT_EQ(resultado(w)->toPlainText(), "Cambio");

    type(duracion(w), "6");
    saveRow(w);
    const std::vector<Row> stored = rows();
    // The corrected save edits the one row, keeping the Result typed before the refusal.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("DuracionUmen"), "6");
    EXPECT_EQ(stored[0].value("Result"), "Cambio");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(FrmGeneralTest, DatabaseThatCannotBeOpenedWritesNothing)
{
    addRow({{"DuracionUmen", "4"}, {"Result", "Sano"}});
    const std::vector<Row> before = rows();
    // A path to a database that does not exist, so the read on open fails.
    menu->context().rutabase = host.path("no-existe.mdb");
    FrmGeneral* w = open();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("¡No se pudo leer el registro del paciente!\n"));
    EXPECT_EQ(boxes.shown()[0].title, "");
    // The window still opens, after the read-error box.
    EXPECT_TRUE(w->isVisible());

    pick(duracion(w), "3");
    saveRow(w);
    // The save is refused too, with a second box.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("¡No se pudo guardar el registro!\n"));
    EXPECT_EQ(window<FrmGeneral>(), w);

    menu->context().rutabase = host.layout().database();  // even once reachable, the unread row is not overwritten
    saveRow(w);
    // A third box; the stored row is still as before.
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(rows(), before);
    unloadAndShowTree(w);
    EXPECT_EQ(window<FrmGeneral>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
}

}  // namespace
