/*
 * Checks the birth-date calculator in two layers: the calcdates::birthDates function on its own,
 * then the FrmCalculaNa window opened from the menu tree. The fixture sets the global clock before
 * the base setup runs. open() hands the window a clock that reads that global, then clicks the
 * tree node. The tests type a cycle into the combo, click the buttons, and compare the eight
 * read-only boxes with expected day/month/year texts. rows() reads the database back, and the
 * scripted message boxes record every message shown, so each test checks both what is stored and
 * what the user was told.
 */
#include "obstetrics/calcdates.h"
#include "obstetrics/frmcalculana.h"

#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include "printers.h"
#include "scoped_locale.h"
#include "userinput.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// The eight expected texts for a last menstruation on 1 March 2024, in box order, each a fixed
// number of days after it. For example, 15/03 is 14 days later, 06/12 is 280 days later, and 05/04
// is 35 days (5 weeks) later; the others follow at 10, 11, 14, 23 and 27 weeks.
const QStringList kMarzo2024 = {"15/03/2024", "06/12/2024", "05/04/2024", "10/05/2024",
                                "17/05/2024", "07/06/2024", "09/08/2024", "06/09/2024"};

// Each case compares the function's dates directly, with no window, so the fixed offsets are
// checked apart from any input handling.
TEST(BirthDates, FixedOffsetsFromTheLastMenstruation)
{
    struct Case {
        const char* name;
        QDate last;
        std::optional<QStringList> texts;
    };
    // The 9999 pair brackets the upper edge: 26 March 9999 plus 280 days is exactly 31/12/9999,
    // while 27 March would need a day past it, so birthDates returns no value.
    const Case cases[] = {
        {"the example", QDate(2024, 3, 1), kMarzo2024},
        {"across the year", QDate(2023, 12, 31),
         QStringList{"14/01/2024", "06/10/2024", "04/02/2024", "10/03/2024", "17/03/2024", "07/04/2024", "09/06/2024",
                     "07/07/2024"}},
        {"birth on the last date of the calendar", QDate(9999, 3, 26),
         QStringList{"09/04/9999", "31/12/9999", "30/04/9999", "04/06/9999", "11/06/9999", "02/07/9999", "03/09/9999",
                     "01/10/9999"}},
        {"a day later", QDate(9999, 3, 27), std::nullopt},
    };
    // Every date is formatted through win::fixedDateText with this locale, and the expected
    // strings are all day/month/year with slashes.
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<calcdates::BirthDates> dates = calcdates::birthDates(c.last);
        // A fatal assertion here keeps the loop from dereferencing an empty optional; a case that
        // rightly has no dates stops at the continue below.
        ASSERT_EQ(dates.has_value(), c.texts.has_value());
        if (!dates)
            continue;
        QStringList texts;
        for (const QDate& d : *dates)
            texts << win::fixedDateText(d, mx);
        EXPECT_EQ(texts, *c.texts);
    }
}

using Row = QVariantMap;

// The clock the window reads.
QDateTime now;

// Table columns in the same order as boxes TxtCalc_0 to TxtCalc_7, so storedTexts can be compared
// with kMarzo2024 element by element.
const char* const kColumns[8] = {"Fecundacion", "Probparto",  "5embarazo",  "10embarazo1",
                                 "11embarazo",  "14embarazo", "23embarazo", "27embarazo"};

class FrmCalculaNaTest : public WindowTest {
protected:
    // The clock is reset before WindowTest::SetUp, so anything the base setup builds already sees
    // 1 March 2024 at 16:20:45, and a test that moved the clock cannot leak into the next.
    void SetUp() override
    {
        now = QDateTime(QDate(2024, 3, 1), QTime(16, 20, 45));
        WindowTest::SetUp();
    }

