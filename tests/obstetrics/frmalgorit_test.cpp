/*
 * Tests the algorithm viewer. The fixture opens it from the tree node "Algo", and pick() chooses a
 * list entry the way a user does, while a recording shell collects every path the window asks the
 * system to open. The window tests check the list, placement and tree state, that each pick opens
 * its file again, and that closing re-enables the tree. The last test calls the static path
 * builder directly, with no window.
 */
#include "obstetrics/frmalgorit.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/shell.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QSet>

#include <iterator>
#include <utility>

namespace {

// The list as the window shows it, each entry with the file it opens.
const std::pair<QString, QString> kList[] = {
    {"Aborto", "Aborto.jpg"},
    {"Desprendimiento Prematuro de Placenta Normoinserta", "DPPN.jpg"},
    {"Diagnóstico Colposcópico", "DC.htm"},
    {"Embarazo Ectópico", "EE.jpg"},
    {"Etiopatogenia del Síndrome X Cardiaco", "ESXC.jpg"},
    {"Galactosemia", "Galactosemia.jpg"},
    {"Hemorragia Obstétrica", "HO.jpg"},
    {"Hemorragia Postparto", "HP.jpg"},
    {"Hepatitis A", "Hepatitis.jpg"},
    {"HIV Adultos", "hiv_a.jpg"},
    {"HIV niños", "hiv_n.jpg"},
    {"Metaplasia Escamosa Incipiente", "MEI.jpg"},
    {"Síndrome Premenstrual", "spm.jpg"},
};

// Each test starts with the viewer open from the "Algo" node and the tree disabled.
class Algorithms : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        menu->tree()->nodeClick("Algo");
        window = menu->context().windows().find<FrmAlgorit>();
        ASSERT_NE(window, nullptr);
    }
    void pick(const QString& text)
    {
        win::ComboBox* combo = control<win::ComboBox>(window, "Combo1");
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction,
        // so the signal is emitted by hand to run the window's handler.
        emit combo->activated(index);  // the user's pick
    }

    // Collects, in order, every path the window asks to open; the tests read it through opened().
    win::RecordingShell shell;
    FrmAlgorit* window = nullptr;
};

TEST_F(Algorithms, OpensWithItsListAndTheTreeDisabled)
{
    EXPECT_EQ(window->windowTitle(), "Algoritmo de Diagnóstico");
    win::ComboBox* combo = control<win::ComboBox>(window, "Combo1");
    EXPECT_EQ(combo->text(), "Seleccione uno");
    // Sorted without regard to case: "Hemorragia ..." and "Hepatitis A" come before "HIV ...".
    QStringList shown, expected;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    for (const auto& [entry, file] : kList)
        expected << entry;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(window->findChild<QLabel*>("Label1")->text(), "Algoritmos");
    EXPECT_FALSE(menu->tree()->isEnabled());
    // Position in twips, allowing 15 twips for rounding to pixels.
    EXPECT_NEAR(window->topTw(), 200, 15);
    EXPECT_NEAR(window->leftTw(), 500, 15);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(shell.opened().isEmpty());
}

TEST_F(Algorithms, PickingAnEntryOpensItsFileEachTime)
{
    pick("Diagnóstico Colposcópico");
    pick("Aborto");
    // The same entry picked twice opens its file twice: nothing suppresses a repeat.
    pick("Aborto");
    ASSERT_EQ(shell.opened().size(), 3);
    const QString folder = host.layout().moduleFolder() + "/Algoritmos/";
    EXPECT_EQ(shell.opened()[0], folder + "DC.htm");
    EXPECT_EQ(shell.opened()[1], folder + "Aborto.jpg");
    EXPECT_EQ(shell.opened()[2], folder + "Aborto.jpg");
    for (const QString& path : shell.opened())
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(window->isVisible());  // the window stays for further algorithms
}

TEST_F(Algorithms, EachEntryOpensItsOwnFile)
{
    const QString folder = host.layout().moduleFolder() + "/Algoritmos/";
    for (const auto& [entry, file] : kList)
        pick(entry);
    // Thirteen picks give thirteen opens, in list order.
    ASSERT_EQ(shell.opened().size(), std::size(kList));
    for (size_t i = 0; i < std::size(kList); ++i) {
        const QString& path = shell.opened()[int(i)];
        EXPECT_EQ(path, folder + kList[i].second) << kList[i].first.toStdString();
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    // The set of paths has as many members as the list, so no two entries share a file.
    EXPECT_EQ(QSet<QString>(shell.opened().begin(), shell.opened().end()).size(), std::ssize(kList));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Algorithms, ClosingItEnablesTheTree)
{
    window->close();
    EXPECT_TRUE(menu->tree()->isEnabled());
}

TEST(AlgorithmPath, FolderRulesAndUnknownTexts)
{
    struct Case {
        QString folder, text, path;
    } cases[] = {
        {"C:\\Prog\\Varoze_Raz", "HIV niños", "C:\\Prog\\Varoze_Raz\\Algoritmos\\hiv_n.jpg"},
        {"D:\\", "Galactosemia", "D:\\Algoritmos\\Galactosemia.jpg"},
        {"/opt/m", "Seleccione uno", "/opt/m\\Algoritmos\\"},  // no entry: the folder itself
        {"/opt/m", "aborto", "/opt/m\\Algoritmos\\"},          // compared case-sensitively
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrmAlgorit::algorithmPath(c.folder, c.text), c.path) << c.text.toStdString();
}

}  // namespace
