/*
 * Tests the external-examination window against its AscultaEx rows for patient 1, through the
 * WindowTest fixture. Each test seeds rows, opens the window from the menu, drives it with clicks
 * and typed text, and then checks both the visible state and the rows read back. A grid pick does
 * not show its row at once: it starts Timer1, and the detail view appears only when that timer
 * fires, so tests either wait for it or act before it. The fixture's boxes object holds queued
 * answers for the window's message boxes and records every box shown.
 */
#include "gynecology/frmausexterna.h"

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
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

// kN follows the window's own count of findings, so the column list and every array below stay the
// same size as the window's boxes.
constexpr int kN = FrmAusExterna::kFindings;
// The table's column names in box order: box i is stored in column i, which is why typed findings
// and the stored texts can be compared array to array.
const char* const kColumns[kN] = {"Pilosidad", "Labios",          "Clitoris",       "Meato Uretral", "GIBartholin",
                                  "Himen",     "EstaticaPelvica", "IncontUrinaria", "Abdomen"};

using Findings = std::array<QString, kN>;

// Tags each finding with its row and column. For example, findings("a") gives "a 0" through "a 8",
// so the first letter names the seeded row and the digit names the column; the first test uses
// this to rebuild an untouched row's ninth value.
Findings findings(const QString& prefix)
{
    Findings f;
    for (int i = 0; i < kN; ++i)
        f[i] = QString("%1 %2").arg(prefix).arg(i);
    return f;
}

// One AscultaEx row as read back. nulls starts all false and is set per column, so a Null column
// reads as texts "" with nulls true.
struct Stored {
    QDateTime fecha;
    Findings texts;
    std::array<bool, kN> nulls{};
};

class AusExterna : public WindowTest {
protected:
    // A row for patient 1, its date as the window writes it; no findings: every column Null.
    void seed(const QString& fecha, const std::optional<Findings>& texts = std::nullopt)
    {
        // Columns left out of values are never written, so they stay Null.
        support::Values values{{"ID", 1}, {"Fecha", fecha}};
        if (texts) {
            for (int i = 0; i < kN; ++i)
                values[kColumns[i]] = (*texts)[i];
        }
        addRow("AscultaEx", values);
    }
    // Ordered by Fecha, so index 0 is the earliest examination; the tests compare positions
    // against that order.
    std::vector<Stored> stored()
    {
        std::vector<Stored> all;
        for (const support::Values& row : rows("SELECT * FROM AscultaEx WHERE ID = 1 ORDER BY Fecha")) {
            Stored s;
            s.fecha = row.at("Fecha").toDateTime();
            for (int i = 0; i < kN; ++i) {
                const QVariant v = row.at(kColumns[i]);
                // A column read back as an invalid QVariant is taken as Null; toString then gives
                // "".
                s.nulls[i] = !v.isValid();
                s.texts[i] = v.toString();
            }
            all.push_back(s);
        }
        return all;
    }

