/*
 * Tests the cephalic index calculator in two layers. cephalic::compute takes the DBP and DFO texts
 * and a locale and returns either a message or the index text with its class; FrmCalcIndice,
 * driven through its text boxes and buttons, shows that outcome. The table test fixes the order of
 * the input checks, the numeric forms read, the class limits and the overflow cases. The window
 * tests check its layout, that a failed check keeps the earlier result, and that Salir closes it
 * with the tree re-enabled but not raised.
 */
#include "obstetrics/frmcalcindice.h"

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

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The point is the decimal separator under this locale, the comma under the German one.
const QLocale kMexico(QLocale::Spanish, QLocale::Mexico);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// ---- Calcular ----

struct CalcCase {
    // A case expects either a message with an empty index and class, or an empty message with both
    // filled.
    const char* dbp;
    const char* dfo;
    const char* message;  // or the index and class below
    const char* index;
    const char* clase;
};

// The exact texts of the message boxes the checks show; the window test compares them in the order
// shown.
const char* const kDbp = "¡Ingrese el DBP!";
const char* const kDfo = "¡Ingrese el DFO!";
const char* const kDbpNum = "¡Ingrese sólo valores numéricos en DBP!";
const char* const kDfoNum = "¡Ingrese sólo valores numéricos en DFO!";
const char* const kZero = "¡No se puede dividir entre cero!";
const char* const kRange = "¡El DFO debe estar entre -32768 y 32767!";
const char* const kCannot = "¡No se puede calcular el índice con estos valores!";

TEST(Cephalic, ChecksInTheirOrderThenIndexAndClass)
{
    // Index is DBP / DFO * 100, e.g. 8.5 / 10.2 * 100 = 83.3333333333333. The class is Normal from
    // 70 to 85.99 and Anormal outside, checked on the text shown: 18.06 / 21 * 100 is
    // 85.999999999999986, shown as 86 and so Anormal. A DFO of 0.5 or -0.5 counts as zero, while
    // 0.6 passes that check and divides as it is: 85 / 0.6 * 100 = 14166.6666666667.
    const CalcCase cases[] = {
        // the checks, in order
        {"", "", kDbp, "", ""},
        {"", "x", kDbp, "", ""},
        {"85", "", kDfo, "", ""},
        {"x", "", kDfo, "", ""},
        {"x", "y", kDbpNum, "", ""},
        {"x", "100", kDbpNum, "", ""},
        {"85", "x", kDfoNum, "", ""},
        {" ", "100", kDbpNum, "", ""},
        {"85", "0", kZero, "", ""},
        {"85", "0.5", kZero, "", ""},
        {"85", "-0.5", kZero, "", ""},
        {"x", "0", kDbpNum, "", ""},
        // a divisor that rounds to 1 divides as it is
        {"85", "0.6", "", "14166.6666666667", " Anormal"},
        {"85", "100", "", "85", " Normal"},
        {"8.5", "10.2", "", "83.3333333333333", " Normal"},
        {"1,000", "1,250", "", "80", " Normal"},
        // the platform's numeric test, as the calculators read a cycle
        {"(85)", "100", "", "-85", " Anormal"},
        {"&H55", "100", "", "85", " Normal"},
        {"$85", "100", "", "85", " Normal"},
        {"85", "1,00", kDfoNum, "", ""},
        // a decimal comma is no number under a locale whose decimal separator is the point
        {"8,5", "10.2", kDbpNum, "", ""},
        {"8.5", "10,2", kDfoNum, "", ""},
        // the class limits
        {"70", "100", "", "70", " Normal"},
        {"69.99", "100", "", "69.99", " Anormal"},
        {"85.99", "100", "", "85.99", " Normal"},
        {"86", "100", "", "86", " Anormal"},
        {"200", "100", "", "200", " Anormal"},
        {"-80", "100", "", "-80", " Anormal"},
        {"80", "-100", "", "-80", " Anormal"},
        {"-0", "5", "", "0", " Anormal"},
        // the class follows the text shown: 85.999999999999986 shows 86, 69.999999999999986 shows 70
        {"18.06", "21", "", "86", " Anormal"},
        {"18.9", "27", "", "70", " Normal"},
        // beyond what can be computed or classed
        {"85", "32767.4", "", "0.259404163894603", " Anormal"},
        {"85", "32767.5", kRange, "", ""},
        {"85", "-32769", kRange, "", ""},
        {"85", "-32768.5", "", "-0.259395456001953", " Anormal"},
        {"1e307", "1", kCannot, "", ""},
        {"1e306", "0.51", kCannot, "", ""},
        {"1e30", "1", kCannot, "", ""},
        {"1e26", "1", "", "1E+28", " Anormal"},
    };
    // Each case runs under the Mexican locale, so the point is the decimal separator and the comma
    // only groups thousands.
    for (const CalcCase& c : cases) {
        const cephalic::Outcome out = cephalic::compute(QString::fromUtf8(c.dbp), QString::fromUtf8(c.dfo), kMexico);
        const std::string label = std::string(c.dbp) + " / " + c.dfo;
        EXPECT_EQ(out.message, QString::fromUtf8(c.message)) << label;
        EXPECT_EQ(out.index, QString::fromUtf8(c.index)) << label;
        EXPECT_EQ(out.classText, QString::fromUtf8(c.clase)) << label;
    }
}

TEST(Cephalic, ReadsAndShowsInTheUsersLocale)
{
    // Under the German locale the comma is decimal and the result is shown with a comma too.
    const cephalic::Outcome out = cephalic::compute("8,5", "10,2", kGermany);
    EXPECT_EQ(out.index, "83,3333333333333");
    EXPECT_EQ(out.classText, " Normal");
    // The point is the German group separator, which stands only between groups of three digits.
    EXPECT_EQ(cephalic::compute("8.5", "10", kGermany).message, cephalic::compute("x", "10", kGermany).message);
    // The point groups thousands here: 8.500 reads as 8500, and 8500 / 10 * 100 = 85000.
    EXPECT_EQ(cephalic::compute("8.500", "10", kGermany).index, "85000");
}