    // Made with the test's clock; the node then places and shows it.
    FrmCalculaNa* open()
    {
        // Flushes deferred deletions first, so that a window unloaded earlier in the same test is
        // destroyed before the lookup below and only the new instance can be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The lambda reads the global at each call rather than capturing a copy, so a test that
        // changes now before reopening gives the next window the new time.
        menu->context().windows().load<FrmCalculaNa>([] { return now; });
        menu->tree()->nodeClick("Nacimiento");
        auto* opened = window<FrmCalculaNa>();
        // Throwing instead of returning null makes a window that failed to open end the test,
        // rather than crash at the first control lookup.
        if (!opened)
            throw std::runtime_error("FrmCalculaNa did not open");
        return opened;
    }

    std::vector<Row> rows() const
    {
        // Each call opens the database anew and filters on ID 1. An empty vector means nothing was
        // saved, and a second save that added a row instead of editing would show up as two.
        const auto db = jet::Database::open(host.layout().database(), DemoHost::password());
        const auto rs = db->openRecordset(QString::fromUtf8("SELECT * FROM NacimientoNIño WHERE ID = 1"));
        std::vector<Row> result;
        for (; !rs->eof(); rs->moveNext()) {
            Row row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }

    static QStringList storedTexts(const Row& row)
    {
        QStringList texts;
        for (const char* column : kColumns)
            texts << row.value(column).toString();
        return texts;
    }

    // Controls are found by their object names; box(w, k) builds the k-th name of the TxtCalc
    // control array.
    static win::ComboBox* ciclo(FrmCalculaNa* w) { return control<win::ComboBox>(w, "Cmbciclo"); }
    static QDateEdit* picker(FrmCalculaNa* w) { return control<QDateEdit>(w, "DTPicker1"); }
    static QLineEdit* box(FrmCalculaNa* w, int k) { return control<QLineEdit>(w, win::arrayName("TxtCalc", k)); }
    static QPushButton* guardarButton(FrmCalculaNa* w) { return control<QPushButton>(w, "CmdOK"); }
    static void calcular(FrmCalculaNa* w) { QTest::mouseClick(control<QPushButton>(w, "CmdCalc"), Qt::LeftButton); }
    static void saveRow(FrmCalculaNa* w) { QTest::mouseClick(guardarButton(w), Qt::LeftButton); }
    static void unloadAndShowTree(FrmCalculaNa* w)
    {
        QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static void type(FrmCalculaNa* w, const QString& text)
    {
        // Clearing first makes each call replace the cycle instead of appending to what an earlier
        // case typed.
        ciclo(w)->lineEdit()->clear();
        QTest::keyClicks(ciclo(w)->lineEdit(), text);
    }
    static QStringList boxes(FrmCalculaNa* w)
    {
        QStringList texts;
        for (int k = 0; k < 8; ++k)
            texts << box(w, k)->text();
        return texts;
    }

    // The scripted boxes, by the name these tests give them.
    win::ScriptedMessageBoxes& shown = WindowTest::boxes;
};

TEST_F(FrmCalculaNaTest, TreeOpensItWithItsControlsInPlace)
{
    FrmCalculaNa* w = open();
    EXPECT_EQ(w->windowTitle(), "Calculadora Nacimiento");
    EXPECT_EQ(w->rowSql(), "SELECT * FROM NacimientoNIño WHERE ID = 1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_NEAR(w->topTw(), 500, 15);
    // Horizontally the window is centred on the menu, to within 15 twips of rounding.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    // The inside grown to hold the outer frame, beyond the outer width less the borders (5400).
    EXPECT_NEAR(twips::width(w->client()), 5535, 15);
    EXPECT_NEAR(twips::height(w->client()), 6840, 15);

    auto* outer = control<QGroupBox>(w, "FraCalc_0");
    auto* results = control<QGroupBox>(w, "FraCalc_1");
    EXPECT_EQ(outer->title(), "");
    EXPECT_EQ(results->title(), "");
    struct Place {
        const char* name;
        QWidget* parent;
        int left, top, width, height;
    };
    // Each rectangle is in twips relative to the listed parent. The buttons and results frame sit
    // inside the outer frame, which sits in the client area.
    const Place places[] = {
        {"FraCalc_0", w->client(), 120, 0, 5295, 6735}, {"DTPicker1", outer, 2040, 480, 1455, 330},
        {"Cmbciclo", outer, 2040, 960, 1455, 315},      {"FraCalc_1", outer, 120, 1440, 4935, 3975},
        {"CmdOK", outer, 720, 5640, 1215, 375},         {"CmdCalc", outer, 2280, 5640, 1215, 375},
        {"Command1", outer, 3840, 5640, 1215, 375},
    };
    for (const Place& p : places) {
        auto* c = control<QWidget>(w, p.name);
        EXPECT_EQ(QRect(twips::left(c), twips::top(c), twips::width(c), twips::height(c)),
                  QRect(p.left, p.top, p.width, p.height))
            << p.name;
        EXPECT_EQ(c->parentWidget(), p.parent) << p.name;
    }
    struct Line {
        const char* label;
        const char* text;
        int top;
    };
    // Label tops step by 360 twips except between the 11 and 14 week lines (2160 to 2760), where
    // the "Al" label at top 2520 takes the gap. Each box shares its label's top.
    const Line lines[8] = {
        {"LblCalc_4", "Fecundación:", 360},
        {"LblCalc_5", "Fecha probable de parto", 720},
        {"LblCalc_7", "5 Semanas de embarazo", 1440},
        {"LblCalc_8", "10 Semanas de embarazo", 1800},
        {"LblCalc_9", "11  Semanas de embarazo", 2160},
        {"Label1", "14 Semanas de embarazo", 2760},
        {"LblCalc_10", "23 Semanas de embarazo", 3120},
        {"LblCalc_11", "27 Semanas de embarazo", 3480},
    };
    for (int k = 0; k < 8; ++k) {
        auto* label = control<QLabel>(w, lines[k].label);
        EXPECT_EQ(label->text(), QString::fromUtf8(lines[k].text));
        EXPECT_EQ(QPoint(twips::left(label), twips::top(label)), QPoint(240, lines[k].top)) << k;
        EXPECT_EQ(label->parentWidget(), results);
        EXPECT_EQ(
            QRect(twips::left(box(w, k)), twips::top(box(w, k)), twips::width(box(w, k)), twips::height(box(w, k))),
            QRect(3000, lines[k].top, 1695, 285))
            << k;
        EXPECT_TRUE(box(w, k)->isReadOnly()) << k;
        EXPECT_EQ(box(w, k)->text(), "") << k;
    }
    EXPECT_EQ(control<QLabel>(w, "LblCalc_0")->text(), "Última menstruación: ");
    EXPECT_EQ(control<QLabel>(w, "Label2")->text(), "Ciclo Menstrual :");
    EXPECT_EQ(control<QLabel>(w, "LblCalc_6")->text(), "Epoca de mayores riesgos");
    auto* al = control<QLabel>(w, "Label3");
    EXPECT_EQ(al->text(), "Al");
    EXPECT_EQ(QPoint(twips::left(al), twips::top(al)), QPoint(3600, 2520));
    EXPECT_EQ(control<QPushButton>(w, "CmdCalc")->text(), "Calcular");
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), "Salir");
    EXPECT_EQ(guardarButton(w)->text(), "Guardar");
    EXPECT_TRUE(guardarButton(w)->isHidden());

    QStringList items;
    for (int i = 0; i < ciclo(w)->count(); ++i)
        items << ciclo(w)->itemText(i);
    // The list offers 28 to 35. The combo is editable, so the guard test can still type values
    // outside this list.
    EXPECT_EQ(items, QString("28 29 30 31 32 33 34 35").split(' '));
    EXPECT_TRUE(ciclo(w)->isEditable());
    EXPECT_EQ(ciclo(w)->text(), "");
    // Nothing stored: the picker holds the current date and time.
    EXPECT_EQ(picker(w)->date(), now.date());
    EXPECT_EQ(picker(w)->time(), now.time());
    EXPECT_TRUE(shown.shown().empty());
}

// Each failing cycle must show exactly one message and leave the boxes as they were. tryAll runs
// the three cases both before any result exists and after one does.
TEST_F(FrmCalculaNaTest, ChecksGuardACycleThatPlaysNoPart)
{
    struct Case {
        const char* cycle;
        const char* message;
    };
    const Case failing[] = {
        {"", "¡Elija un ciclo menstrual!"},
        {"x", "Ingrese sólo valores numéricos en ciclo menstrual"},
        {"41", "¡Cantidad no válida para ciclo menstrual!"},
    };
    FrmCalculaNa* w = open();
    auto tryAll = [&](const QStringList& before) {
        for (const Case& c : failing) {
            SCOPED_TRACE(c.cycle);
            shown.clear();
            type(w, QString::fromUtf8(c.cycle));
            calcular(w);
            ASSERT_EQ(shown.shown().size(), 1u);
            EXPECT_EQ(shown.shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(shown.shown()[0].style, win::vbOKOnly);
            EXPECT_EQ(shown.shown()[0].title, "");
            EXPECT_EQ(boxes(w), before);
        }
    };
    tryAll(QStringList(8, QString()));
    // Guardar stays hidden until a calculation succeeds.
    EXPECT_TRUE(guardarButton(w)->isHidden());

    // Any cycle that passes, and any time of day, gives the same eight dates.
    shown.clear();
    // 40, 0 and -3 all pass the checks while 41 fails. The dates come out identical for every
    // cycle and hour because they depend only on the picker's date.
    for (const char* cycle : {"40", "28", "0", "-3"}) {
        for (const QTime time : {QTime(0, 0), QTime(8, 0), QTime(23, 59, 59)}) {
            for (int k = 0; k < 8; ++k)
                box(w, k)->clear();
            // Boxes are cleared before each round, so the comparison proves this click filled them
            // rather than an earlier one.
            picker(w)->setDateTime(QDateTime(QDate(2024, 3, 1), time));
            type(w, cycle);
            calcular(w);
            EXPECT_EQ(boxes(w), kMarzo2024) << cycle << " at " << time.toString().toStdString();
        }
    }
    EXPECT_TRUE(shown.shown().empty());
    EXPECT_FALSE(guardarButton(w)->isHidden());
    // After a success the failing cycles still leave the earlier results in place.
    tryAll(kMarzo2024);

    // A last menstruation so late that the birth date leaves the calendar.
    shown.clear();
    // 1 June 9999 is past the 26 March limit shown above, so birthDates gives no value and the
    // window reports an invalid date instead of filling the boxes.
    picker(w)->setDate(QDate(9999, 6, 1));
    type(w, "28");
    calcular(w);
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown()[0].text, "¡Fecha de última menstruación no válida!");
    EXPECT_EQ(boxes(w), kMarzo2024);
    EXPECT_TRUE(rows().empty());
}

// The stored row always has ID 1. A second save must update it, so rows() is expected to return
// one row each time.
TEST_F(FrmCalculaNaTest, FirstSaveAddsTheRowAndTheNextEditsIt)
{
    FrmCalculaNa* w = open();
    type(w, "28");
    calcular(w);
    ASSERT_TRUE(shown.shown().empty()) << shown.texts().join('|').toStdString();
    saveRow(w);
    EXPECT_EQ(window<FrmCalculaNa>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());

    std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("ID").toInt(), 1);
    EXPECT_EQ(stored[0].value("Ultmens").toDateTime(), now);  // with its time of day
    EXPECT_EQ(storedTexts(stored[0]), kMarzo2024);

