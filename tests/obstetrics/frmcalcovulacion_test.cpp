/*
 * Tests the ovulation calculator. calcdates::judgeCycle classifies the typed cycle,
 * calcdates::ovulationDates turns a last menstruation date and a cycle into five dates, or nothing
 * when one leaves the calendar, and FrmCalcOvulacion ties both to its controls and to the
 * Fechasovulacion row with ID 1. The fixture reads and writes that row straight through the demo
 * database, so a test can seed it before open() and compare rows() after a save or Salir. Calcular
 * fills the five boxes and shows Guardar; Guardar writes what the controls show and closes the
 * window.
 */
#include "obstetrics/calcdates.h"
#include "obstetrics/frmcalcovulacion.h"

#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include "fixedclock.h"
#include "printers.h"
#include "scoped_locale.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// Mexican Spanish, whose decimal separator is the point, as the cycle texts below use.
const QLocale kMx(QLocale::Spanish, QLocale::Mexico);

// Builds expected values through the same calcdates::dateValue the code under test uses, with time
// parts defaulting to midnight.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return calcdates::dateValue(QDate(y, m, d), QTime(h, mi, s));
}

TEST(CalcNumbers, CycleChecksInTheirOrder)
{
    using calcdates::CycleCheck;
    struct Case {
        const char* text;
        CycleCheck check;
        double days;
    };
    // Checked in order: empty, then not numeric (a lone space too), then above 40 (even 40.01).
    // Zero and negative cycles pass as Ok.
    const Case cases[] = {
        {"", CycleCheck::Empty, 0},     {" ", CycleCheck::NotNumeric, 0},  {"abc", CycleCheck::NotNumeric, 0},
        {"41", CycleCheck::TooLong, 0}, {"40.01", CycleCheck::TooLong, 0}, {"1e300", CycleCheck::TooLong, 0},
        {"40", CycleCheck::Ok, 40},     {"28.5", CycleCheck::Ok, 28.5},    {"0", CycleCheck::Ok, 0},
        {"-5", CycleCheck::Ok, -5},
    };
    for (const Case& c : cases) {
        const calcdates::Cycle cycle = calcdates::judgeCycle(c.text, kMx);
        EXPECT_EQ(cycle.check, c.check) << c.text;
        if (c.check == CycleCheck::Ok) {
            // Days are compared only for Ok cases; the other checks give no number to compare.
            EXPECT_DOUBLE_EQ(cycle.days, c.days) << c.text;
        }
    }
}