// ---- The window ----

class FrmCalcIndiceTest : public WindowTest {
protected:
    FrmCalcIndice* open()
    {
        // Flushes deferred deletions so a window unloaded earlier is destroyed before the node is
        // clicked again and the new window looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->tree()->nodeClick("Indice Cef");
        FrmCalcIndice* w = window();
        // Throws rather than ASSERTs because an ASSERT in a value-returning helper cannot return.
        if (!w)
            throw std::runtime_error("FrmCalcIndice did not open");
        return w;
    }
    FrmCalcIndice* window() { return WindowTest::window<FrmCalcIndice>(); }
    QLineEdit* txtIndc() { return control<QLineEdit>(window(), "txtIndc"); }
    QLabel* LblIndc() { return control<QLabel>(window(), "LblIndc"); }
    // Text1(0) is the DBP box and Text1(1) the DFO box; each is cleared and typed into with real
    // keys before Command1 (Calcular) is clicked.
    void calcular(const QString& dbp, const QString& dfo)
    {
        FrmCalcIndice* w = window();
        for (int i = 0; i < 2; ++i) {
            w->Text1(i)->clear();
            QTest::keyClicks(w->Text1(i), i == 0 ? dbp : dfo);
        }
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
};

TEST_F(FrmCalcIndiceTest, OpensCentredAtTop1500WithTheTreeDisabled)
{
    FrmCalcIndice* w = open();
    EXPECT_EQ(w->windowTitle(), "Índice Cefálico");
    EXPECT_EQ(w->findChild<QGroupBox*>("Frame1")->title(), "Índice Cefálico");
    // The inside is the outer size less the borders and caption, grown in height to hold the frame.
    EXPECT_NEAR(twips::width(w->client()), 4680 - 90, 15);
    EXPECT_NEAR(twips::height(w->client()), 2640, 15);
    EXPECT_TRUE(w->client()->rect().contains(w->findChild<QGroupBox*>("Frame1")->geometry()));
    EXPECT_EQ(w->topTw(), 1500);
    // Centred across the menu: half the menu width less half the window width, within 15 twips.
    EXPECT_NEAR(w->leftTw(), menu->widthTw() / 2.0 - w->widthTw() / 2.0, 15);
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // Six characters at most per input box.
    EXPECT_EQ(w->Text1(0)->maxLength(), 6);
    EXPECT_EQ(w->Text1(1)->maxLength(), 6);
    EXPECT_TRUE(txtIndc()->isReadOnly());
    EXPECT_EQ(txtIndc()->text(), "");
    EXPECT_EQ(LblIndc()->text(), "");
}

TEST_F(FrmCalcIndiceTest, AFailedCheckKeepsTheEarlierResultAndANewOneReplacesIt)
{
    ASSERT_NE(open(), nullptr);
    calcular("85", "100");
    EXPECT_EQ(txtIndc()->text(), "85");
    EXPECT_EQ(LblIndc()->text(), " Normal");
    EXPECT_TRUE(boxes.shown().empty());

    for (const auto& [dbp, dfo] :
         {std::pair{"85", "0.5"}, std::pair{"", "x"}, std::pair{"1e30", "1"}, std::pair{"85", "40000"}}) {
        calcular(dbp, dfo);
        EXPECT_EQ(txtIndc()->text(), "85") << dbp << " / " << dfo;
        EXPECT_EQ(LblIndc()->text(), " Normal") << dbp << " / " << dfo;
    }
    // One OK-only, untitled box per failure, in the order the inputs were tried.
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.texts(), (QStringList{kZero, kDbp, kCannot, kRange}));
    for (const win::MessageBoxRecord& box : boxes.shown()) {
        EXPECT_EQ(box.style, win::vbOKOnly);
        EXPECT_EQ(box.title, "");
    }

    // 60 / 100 * 100 = 60, below 70, so a fresh result replaces the kept one with Anormal.
    calcular("60", "100");
    EXPECT_EQ(txtIndc()->text(), "60");
    EXPECT_EQ(LblIndc()->text(), " Anormal");
}

TEST_F(FrmCalcIndiceTest, SalirUnloadsAndEnablesTheTreeWithoutBringingItForward)
{
    FrmCalcIndice* w = open();
    calcular("85", "100");
    // Another window above the tree, as when a second window was opened beside this one.
    auto* other = new ChildWindow(menu->context(), "FrmOtra", "Otra", 3000, 1500);
    other->show();
    menu->mdiArea()->setActiveSubWindow(other);
    auto stackIndex = [this](QMdiSubWindow* s) {
        return menu->mdiArea()->subWindowList(QMdiArea::StackingOrder).indexOf(s);
    };
    // Indexes in stacking order rise toward the front, so the tree starts behind the other window.
    ASSERT_LT(stackIndex(menu->tree()), stackIndex(other));

    // Command2 is Salir.
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window is deleted later, so the test waits for the lookup to come back empty.
    EXPECT_EVENTUALLY(window() == nullptr);
    QCoreApplication::processEvents();
    // The tree is enabled but stays behind the other window.
    EXPECT_LT(stackIndex(menu->tree()), stackIndex(other));
    other->unload();

    // Reopened, it starts afresh.
    w = open();
    EXPECT_EQ(txtIndc()->text(), "");
    EXPECT_EQ(LblIndc()->text(), "");
    EXPECT_EQ(w->Text1(0)->text(), "");
}

}  // namespace