    // The stored calculation is shown; the cycle is not stored, so "Calcular" first asks for one.
    now = QDateTime(QDate(2025, 1, 1), QTime(9, 0));
    // Reopened with a later clock, the picker must show the stored date and time, not the new now.
    w = open();
    EXPECT_EQ(picker(w)->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(16, 20, 45)));
    EXPECT_EQ(boxes(w), kMarzo2024);
    EXPECT_EQ(ciclo(w)->text(), "");
    EXPECT_TRUE(guardarButton(w)->isHidden());
    // The cycle is not part of the row, so Calcular right after reopening meets the empty-cycle
    // check.
    calcular(w);
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown()[0].text, "¡Elija un ciclo menstrual!");

    // A picker changed after "Calcular" is saved next to the earlier results.
    picker(w)->setDate(QDate(2024, 1, 15));
    type(w, "30");
    calcular(w);
    // Changed after Calcular: Ultmens stores the new 20 February, while the result columns keep
    // the 15 January results. For example, 15/01/2024 plus 14 days gives 29/01/2024, and plus 280
    // days gives 21/10/2024.
    picker(w)->setDate(QDate(2024, 2, 20));
    saveRow(w);
    stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Ultmens").toDateTime().date(), QDate(2024, 2, 20));
    EXPECT_EQ(stored[0].value("Fecundacion"), "29/01/2024");
    EXPECT_EQ(stored[0].value("Probparto"), "21/10/2024");
    // The count is still the single empty-cycle message, so neither the second Calcular nor the
    // save showed anything.
    EXPECT_EQ(shown.shown().size(), 1u);
}