    FrmAusExterna* open() { return WindowTest::open<FrmAusExterna>("Externa"); }
    FrmAusExterna* window() { return WindowTest::window<FrmAusExterna>(); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    QLineEdit* box(int i) { return control<QLineEdit>(window(), win::arrayName("TxtAusExt", i)); }
    QLabel* label(int i) { return control<QLabel>(window(), win::arrayName("LblAusExt", i)); }
    // A click on the row, then the wait for the deferred display.
    void pick(int row)
    {
        pickRow(window()->grid()->view(), row);
        // Processes events until Timer1 has fired and the detail frame shows. The test fails if
        // QTest::qWaitFor's timeout passes first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return inDetail(); }));
    }
    // The first test treats this as the row that a pick shows and that "Guardar" writes.
    int currentRow() { return window()->grid()->model()->currentRow(); }
    QString gridText(int row) { return window()->grid()->model()->index(row, 0).data().toString(); }
    void typeAll(const Findings& f)
    {
        for (int i = 0; i < kN; ++i) {
            QLineEdit* b = box(i);
            // selectAll before insert replaces the whole text, including the single space the
            // empty state leaves in each box.
            b->selectAll();
            b->insert(f[i]);
        }
    }
    Findings shownTexts()
    {
        Findings f;
        for (int i = 0; i < kN; ++i)
            f[i] = box(i)->text();
        return f;
    }
    // Both frames are checked, so a moment when both are shown or both are hidden does not count
    // as the detail view.
    bool inDetail() { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
    void expectListView()
    {
        FrmAusExterna* w = window();
        EXPECT_TRUE(w->listFrame()->isVisible());
        EXPECT_FALSE(w->detailFrame()->isVisible());
        // The list view's geometry is in twips: 4155 by 8040, at the top, and centred on the menu
        // within 15 twips. For example, a menu 12000 twips wide gives a left of 6000 − 2077.5 =
        // 3922.5.
        EXPECT_EQ(w->widthTw(), 4155);
        EXPECT_EQ(w->heightTw(), 8040);
        EXPECT_EQ(w->topTw(), 0);
        EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 4155 / 2.0, 15);
        // In the list view, Agregar, Eliminar and Salir show, while the detail view's save and
        // cancel buttons are hidden.
        for (const char* name : {"Command1", "CmdEliminar", "CmdAusExt_0"})
            EXPECT_TRUE(button(name)->isVisible()) << name;
        for (const char* name : {"CmdAusExt_1", "CmdCancel"})
            EXPECT_FALSE(button(name)->isVisible()) << name;
    }
};

// A click on an examination and, straight after (before Timer1), "Agregar" or "Eliminar": the pick is
// dropped, "Agregar" shows nine empty boxes whose save adds a row, "Eliminar" asks first and takes
// only the picked row, and a later "Guardar" writes the examination the detail view shows.
TEST_F(AusExterna, AgregarOrEliminarRightAfterAPick)
{
    // Each case starts from the same three rows, so one iteration's add or delete cannot leak into
    // the next.
    enum class Then { Agregar, EliminarSi, EliminarNo };
    const Then cases[] = {Then::Agregar, Then::EliminarSi, Then::EliminarNo};
    for (Then then : cases) {
        SCOPED_TRACE(int(then));
        deleteRows("SELECT * FROM AscultaEx WHERE ID = 1");
        seed("01,02,2024 10:00", findings("a"));
        seed("02,02,2024 10:00", findings("b"));
        seed("03,02,2024 10:00", findings("c"));
        // Clears the shown-box log and any unused queued answer left by the previous iteration.
        boxes.clear();
        FrmAusExterna* w = open();
        ASSERT_NE(w, nullptr);
        // Row 1 is the "b" row, because the grid lists the rows earliest first.
        pickRow(w->grid()->view(), 1);
        ASSERT_TRUE(w->rowPickTimer()->isActive());
        // Straight on, with no event processing in between: Timer1 cannot have fired yet.
        std::vector<QString> left = {"a 0", "b 0", "c 0"};
        if (then == Then::Agregar) {
            ASSERT_TRUE(w->rowPickTimer()->isActive());
            click("Command1");
            // Lets Timer1's interval pass. If the dropped pick were still pending, it would show
            // the "b" row now and break the checks that follow.
            waitPastInterval(w->rowPickTimer()->interval());
            EXPECT_TRUE(button("CmdAusExt_1")->isVisible());
            EXPECT_FALSE(button("cmdguardar")->isVisible());
            // Findings{} is nine empty strings, so no finding of the picked row reached the boxes.
            EXPECT_EQ(shownTexts(), Findings{});
            typeAll(findings("d"));
            click("CmdAusExt_1");
            // The expected order puts the new row after the three seeded ones.
            left.push_back("d 0");
        } else {
            // The answer is queued before the click, because the question is asked inside the
            // click and takes the queued reply.
            boxes.queue(then == Then::EliminarSi ? win::vbYes : win::vbNo);
            ASSERT_TRUE(w->rowPickTimer()->isActive());
            click("CmdEliminar");
            EXPECT_EQ(boxes.texts(), QStringList{"¿Realmente desea eliminar esta auscultación?"});
            waitPastInterval(w->rowPickTimer()->interval());
            expectListView();
            if (then == Then::EliminarSi)
                left.erase(left.begin() + 1);
        }
        std::vector<QString> firsts;
        for (const Stored& row : stored())
            firsts.push_back(row.texts[0]);
        EXPECT_EQ(firsts, left);

        // The current row is the one a pick shows and "Guardar" writes.
        pick(currentRow());
        const Findings shown = shownTexts();
        box(8)->setText("editado");
        click("cmdguardar");
        // Only the row that was shown gets the edit. Every other row still ends in its own " 8",
        // for example "c 8" for the "c" row.
        for (const Stored& row : stored()) {
            if (row.texts[0] == shown[0]) {
                EXPECT_EQ(row.texts[8], "editado");
            } else {
                EXPECT_EQ(row.texts[8], row.texts[0].left(1) + " 8");
            }
        }
        click("CmdAusExt_0");
        // Flushes deferred deletions, so the closed window is destroyed before the next iteration
        // opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AusExterna, OpensAtTheFirstRowAndAnImmediateDeleteTakesIt)
{
    // The rows are seeded out of date order, to show that the grid sorts them: the 2023 "a" row
    // comes first.
    seed("05,03,2024 10:30", findings("b"));
    seed("20,01,2023 08:05", findings("a"));
    seed("02,11,2024 17:45", findings("c"));
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Auscultación Externa");
    EXPECT_FALSE(menu->tree()->isEnabled());
    expectListView();
    EXPECT_EQ(w->detailFrame()->objectName(), "FraAusExt");
    EXPECT_EQ(w->detailFrame()->title(), "Auscultación Externa ");
    EXPECT_EQ(w->listFrame()->objectName(), "Frame1");
    EXPECT_EQ(w->grid()->caption(), "Auscultaciones Externa");
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), "Fecha Auscult.");
    // The date alone, although the rows carry the time.
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    EXPECT_EQ(gridText(0), win::shortDateText(QDate(2023, 1, 20)));
    EXPECT_EQ(currentRow(), 0);
    for (int i = 0; i < kN; ++i)
        EXPECT_TRUE(box(i)->isEnabled()) << i;

    // Eliminar with no pick still asks, and then deletes the current row 0 (the "a" row). That
    // leaves "b" then "c", with row 0 current again.
    boxes.queue(win::vbYes);
    click("CmdEliminar");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¿Realmente desea eliminar esta auscultación?");
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_EQ(boxes.shown()[0].title, "");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts[0], "b 0");
    EXPECT_EQ(rows[1].texts[0], "c 0");
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(AusExterna, LabelsAndBoxes)
{
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    // The labels carry accents that the column names in kColumns do not.
    const char* const labels[kN] = {"Pilosidad",     "Labios", "Clítoris",         "Meato Uretral",
                                    "GI. Bartholin", "Himen",  "Estática Pélvica", "Incontinencia urinaria",
                                    "Abdomen"};
    for (int i = 0; i < kN; ++i) {
        EXPECT_EQ(label(i)->text(), QString::fromUtf8(labels[i]));
        EXPECT_NE(w->findChild<QLineEdit*>(QString("TxtAusExt_%1").arg(i)), nullptr);
        EXPECT_NE(w->findChild<QLabel*>(QString("LblAusExt_%1").arg(i)), nullptr);
    }
    // The add-save and edit-save buttons share one spot; the other tests show that only one of
    // them is ever visible at a time.
    EXPECT_EQ(button("CmdAusExt_1")->mapTo(w, QPoint()), button("cmdguardar")->mapTo(w, QPoint()));
    EXPECT_EQ(button("CmdAusExt_0")->text(), "Salir");
    EXPECT_EQ(button("CmdCancel")->text(), "Salir");
}

TEST_F(AusExterna, EmptyStateKeepsItsSpacesThroughAgregarAndStoresThem)
{
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    // The empty state: with no rows, only Agregar stays usable, and every box is disabled and
    // holds the given text.
    auto expectEmptyState = [&](const QString& text) {
        EXPECT_FALSE(button("CmdEliminar")->isEnabled());
        EXPECT_FALSE(w->grid()->isEnabled());
        EXPECT_TRUE(button("Command1")->isEnabled());
        for (int i = 0; i < kN; ++i) {
            EXPECT_FALSE(box(i)->isEnabled()) << i;
            EXPECT_EQ(box(i)->text(), text) << i;
        }
    };
    expectEmptyState("");

    click("Command1");
    EXPECT_TRUE(inDetail());
    for (int i = 0; i < kN; ++i)
        EXPECT_TRUE(box(i)->isEnabled()) << i;
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("CmdAusExt_1")->isVisible());
    click("CmdCancel");
    expectListView();
    // After Agregar and then cancel, each box holds a single space instead of being empty.
    expectEmptyState(" ");