TEST(CalcDates, OvulationDates)
{
    struct Case {
        const char* name;
        QDateTime last;
        double cycle;
        std::optional<calcdates::OvulationDates> dates;
    };
    // Each date is the previous one plus the cycle, starting at L + cycle - 14. For 28 days from 1
    // March 2024: 1 March + 14 = 15 March, then 12 April, 10 May, 7 June and 5 July. For 28.5 days
    // the first is 15 March at 12:00 and the second 13 April at midnight.
    const QDateTime marzo = at(2024, 3, 1);
    const calcdates::OvulationDates zero = {at(2024, 2, 16), at(2024, 2, 16), at(2024, 2, 16), at(2024, 2, 16),
                                            at(2024, 2, 16)};
    // 1 March 2024 less 14 days crosses the leap day to 16 February, the date for all five at a
    // zero cycle. The calendar runs from 1 January 100 to 31 December 9999; any date beyond either
    // end gives nullopt, e.g. 28 August 9999 with 28 days would put the fifth date in year 10000.
    const Case cases[] = {
        {"28 days", marzo, 28,
         calcdates::OvulationDates{at(2024, 3, 15), at(2024, 4, 12), at(2024, 5, 10), at(2024, 6, 7), at(2024, 7, 5)}},
        {"0 days: all at L - 14", marzo, 0, zero},
        {"half days", marzo, 28.5,
         calcdates::OvulationDates{at(2024, 3, 15, 12), at(2024, 4, 13), at(2024, 5, 11, 12), at(2024, 6, 9),
                                   at(2024, 7, 7, 12)}},
        {"40 days", marzo, 40,
         calcdates::OvulationDates{at(2024, 3, 27), at(2024, 5, 6), at(2024, 6, 15), at(2024, 7, 25), at(2024, 9, 3)}},
        {"a negative cycle goes back", marzo, -10,
         calcdates::OvulationDates{at(2024, 2, 6), at(2024, 1, 27), at(2024, 1, 17), at(2024, 1, 7), at(2023, 12, 28)}},
        {"fractions to the second", marzo, 28.333,
         calcdates::OvulationDates{at(2024, 3, 15, 7, 59, 31), at(2024, 4, 12, 15, 59, 2), at(2024, 5, 10, 23, 58, 34),
                                   at(2024, 6, 8, 7, 58, 5), at(2024, 7, 6, 15, 57, 36)}},
        {"the time of the last menstruation is carried", at(2024, 3, 1, 15, 30), 30,
         calcdates::OvulationDates{at(2024, 3, 17, 15, 30), at(2024, 4, 16, 15, 30), at(2024, 5, 16, 15, 30),
                                   at(2024, 6, 15, 15, 30), at(2024, 7, 15, 15, 30)}},
        {"across the year and a leap day", at(2023, 12, 20), 35,
         calcdates::OvulationDates{at(2024, 1, 10), at(2024, 2, 14), at(2024, 3, 20), at(2024, 4, 24),
                                   at(2024, 5, 29)}},
        {"the last date of the calendar", at(9999, 8, 27), 28,
         calcdates::OvulationDates{at(9999, 9, 10), at(9999, 10, 8), at(9999, 11, 5), at(9999, 12, 3),
                                   at(9999, 12, 31)}},
        {"one day past it", at(9999, 8, 28), 28, std::nullopt},
        {"the first date of the calendar", at(100, 1, 15), 0,
         calcdates::OvulationDates{at(100, 1, 1), at(100, 1, 1), at(100, 1, 1), at(100, 1, 1), at(100, 1, 1)}},
        {"one day before it", at(100, 1, 14), 0, std::nullopt},
        {"a long way back still in the calendar", marzo, -10000,
         calcdates::OvulationDates{at(1996, 9, 30), at(1969, 5, 15), at(1941, 12, 28), at(1914, 8, 12),
                                   at(1887, 3, 26)}},
        {"too far back", marzo, -300000, std::nullopt},
        {"the largest negative number", marzo, -1.7e308, std::nullopt},
    };
    // The scoped trace names the case, since the assertion reports only whether a result exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<calcdates::OvulationDates> dates = calcdates::ovulationDates(c.last, c.cycle);
        // ASSERT, because comparing dates when only one side has a value would read an empty
        // optional.
        ASSERT_EQ(dates.has_value(), c.dates.has_value());
        if (dates) {
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ((*dates)[k], (*c.dates)[k]) << k << ": " << (*dates)[k].toString(Qt::ISODate).toStdString();
        }
    }
}

using Row = QVariantMap;