// The date typed into the picker as a person types it (a double click on the day, the digits,
// then a click on "Calcular"): the results are those of the date typed.
TEST_F(FrmCalculaNaTest, CalcularTakesTheDateTypedIntoThePicker)
{
    FrmCalculaNa* w = open();
    type(w, "28");
    QDateEdit* p = picker(w);
    p->setDate(QDate(2024, 2, 15));
    auto* edit = p->findChild<QLineEdit*>();
    // The double click selects the day section. Typing "31012025" then goes through the editor's
    // own input path before Calcular reads the picker.
    userinput::doubleClick(edit, userinput::textPoint(edit, 0));
    userinput::type(edit, "31012025");
    userinput::click(control<QPushButton>(w, "CmdCalc"));
    EXPECT_EQ(p->date(), QDate(2025, 1, 31));
    EXPECT_EQ(box(w, 1)->text(), "07/11/2025");
    EXPECT_TRUE(shown.shown().empty()) << shown.texts().join('|').toStdString();
}

// A fresh machine's C locale has a short date with a month name and no separator: the window
// shows, and stores, day/month/year with slashes all the same.
TEST_F(FrmCalculaNaTest, UnderTheCLocaleDatesReadDayMonthYear)
{
    // The locale is restored when c leaves scope, so later tests run under their usual locale.
    const ScopedLocale c(QLocale::c());
    FrmCalculaNa* w = open();
    picker(w)->setDate(QDate(2023, 5, 13));
    EXPECT_EQ(picker(w)->text(), "13/05/2023");
    type(w, "28");
    calcular(w);
    ASSERT_TRUE(shown.shown().empty()) << shown.texts().join('|').toStdString();
    // 13/05/2023 plus 14 days is 27/05/2023, and plus 280 days is 17/02/2024. These texts are also
    // what the save stores.
    EXPECT_EQ(box(w, 0)->text(), "27/05/2023");
    EXPECT_EQ(box(w, 1)->text(), "17/02/2024");
    saveRow(w);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Fecundacion"), "27/05/2023");
    EXPECT_EQ(stored[0].value("Probparto"), "17/02/2024");
}

// Salir closes the window and re-enables the tree without writing the calculated row.
TEST_F(FrmCalculaNaTest, SalirAfterCalcularStoresNothing)
{
    FrmCalculaNa* w = open();
    type(w, "28");
    calcular(w);
    unloadAndShowTree(w);
    EXPECT_EQ(window<FrmCalculaNa>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_TRUE(rows().empty());
    w = open();
    // On reopening, the boxes are empty and Guardar is hidden, since nothing was stored.
    EXPECT_EQ(boxes(w), QStringList(8, QString()));
    EXPECT_TRUE(guardarButton(w)->isHidden());
    EXPECT_TRUE(shown.shown().empty());
}

}  // namespace