    click("Command1");
    for (int i = 0; i < kN; ++i) {
        EXPECT_TRUE(box(i)->isEnabled()) << i;
        EXPECT_EQ(box(i)->text(), " ") << i;
    }
    // Saving the untouched boxes stores that single space in all nine columns, not Null or an
    // empty string.
    click("CmdAusExt_1");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    for (int i = 0; i < kN; ++i)
        EXPECT_EQ(rows[0].texts[i], " ") << kColumns[i];
    expectListView();
    EXPECT_TRUE(button("CmdEliminar")->isEnabled());
    EXPECT_TRUE(w->grid()->isEnabled());

    // Deleting the only row is the empty state again.
    boxes.queue(win::vbYes);
    click("CmdEliminar");
    EXPECT_TRUE(stored().empty());
    expectEmptyState(" ");
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(AusExterna, APickShowsTheRowAfterTheTimerCentredAtTop500)
{
    seed("01,02,2024 09:00", findings("uno"));
    seed("01,03,2024 09:00");  // every finding Null
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    win::OneShotTimer* timer = w->rowPickTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->objectName(), "Timer1");
    // The pick delay is 100 ms, and the timer is idle until a row is picked.
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(timer->isActive());

    pickRow(w->grid()->view(), 0);
    EXPECT_TRUE(timer->isActive());
    // Directly after the click the timer is running and the list still shows.
    EXPECT_FALSE(inDetail());  // not before the tick
    EXPECT_EVENTUALLY(inDetail());
    EXPECT_FALSE(timer->isActive());
    // Detail geometry in twips: 7770 by 4050, about 500 from the top, and centred on the menu like
    // the list view.
    EXPECT_EQ(w->widthTw(), 7770);
    EXPECT_EQ(w->heightTw(), 4050);
    EXPECT_NEAR(w->topTw(), 500, 15);
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - 7770 / 2.0, 15);
    EXPECT_TRUE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("CmdCancel")->isVisible());
    EXPECT_FALSE(button("CmdAusExt_1")->isVisible());
    EXPECT_EQ(shownTexts(), findings("uno"));

    click("CmdCancel");
    expectListView();
    pick(1);
    // A row whose findings are all Null shows nine empty boxes and raises no message box.
    EXPECT_EQ(shownTexts(), Findings{});
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AusExterna, NewExaminationStoresTheNineFindingsWithTheTime)
{
    seed("10,06,2022 12:00", findings("viejo"));
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    // Showing a row first means Agregar must clear the boxes the pick filled.
    pick(0);
    click("CmdCancel");

    click("Command1");
    EXPECT_EQ(shownTexts(), Findings{});
    EXPECT_FALSE(button("cmdguardar")->isVisible());
    EXPECT_TRUE(button("CmdAusExt_1")->isVisible());
    EXPECT_FALSE(button("Command1")->isVisible());
    Findings typed = findings("nuevo");
    typed[3] = "Meato sin lesiones, ñandú";  // the column whose name holds a blank
    // An empty finding is stored and read back as an empty string.
    typed[5] = "";
    typeAll(typed);
    click("CmdAusExt_1");

    EXPECT_TRUE(boxes.shown().empty());
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].texts, typed);
    // Stored to the minute.
    const QDateTime fecha = rows[1].fecha;
    // Drops the seconds and milliseconds. For example, 14:07:33.250 becomes 14:07:00, which is
    // what the stored Fecha must equal.
    const auto minute = [](QDateTime t) {
        t.setTime(QTime(t.time().hour(), t.time().minute()));
        return t;
    };
    EXPECT_EQ(fecha, minute(support::testNow()));
    EXPECT_EQ(fecha.time().second(), 0);

    expectListView();
    EXPECT_EQ(w->grid()->model()->rowCount(), 2);
    EXPECT_EQ(currentRow(), 0);  // the first row, not the new one
    EXPECT_FALSE(inDetail());
}