class FrmCalcOvulacionTest : public WindowTest {
protected:
    // Flushes deferred deletions first so a window closed by Guardar or Salir is destroyed before
    // the node is clicked again.
    FrmCalcOvulacion* open()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->tree()->nodeClick("Ovulacion");
        auto* opened = window<FrmCalcOvulacion>();
        if (!opened)
            throw std::runtime_error("FrmCalcOvulacion did not open");
        return opened;
    }

    std::shared_ptr<jet::Database> database() const
    {
        // Opens a connection to the demo database apart from the window's own, so the tests see
        // what was written.
        return jet::Database::open(host.layout().database(), DemoHost::password());
    }

    void addRow(const Row& values) const
    {
        // Adds a row to the ID 1 selection with ID set to 1 and then each given field, seeding
        // data for the window to load.
        const auto rs = database()->openRecordset("SELECT * FROM Fechasovulacion WHERE ID = 1");
        rs->addNew();
        rs->setValue("ID", 1);
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->setValue(it.key(), it.value());
        rs->update();
    }

    std::vector<Row> rows() const
    {
        // Every row with ID 1 as field-name to value maps; the tests expect zero or one, so a
        // second row would show up as a size failure.
        const auto rs = database()->openRecordset("SELECT * FROM Fechasovulacion WHERE ID = 1");
        std::vector<Row> result;
        for (; !rs->eof(); rs->moveNext()) {
            Row row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.insert(rs->fieldName(i), rs->value(i));
            result.push_back(row);
        }
        return result;
    }

    // Control lookups by object name: Cmbciclo is the cycle combo, DTPickUlmens the last
    // menstruation picker, TxtOvu_0 to TxtOvu_4 the five date boxes and Command1 the Guardar
    // button.
    static win::ComboBox* ciclo(FrmCalcOvulacion* w) { return control<win::ComboBox>(w, "Cmbciclo"); }
    static QDateEdit* picker(FrmCalcOvulacion* w) { return control<QDateEdit>(w, "DTPickUlmens"); }
    static QLineEdit* box(FrmCalcOvulacion* w, int k) { return control<QLineEdit>(w, win::arrayName("TxtOvu", k)); }
    static QPushButton* guardarButton(FrmCalcOvulacion* w) { return control<QPushButton>(w, "Command1"); }
    static void calcular(FrmCalcOvulacion* w)
    {
        // CmdOvu_0 is Calcular.
        QTest::mouseClick(control<QPushButton>(w, "CmdOvu_0"), Qt::LeftButton);
    }
    static void saveRow(FrmCalcOvulacion* w) { QTest::mouseClick(guardarButton(w), Qt::LeftButton); }
    static void unloadAndShowTree(FrmCalcOvulacion* w)
    {
        // CmdOvu_1 is Salir.
        QTest::mouseClick(control<QPushButton>(w, "CmdOvu_1"), Qt::LeftButton);
    }
    static void type(FrmCalcOvulacion* w, const QString& text)
    {
        // The combo is editable, so a cycle is typed into its line edit after clearing it, as a
        // user would.
        ciclo(w)->lineEdit()->clear();
        QTest::keyClicks(ciclo(w)->lineEdit(), text);
    }
    // This static helper hides the fixture's boxes member, which is why the message boxes are
    // reached through shown.
    static QStringList boxes(FrmCalcOvulacion* w)
    {
        QStringList texts;
        for (int k = 0; k < 5; ++k)
            texts << box(w, k)->text();
        return texts;
    }
    static QStringList texts(const calcdates::OvulationDates& dates)
    {
        QStringList result;
        // Formats each date as the window shows it, so expected box texts can be built from
        // ovulationDates.
        for (const QDateTime& d : dates)
            result << win::dateText(d);
        return result;
    }

    // The scripted boxes, by the name these tests give them.
    win::ScriptedMessageBoxes& shown = WindowTest::boxes;
};

