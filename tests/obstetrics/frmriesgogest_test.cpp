/*
 * Tests the gestational-risk checklist: first the score helpers on their own, then the window
 * opened from the menu tree. The fixture opens the window by clicking its tree node, looks
 * controls up by object name, and clicks each box at its centre the way a user would. The window
 * tests check the layout in twips, that each tick adds 1.61 to the shown text, and that the slider
 * follows the score. They also check that Command1 re-enables the tree and closes the window, so a
 * reopened window starts with nothing ticked.
 */
#include "obstetrics/frmriesgogest.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include "printers.h"
#include "wait.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <random>
#include <set>

namespace {

const QLocale kMexico(QLocale::Spanish, QLocale::Mexico);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// Each step starts from the text already shown, not from an exact running total, so ticking and
// then unticking back to nothing gives "-.00" rather than "0.00".
TEST(Riesgo, EachStepStartsFromTheRoundedText)
{
    const std::tuple<const char*, bool, const char*> steps[] = {
        {"0.00", true, "1.61"}, {"1.61", true, "3.22"},   {"3.22", false, "1.61"},   {"1.61", false, "-.00"},
        {"-.00", true, "1.61"}, {"98.21", true, "99.82"}, {"80.50", false, "78.89"},
    };
    for (const auto& [before, ticked, after] : steps)
        EXPECT_EQ(riesgo::nextScore(before, ticked, kMexico), after) << before << (ticked ? " +" : " -");
    // The locale decides the decimal separator for both the text read in and the text written out.
    EXPECT_EQ(riesgo::nextScore("1,61", true, kGermany), "3,22");
}

// Ties go to the even neighbour, so "80.50" gives 80, while "99.82" rounds up to the maximum of
// 100.
TEST(Riesgo, SliderIsTheScoreRoundedHalfToEven)
{
    const std::pair<const char*, int> cases[] = {
        {"0.00", 0}, {"1.61", 2}, {"3.22", 3}, {"4.83", 5}, {"-.00", 0}, {"80.50", 80}, {"82.11", 82}, {"99.82", 100},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(riesgo::sliderValue(text, kMexico), value) << text;
}

class FrmRiesgoGestTest : public WindowTest {
protected:
    frmriesgogest* open()
    {
        // Deleting deferred widgets first means a window unloaded in an earlier round cannot be
        // found by window() after the tree click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->tree()->nodeClick("RiesgoGest");
        frmriesgogest* w = window();
        // Throwing stops tests that ignore the returned pointer before they touch a missing
        // window.
        if (!w)
            throw std::runtime_error("frmriesgogest did not open");
        return w;
    }
    frmriesgogest* window() { return WindowTest::window<frmriesgogest>(); }
    win::CheckBox* chkriesgest(int i) { return control<win::CheckBox>(window(), win::arrayName("chkriesgest", i)); }
    QLineEdit* txtriesgest() { return control<QLineEdit>(window(), "txtriesgest"); }
    QSlider* Slider1() { return control<QSlider>(window(), "Slider1"); }
    // The user's click on a box, on its caption.
    void click(int i)
    {
        win::CheckBox* box = chkriesgest(i);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    }
    QString score() { return txtriesgest()->text(); }
    int slider() { return Slider1()->value(); }
};

TEST_F(FrmRiesgoGestTest, OpensAtLeft500WithAnEmptyChecklist)
{
    // A main window wider than the default, so the centring and the tree's left edge differ.
    menu->resize(menu->width() + 200, menu->height());
    frmriesgogest* w = open();
    EXPECT_EQ(w->windowTitle(), "Riesgo Gestacional");
    // The outer size less the borders and caption (11055 x 6765), grown to hold the score's controls.
    EXPECT_NEAR(twips::width(w->client()), 11400, 15);
    EXPECT_NEAR(twips::height(w->client()), 7095, 15);
    // The window sits at 500 twips from the left even though the main window was widened, so it is
    // not centred.
    EXPECT_NEAR(w->leftTw(), 500, 15);
    EXPECT_EQ(w->topTw(), 0);
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(score(), "0.00");
    EXPECT_TRUE(txtriesgest()->isReadOnly());
    EXPECT_EQ(slider(), 0);
    EXPECT_EQ(Slider1()->minimum(), 0);
    EXPECT_EQ(Slider1()->maximum(), 100);
    EXPECT_EQ(Slider1()->tickInterval(), 10);

    std::set<QString> captions;
    for (int i = 0; i < riesgo::kFactors; ++i) {
        win::CheckBox* box = chkriesgest(i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->objectName(), win::arrayName("chkriesgest", i));
        EXPECT_EQ(box->value(), 0) << i;
        captions.insert(box->text());
    }
    // Any duplicate caption would make the set smaller than 62.
    EXPECT_EQ(captions.size(), 62u);
    EXPECT_EQ(chkriesgest(0)->text(), "Primípara menor de 15 años");
    EXPECT_EQ(chkriesgest(18)->text(), "Otras Enfermedades herediatrias");
    EXPECT_EQ(chkriesgest(49)->text(), "Enfermedades psiquiátricas");
    EXPECT_EQ(chkriesgest(60)->text(), "RPM");
    EXPECT_EQ(w->findChild<QLabel*>("lblriesgest_1")->text(), "Grupo B (Antecedentes Socioeconómicos)");
}

TEST_F(FrmRiesgoGestTest, BoxesLieInsideTheWindowWithoutOverlappingAndTheirCaptionsFit)
{
    frmriesgogest* w = open();
    const QRect area = w->client()->rect();
    for (int i = 0; i < riesgo::kFactors; ++i) {
        win::CheckBox* check = chkriesgest(i);
        const QRect box = check->geometry();
        EXPECT_TRUE(area.contains(box)) << i;
        // The caption, wrapped beside the indicator, within the box.
        QStyleOptionButton option;
        option.initFrom(check);
        // The caption starts after the indicator's right edge plus the label spacing, so only the
        // rest of the box width is left for wrapped text.
        const int indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).right() + 1
            + check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, check);
        const QRect text =
            QFontMetrics(check->font())
                .boundingRect(QRect(0, 0, box.width() - indicator, 1000), Qt::TextWordWrap, check->text());
        EXPECT_LE(text.width(), box.width() - indicator) << check->text().toStdString();
        EXPECT_LE(text.height(), box.height()) << check->text().toStdString();
        // Starting at i + 1 checks each pair of boxes only once.
        for (int j = i + 1; j < riesgo::kFactors; ++j)
            EXPECT_FALSE(box.intersects(chkriesgest(j)->geometry())) << i << " " << j;
    }
    for (const char* name : {"txtriesgest", "Slider1", "Command1"})
        EXPECT_TRUE(area.contains(w->findChild<QWidget*>(name)->geometry())) << name;
}