TEST_F(AusExterna, ExaminationsOfOneDayInTheOrderOfTheirTimes)
{
    seed("05,03,2024 16:40", findings("tarde"));
    seed("05,03,2024 09:15", findings("manana"));
    // 23:59 on the 4th sorts before both rows of the 5th, so the two rows of the 5th land in rows
    // 1 and 2.
    seed("04,03,2024 23:59", findings("antes"));
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->grid()->model()->rowCount(), 3);
    // Both rows show the same date text, so only their times tell them apart; row 1 must be the
    // 09:15 one.
    EXPECT_EQ(gridText(1), gridText(2));
    pick(1);
    EXPECT_EQ(shownTexts(), findings("manana"));
    click("CmdCancel");
    pick(2);
    EXPECT_EQ(shownTexts(), findings("tarde"));
}

TEST_F(AusExterna, EditKeepsTheDateTimeAndThePlace)
{
    seed("01,01,2021 08:30", findings("a"));
    seed("01,01,2022 08:30", findings("b"));
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    pick(0);
    typeAll(findings("editado"));
    click("cmdguardar");
    expectListView();
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 2u);
    // The edit rewrites the findings but keeps Fecha to the minute, and the row keeps its place as
    // the first row.
    EXPECT_EQ(rows[0].fecha, QDateTime(QDate(2021, 1, 1), QTime(8, 30)));
    EXPECT_EQ(rows[0].texts, findings("editado"));
    EXPECT_EQ(rows[1].texts, findings("b"));
    EXPECT_EQ(gridText(0), win::shortDateText(QDate(2021, 1, 1)));
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(AusExterna, RefusedSavesKeepTheRowsTheInputAndTheView)
{
    seed("01,01,2021 08:30", findings("a"));
    FrmAusExterna* w = open();
    ASSERT_NE(w, nullptr);
    // 300 characters is more than the Abdomen column accepts, so the save is refused.
    const QString tooLong(300, u'x');

    click("Command1");
    Findings typed = findings("n");
    typed[8] = tooLong;
    typeAll(typed);
    click("CmdAusExt_1");
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString message = boxes.shown()[0].text;
    // The refusal message starts with '¡' and names the failing column.
    EXPECT_TRUE(message.startsWith(u'¡')) << message.toStdString();
    EXPECT_TRUE(message.contains("Abdomen")) << message.toStdString();
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_TRUE(inDetail());
    EXPECT_TRUE(button("CmdAusExt_1")->isVisible());
    EXPECT_EQ(shownTexts(), typed);
    // The view, the typed text and the table are all left as they were before the save.
    EXPECT_EQ(stored().size(), 1u);

    // Nothing half-added lingers: the corrected save adds exactly one row.
    box(8)->setText("blando");
    click("CmdAusExt_1");
    EXPECT_EQ(stored().size(), 2u);

    // An edit with a too-long first finding is refused in the same way: a second box, still in
    // detail, and row 0 unchanged.
    pick(0);
    box(0)->setText(tooLong);
    click("cmdguardar");
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(inDetail());
    EXPECT_EQ(stored()[0].texts, findings("a"));
}

TEST_F(AusExterna, SalirClosesAndEnablesTheTree)
{
    open();
    click("CmdAusExt_0");
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window closes through a deferred event, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }));
}

}  // namespace