TEST_F(FrmCalcOvulacionTest, TreeOpensItWithItsControlsInPlace)
{
    FrmCalcOvulacion* w = open();
    EXPECT_EQ(w->windowTitle(), "Fechas Ovulación");
    EXPECT_EQ(w->rowSql(), "SELECT * FROM Fechasovulacion where ID=1");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu->tree()->isEnabled());
    // Twips, within 15 for rounding; left is centred across the menu.
    EXPECT_NEAR(w->topTw(), 500, 15);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    // The inside is the outer width less the borders; its height grown to hold the frames.
    EXPECT_NEAR(twips::width(w->client()), 4350 - 90, 15);
    EXPECT_NEAR(twips::height(w->client()), 4950, 15);

    auto* frame = control<QFrame>(w, "FraCalcOvu_0");
    auto* fechas = control<QGroupBox>(w, "FraCalcOvu_1");
    EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(fechas->title(), "Fechas");
    struct Place {
        const char* name;
        QWidget* parent;
        int left, top, width, height;
    };
    // Twips relative to the named parent: the outer frame and the Fechas group sit on the client,
    // the picker, combo and two buttons inside the frame, the date boxes inside the group, and
    // Salir on the client.
    const Place places[] = {
        {"FraCalcOvu_0", w->client(), 120, 120, 4095, 4695}, {"DTPickUlmens", frame, 1920, 480, 1335, 330},
        {"Cmbciclo", frame, 1920, 960, 1335, 315},           {"Command1", frame, 240, 4200, 1095, 375},
        {"CmdOvu_0", frame, 1560, 4200, 1095, 375},          {"FraCalcOvu_1", w->client(), 480, 1560, 3375, 2415},
        {"TxtOvu_0", fechas, 1800, 360, 1335, 285},          {"TxtOvu_4", fechas, 1800, 1800, 1335, 285},
        {"CmdOvu_1", w->client(), 3000, 4320, 1095, 375},
    };
    for (const Place& p : places) {
        auto* c = control<QWidget>(w, p.name);
        EXPECT_EQ(QRect(twips::left(c), twips::top(c), twips::width(c), twips::height(c)),
                  QRect(p.left, p.top, p.width, p.height))
            << p.name;
        EXPECT_EQ(c->parentWidget(), p.parent) << p.name;
    }
    const char* labels[7] = {"Última menstruación", "Ciclo menstrual",     "Primera    Ovulación", "Segunda Ovulación",
                             "Tercera   Ovulación", "Cuarta    Ovulación", "Quinta    Ovulación"};
    // Labels 0 and 1 sit in the outer frame at left 360 and tops 480 and 960; labels 2 to 6 sit in
    // the Fechas group at left 120 and tops 360 to 1800 in steps of 360.
    for (int i = 0; i < 7; ++i) {
        auto* label = control<QLabel>(w, win::arrayName("LblOvu", i));
        EXPECT_EQ(label->text(), QString::fromUtf8(labels[i]));
        EXPECT_EQ(label->parentWidget(), i < 2 ? static_cast<QWidget*>(frame) : fechas) << i;
        EXPECT_EQ(twips::left(label), i < 2 ? 360 : 120) << i;
        EXPECT_EQ(twips::top(label), i < 2 ? 480 + 480 * i : 360 * (i - 1)) << i;
    }
    EXPECT_EQ(control<QPushButton>(w, "CmdOvu_0")->text(), "Calcular");
    EXPECT_EQ(control<QPushButton>(w, "CmdOvu_1")->text(), "Salir");
    EXPECT_EQ(guardarButton(w)->text(), "Guardar");

    QStringList items;
    for (int i = 0; i < ciclo(w)->count(); ++i)
        items << ciclo(w)->itemText(i);
    EXPECT_EQ(items, QString("28 29 30 31 32 33 34 35").split(' '));
    EXPECT_TRUE(ciclo(w)->isEditable());
    EXPECT_EQ(ciclo(w)->text(), "");
    // The picker starts on the fixed test clock's today.
    EXPECT_EQ(picker(w)->date(), support::testToday());

    // No saved dates: the boxes are read-only and empty, and "Guardar" waits for "Calcular".
    EXPECT_TRUE(guardarButton(w)->isHidden());
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(box(w, k)->isReadOnly()) << k;
        EXPECT_EQ(box(w, k)->text(), "") << k;
    }
    EXPECT_TRUE(shown.shown().empty());
}