TEST_F(FrmRiesgoGestTest, EachTickAdds161AndMovesTheSlider)
{
    open();
    // The three boxes lie far apart in the list, yet each tick adds the same 1.61: 1.61, 3.22,
    // 4.83, with the slider at 2, 3 and 5.
    const std::tuple<int, const char*, int> ticks[] = {{0, "1.61", 2}, {33, "3.22", 3}, {61, "4.83", 5}};
    for (const auto& [box, text, value] : ticks) {
        click(box);
        EXPECT_EQ(score(), text);
        EXPECT_EQ(slider(), value);
    }
}

TEST_F(FrmRiesgoGestTest, AllBoxesReach9982AndTheSliderItsEnd)
{
    open();
    // 50 ticks of 1.61 give 80.50.
    for (int i = 0; i < 50; ++i)
        click(i);
    EXPECT_EQ(score(), "80.50");
    EXPECT_EQ(slider(), 80);  // a half goes to the even neighbour
    for (int i = 50; i < riesgo::kFactors; ++i)
        click(i);
    // All the boxes together, 62 × 1.61, give 99.82, which the slider rounds to 100.
    EXPECT_EQ(score(), "99.82");
    EXPECT_EQ(slider(), 100);
}

TEST_F(FrmRiesgoGestTest, UntickingEverythingShowsTheNegativeZero)
{
    ASSERT_NE(open(), nullptr);
    click(5);
    click(40);
    EXPECT_EQ(score(), "3.22");
    click(5);
    EXPECT_EQ(score(), "1.61");
    EXPECT_EQ(slider(), 2);
    click(40);
    // Two subtractions from the rounded text leave the negative zero, while the slider shows 0.
    EXPECT_EQ(score(), "-.00");
    EXPECT_EQ(slider(), 0);
    // A box set from code raises the same Click.
    chkriesgest(12)->setValue(1);
    EXPECT_EQ(score(), "1.61");
    EXPECT_EQ(slider(), 2);
}

TEST_F(FrmRiesgoGestTest, TheOrderOfTheClicksDoesNotMatter)
{
    // Eleven boxes give 11 × 1.61 = 17.71. The fixed seed 7 makes the three shuffled orders the
    // same on every run.
    std::vector<int> set = {3, 17, 22, 29, 41, 48, 55, 60, 61, 0, 9};
    std::mt19937 random(7);
    QString first;
    for (int round = 0; round < 3; ++round) {
        open();
        std::shuffle(set.begin(), set.end(), random);
        for (int i : set)
            click(i);
        // and a box ticked and unticked on the way
        click(1);
        click(1);
        if (round == 0)
            first = score();
        EXPECT_EQ(score(), first) << round;
        // Unloading makes the next open() build a fresh window with every box cleared.
        window()->unload();
    }
    EXPECT_EQ(first, "17.71");
}

TEST_F(FrmRiesgoGestTest, SalirForgetsEverythingAndDoesNotBringTheTreeForward)
{
    frmriesgogest* w = open();
    click(7);
    // Another child window is made active so it stacks above the tree, and closing the form must
    // not raise the tree over it.
    auto* other = new ChildWindow(menu->context(), "FrmOtra", "Otra", 3000, 1500);
    other->show();
    menu->mdiArea()->setActiveSubWindow(other);
    auto stackIndex = [this](QMdiSubWindow* s) {
        return menu->mdiArea()->subWindowList(QMdiArea::StackingOrder).indexOf(s);
    };
    ASSERT_LT(stackIndex(menu->tree()), stackIndex(other));

    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(menu->tree()->isEnabled());
    // Closing finishes later than the click, so the test waits for the window to disappear.
    EXPECT_EVENTUALLY(window() == nullptr);
    // Pending events are run so that any raising of the tree happens before the stacking order is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_LT(stackIndex(menu->tree()), stackIndex(other));
    other->unload();

    // Reopening shows that the earlier tick on box 7 and the score were not kept.
    w = open();
    EXPECT_EQ(score(), "0.00");
    EXPECT_EQ(slider(), 0);
    EXPECT_EQ(chkriesgest(7)->value(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