TEST_F(FrmCalcOvulacionTest, FailingChecksShowTheirMessageAndChangeNothing)
{
    struct Case {
        const char* cycle;
        const char* message;
    };
    // Each failing cycle shows exactly one message; -1000000 passes the number checks but its
    // dates leave the calendar, so it gets the same message as 41.
    const Case failing[] = {
        {"", "¡Elija un ciclo menstrual!"},
        {"veintiocho", "¡Ingrese sólo valores numéricos en ciclo menstrual!"},
        {" ", "¡Ingrese sólo valores numéricos en ciclo menstrual!"},
        {"41", "¡Cantidad no válida para ciclo menstrual!"},
        {"40.5", "¡Cantidad no válida para ciclo menstrual!"},
        {"-1000000", "¡Cantidad no válida para ciclo menstrual!"},  // dates out of the calendar
    };
    FrmCalcOvulacion* w = open();
    picker(w)->setDate(QDate(2024, 3, 1));
    // Runs every failing case against the current boxes, checking each leaves them and Guardar's
    // visibility as they were.
    auto tryAll = [&](const QStringList& before, bool guardarShown) {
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
            EXPECT_EQ(guardarButton(w)->isHidden(), !guardarShown);
        }
    };
    // First with nothing computed: boxes empty and Guardar hidden.
    tryAll(QStringList(5, QString()), false);

    shown.clear();
    type(w, "28");
    calcular(w);
    EXPECT_TRUE(shown.shown().empty());
    const QStringList results = boxes(w);
    // Then after a good 28-day calculation, where a failure must keep these dates and keep Guardar
    // shown.
    EXPECT_EQ(results, QStringList({"15/03/2024", "12/04/2024", "10/05/2024", "07/06/2024", "05/07/2024"}));
    tryAll(results, true);

    // The limit itself and cycles without a lower bound compute.
    for (const char* cycle : {"40", "-3", "0"}) {
        shown.clear();
        type(w, cycle);
        calcular(w);
        EXPECT_TRUE(shown.shown().empty()) << cycle;
        EXPECT_EQ(boxes(w), texts(*calcdates::ovulationDates(at(2024, 3, 1), QString(cycle).toDouble()))) << cycle;
    }
    // The last case, a zero cycle, puts all five at 1 March less 14 days.
    EXPECT_EQ(boxes(w), QStringList(5, "16/02/2024"));
    // Calculating alone writes nothing to the table.
    EXPECT_TRUE(rows().empty());
}

TEST_F(FrmCalcOvulacionTest, FirstSaveAddsTheRowAndTheNextEditsIt)
{
    FrmCalcOvulacion* w = open();
    picker(w)->setDate(QDate(2024, 3, 1));
    type(w, "28.5");
    calcular(w);
    ASSERT_TRUE(shown.shown().empty()) << shown.texts().join('|').toStdString();
    const QStringList halfDays = {"15/03/2024 12:00", "13/04/2024", "11/05/2024 12:00", "09/06/2024",
                                  "07/07/2024 12:00"};
    EXPECT_EQ(boxes(w), halfDays);
    // Checks a date with a time still fits in its box, within 8 pixels of margin.
    for (int k = 0; k < 5; ++k)  // a date with its time still fits its box
        EXPECT_LE(QFontMetrics(box(w, k)->font()).horizontalAdvance(box(w, k)->text()), box(w, k)->width() - 8) << k;
    EXPECT_FALSE(guardarButton(w)->isHidden());
    // Guardar writes the row and closes the window, re-enabling the tree.
    saveRow(w);
    EXPECT_EQ(window<FrmCalcOvulacion>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());

    std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("ID").toInt(), 1);
    EXPECT_EQ(stored[0].value("Ultimamens").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The cycle and the five dates are stored as the texts shown, not as numbers or dates.
    EXPECT_EQ(stored[0].value("Ciclomens"), "28.5");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(stored[0].value(QString("Fecha%1").arg(k + 1)), halfDays[k]) << k;

    // Stored dates: shown, editable by hand, and "Guardar" still waits for "Calcular".
    w = open();
    EXPECT_EQ(picker(w)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(ciclo(w)->text(), "28.5");
    EXPECT_EQ(boxes(w), halfDays);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(box(w, k)->isReadOnly()) << k;
    EXPECT_TRUE(guardarButton(w)->isHidden());

    // A 30-day calculation from 1 March: first date 1 March + 16 = 17 March, fifth 17 March + 4 ×
    // 30 = 15 July.
    type(w, "30");
    calcular(w);
    // What the controls show is saved: a picker and cycle changed after "Calcular" next to the
    // earlier results, and a date typed by hand.
    picker(w)->setDate(QDate(2024, 4, 2));
    type(w, "31");
    box(w, 1)->clear();
    QTest::keyClicks(box(w, 1), "a mano");
    saveRow(w);
    EXPECT_TRUE(shown.shown().empty());
    stored = rows();
    // Still one row: the second save edits the row instead of adding one.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Ultimamens").toDateTime().date(), QDate(2024, 4, 2));
    EXPECT_EQ(stored[0].value("Ciclomens"), "31");
    EXPECT_EQ(stored[0].value("Fecha1"), "17/03/2024");
    EXPECT_EQ(stored[0].value("Fecha2"), "a mano");
    EXPECT_EQ(stored[0].value("Fecha5"), "15/07/2024");
}

TEST_F(FrmCalcOvulacionTest, UnderTheCLocaleDatesReadDayMonthYear)
{
    // Dates still read and show as day/month/year under the C locale.
    const ScopedLocale c(QLocale::c());
    FrmCalcOvulacion* w = open();
    picker(w)->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(picker(w)->text(), "01/03/2024");
    type(w, "28.5");
    calcular(w);
    ASSERT_TRUE(shown.shown().empty()) << shown.texts().join('|').toStdString();
    EXPECT_EQ(boxes(w),
              (QStringList{"15/03/2024 12:00", "13/04/2024", "11/05/2024 12:00", "09/06/2024", "07/07/2024 12:00"}));
}

TEST_F(FrmCalcOvulacionTest, SalirAfterCalcularStoresNothing)
{
    FrmCalcOvulacion* w = open();
    type(w, "30");
    calcular(w);
    // Salir closes and re-enables the tree without saving the computed dates.
    unloadAndShowTree(w);
    EXPECT_EQ(window<FrmCalcOvulacion>(), nullptr);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_TRUE(rows().empty());

    // A seeded row with only Fecha1 set; the other date fields stay null.
    addRow({{"Ultimamens", QDateTime(QDate(2023, 5, 1), {})}, {"Ciclomens", "29"}, {"Fecha1", "uno"}});
    const std::vector<Row> before = rows();
    w = open();
    EXPECT_EQ(box(w, 0)->text(), "uno");
    EXPECT_EQ(box(w, 1)->text(), "");  // Null leaves the box as it was
    type(w, "35");
    calcular(w);
    unloadAndShowTree(w);
    // Salir leaves even an existing row untouched after a new calculation.
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(shown.shown().empty());
}

TEST_F(FrmCalcOvulacionTest, RefusedSaveKeepsTheStoredRowAndTheInput)
{
    addRow({{"Ultimamens", QDateTime(QDate(2023, 5, 1), {})}, {"Ciclomens", "29"}, {"Fecha1", "uno"}});
    const std::vector<Row> before = rows();
    FrmCalcOvulacion* w = open();
    // Calcular with the loaded row: 29 days from 1 May 2023 gives 1 May + 15 = 16 May as the first
    // date.
    calcular(w);
    ASSERT_TRUE(shown.shown().empty());
    // 300 characters, too long for the database to store, so the save fails.
    const QString tooLong(300, u'x');
    box(w, 2)->setText(tooLong);
    saveRow(w);
    ASSERT_EQ(shown.shown().size(), 1u);
    // The failure message starts with a fixed line and the database's own text follows; it must
    // not reveal the database password.
    EXPECT_TRUE(shown.shown()[0].text.startsWith("¡No se pudo guardar el registro!\n"))
        << shown.shown()[0].text.toStdString();
    EXPECT_FALSE(shown.shown()[0].text.contains(DemoHost::password()));
    EXPECT_EQ(rows(), before);
    // A refused save keeps the window open and the typed input in its box.
    EXPECT_EQ(window<FrmCalcOvulacion>(), w);
    EXPECT_EQ(box(w, 2)->text(), tooLong);

    box(w, 2)->setText("tres");
    saveRow(w);
    // Still one message: the second save succeeds without a box.
    EXPECT_EQ(shown.shown().size(), 1u);
    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("Fecha3"), "tres");
    // The stored first date is the one Calcular computed, not the seeded "uno".
    EXPECT_EQ(stored[0].value("Fecha1"), "16/05/2023");
}

}  // namespace
