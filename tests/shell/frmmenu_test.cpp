/*
 * Starts the module's main window against a demo host installation and checks how it comes up.
 * Start-up reads the patient from the command line, finds the database and system folder, and puts
 * the patient's name in the tree header once the 500 ms timer fires. It also checks the tree's
 * keys and expansion, and that a node opens its window only once. The main window must disable the
 * tree while a child window is open and unload every child when it closes. A probe window stands
 * in for a real one, and its static counters record loads and unloads across the tests that reset
 * them.
 */
#include "jet/jet.h"
#include "shell/bootstrap.h"
#include "shell/childwindow.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"
#include "win/system.h"
#include "win/twips.h"

#include <QLabel>

#include "demo_host.h"
#include "wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A window of the module's kind, to see the tree open it and the conventions hold.
class ProbeWindow : public ChildWindow {
public:
    // The name handed to ChildWindow, under which the context's window list finds this window.
    static constexpr char kName[] = "FrmProbe";

    explicit ProbeWindow(ModuleContext& context) : ChildWindow(context, kName, "Prueba", 6000, 3000)
    {
        auto* button = new QPushButton("Salir", client());
        button->setObjectName("cmdSalir");
        // The button ends the window through unloadAndShowTree, which is what re-enables the tree
        // in the test that clicks it.
        connect(button, &QPushButton::clicked, this, [this] { unloadAndShowTree(); });
        ++loads;
    }
    // Counts the unload, then lets ChildWindow do its own unloading.
    void onUnload() override
    {
        ++unloads;
        ChildWindow::onUnload();
    }
    // Shared by every instance and never reset by the fixture, so each test that reads them sets
    // them to zero first.
    static inline int loads = 0;
    static inline int unloads = 0;
};

class Menu : public ::testing::Test {
protected:
    // The tree's node "Indice Cef" opens the probe at 1500 twips from the top.
    std::unique_ptr<FrmMenu> startFor(int patient)
    {
        // The node table holds the single entry "Indice Cef", so every other key in the tree opens
        // nothing.
        auto menu = std::make_unique<FrmMenu>(host::commandLineFor(patient),
                                              Frmmenuopt::Nodes{Frmmenuopt::opens<ProbeWindow>("Indice Cef", 1500)});
        // The result is kept in started because tests check it after startFor has returned the
        // window.
        started = menu->start();
        return menu;
    }
    QString headerAfterTimer(FrmMenu& menu)
    {
        // Waits until the load timer has fired and stopped; the header holds only "Paciente:"
        // until then.
        EXPECT_EVENTUALLY(!menu.Timerload().isActive());
        return menu.tree()->rootText();
    }

    // Declared before boxes, so the host's installation exists before any box is scripted and
    // outlives them.
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    bool started = false;
};

TEST_F(Menu, StartsForThePatientAndFillsTheHeader)
{
    auto menu = startFor(1);
    ASSERT_TRUE(started);
    EXPECT_EQ(menu->windowTitle(), "Vazora-Durivurezo");
    EXPECT_EQ(menu->context().numpaciente, 1);
    EXPECT_EQ(menu->context().rutabase, host.layout().database());
    EXPECT_EQ(menu->context().dirsistema, host.layout().systemFolder());
    // Read right after start, before the timer has had a chance to run.
    EXPECT_EQ(menu->tree()->rootText(), "Paciente:");  // until the 500 ms timer fires
    EXPECT_TRUE(menu->Timerload().isActive());
    EXPECT_EQ(menu->Timerload().interval(), 500);
    EXPECT_TRUE(menu->TimerPatch().isActive());
    EXPECT_EQ(menu->TimerPatch().interval(), 30000);
    // The last-start time is the updater's default, since the demo host has no updater log.
    EXPECT_EQ(menu->context().ultimaact, "01/01/2011 12:00");
    EXPECT_EQ(headerAfterTimer(*menu), "Paciente: García López María Fernanda");
    EXPECT_TRUE(menu->DataPrin().isOpen());  // kept open for the run
    EXPECT_TRUE(boxes.shown().empty());

    // A second connection sees the tables that start-up added to the database.
    const auto db = jet::Database::open(host.layout().database(), DemoHost::password());
    EXPECT_TRUE(db->tableNames().contains("NacimientoNIño", Qt::CaseSensitive));
    EXPECT_TRUE(db->tableNames().contains("ecosg", Qt::CaseSensitive));
}

// Another process holds the shared database's write lock: a start on a complete database writes
// nothing, waits for nothing, shows nothing, and the header reads the patient all the same.
TEST_F(Menu, AStartUnderALockWritesNothingAndReachesTheHeader)
{
    // Brings the database fully up to date beforehand, so that a start has nothing left to create.
    bootstrap::run({host.layout().database(), DemoHost::password(), host.layout().moduleFolder() + "/basegin.gio"});
    const auto other = jet::Database::open(host.layout().database(), DemoHost::password());
    // The other connection writes a row inside an open transaction and keeps the write lock until
    // the rollback at the end.
    other->beginTrans();
    const auto rs = other->openRecordset("Pacientes");
    rs->addNew();
    rs->setValue("ID", 99);
    rs->update();
    // A short busy timeout makes any write that waited for the lock slow the test by at most 300
    // ms; it is put back to 5000 below.
    jet::setDefaultBusyTimeout(300);
    const quint64 before = jet::writeTransactionCount();
    auto menu = startFor(1);
    EXPECT_TRUE(started);
    EXPECT_EQ(headerAfterTimer(*menu), QString::fromUtf8("Paciente: García López María Fernanda"));
    // An unchanged count proves the start opened no write transaction while the lock was held.
    EXPECT_EQ(jet::writeTransactionCount(), before);
    EXPECT_TRUE(boxes.shown().empty());
    jet::setDefaultBusyTimeout(5000);
    other->rollback();
}

TEST_F(Menu, HeaderWithANullSurnameAndWithoutARow)
{
    {
        auto menu = startFor(2);
        // Patient 2 has no value for one surname, and the header keeps both separating blanks
        // around the missing part.
        EXPECT_EQ(headerAfterTimer(*menu), "Paciente: Hernández  Lucía");
    }
    {
        auto menu = startFor(99);
        // There is no patient 99, so the header stays bare, and no box is shown for it.
        EXPECT_EQ(headerAfterTimer(*menu), "Paciente:");
    }
    // Without the configuration file the database path is empty, yet the start still succeeds.
    QFile::remove(host.layout().configFile());
    {
        auto menu = startFor(1);
        ASSERT_TRUE(started);
        EXPECT_EQ(menu->context().rutabase, "");
        EXPECT_EQ(headerAfterTimer(*menu), "Paciente:");
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Menu, DefaultLineNamesTheDatabaseInTheHostFolder)
{
    QFile config(host.layout().configFile());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // DEFAULT on the first line makes the database path the host folder plus DEFAULT.mdb.
    config.write("DEFAULT\r\n");
    config.close();
    // A copy of the demo database at that path lets patient 3's name be read from it.
    QFile::copy(host.layout().database(), host.layout().hostFolder() + "/DEFAULT.mdb");
    auto menu = startFor(3);
    EXPECT_EQ(menu->context().rutabase, host.layout().hostFolder() + "/DEFAULT.mdb");
    EXPECT_EQ(headerAfterTimer(*menu), "Paciente: Martínez Ruiz Ana Sofía");
}

TEST_F(Menu, ShortOrUnreadableCommandLinesEndSilently)
{
    // An empty number, a word, and a value outside 16 bits: each stops the start with no box.
    for (const QString& line : {QString("\"\""), QString("\"abc\""), QString("\"40000\"")}) {
        FrmMenu menu(line);
        EXPECT_FALSE(menu.start()) << line.toStdString();
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Menu, NoSystemDirectoryShowsTheFatalMessage)
{
    // An empty system directory variable is enough for the start to fail.
    qputenv(win::kSystemDirEnv, "");
    FrmMenu menu(host::commandLineFor(1));
    EXPECT_FALSE(menu.start());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "¡ERROR FATAL  DEL SISTEMA!");
    // The box's style value is checked together with its text and title.
    EXPECT_EQ(boxes.shown()[0].style, 16);
    EXPECT_EQ(boxes.shown()[0].title, "Velmora-Vuvazu");
}

TEST_F(Menu, TreeNodesKeysParentsAndExpansion)
{
    auto menu = startFor(1);
    struct Node {
        const char* key;
        const char* text;
        const char* parent;
    } nodes[] = {
        {"Menu", "Paciente:", ""},
        {"Antece", "Antecedentes", "Menu"},
        {"Generales", "Generales", "Antece"},
        {"Vazari", "Vazarilógicos", "Antece"},
        {"Diagnost", "Diagnóstico", "Menu"},
        {"Control", "Control Vazarilógico", "Menu"},
        {"Examen", "Examen Mamas", "Control"},
        {"Auscultacion", "Auscultación", "Control"},
        {"Interna", "Interna", "Auscultacion"},
        {"Externa", "Externa", "Auscultacion"},
        {"Ovulacion", "Calculadora de Ovulación", "Control"},
        {"Papani", "Papanicolaou", "Control"},
        {"Ecografia", "Ecografías", "Control"},
        {"ControlO", "Control Obstétrico", "Menu"},
        {"Rutina", "Rutina de Embarazo", "ControlO"},
        {"Ecografias", "Ecografías", "ControlO"},
        {"Primera", "Primera", "Ecografias"},
        {"Segunda", "Segunda", "Ecografias"},
        {"Tercera", "Tercera", "Ecografias"},
        {"RiesgoGest", "Riesgo Gestacional", "ControlO"},
        {"Nacimiento", "Fecha Nacimiento", "ControlO"},
        {"Indice Cef", "Índice Cefálico", "ControlO"},
        {"Grafic", "Gráficas", "ControlO"},
        {"Algo", "Algoritmo de Diagnóstico", "ControlO"},
    };
    QTreeWidget* tree = menu->tree()->TreeView1();
    EXPECT_EQ(tree->objectName(), "TreeView1");
    int count = 0;
    // Walks the tree in pre-order, so each parent comes right before its children, in the order of
    // the table above.
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++count) {
        // Stops before the index runs past the 24 rows of the table.
        ASSERT_LT(count, 24);
        const Node& n = nodes[count];
        EXPECT_EQ((*it)->data(0, Qt::UserRole).toString(), QString::fromUtf8(n.key));
        EXPECT_EQ((*it)->text(0), QString::fromUtf8(n.text));
        // A top-level item has no parent and compares against the empty key.
        const QString parent = (*it)->parent() ? (*it)->parent()->data(0, Qt::UserRole).toString() : "";
        EXPECT_EQ(parent, QString::fromUtf8(n.parent)) << n.key;
    }
    EXPECT_EQ(count, 24);
    for (const char* key : {"Menu", "ControlO"})
        EXPECT_TRUE(menu->tree()->node(key)->isExpanded()) << key;
    for (const char* key : {"Antece", "Control", "Auscultacion", "Ecografias"})
        EXPECT_FALSE(menu->tree()->node(key)->isExpanded()) << key;
}

TEST_F(Menu, GroupNodesAndUnbuiltWindowsOpenNothing)
{
    auto menu = startFor(1);
    const int before = static_cast<int>(menu->mdiArea()->subWindowList().size());
    // Group nodes and "Primera" are clicked; "Primera" has no entry in the node table, so it opens
    // no window.
    for (const char* key : {"Menu", "Antece", "Control", "Auscultacion", "ControlO", "Ecografias", "Primera"})
        menu->tree()->nodeClick(key);
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), before);
    EXPECT_TRUE(menu->tree()->isEnabled());
}

TEST_F(Menu, TreeOpensAWindowOnceAndItsConventionsHold)
{
    ProbeWindow::loads = ProbeWindow::unloads = 0;
    auto menu = startFor(1);
    menu->tree()->nodeClick("Indice Cef");
    auto* window = menu->context().windows().find<ProbeWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The tree is disabled while a child window is open.
    EXPECT_FALSE(menu->tree()->isEnabled());
    EXPECT_EQ(window->topTw(), 1500);
    // Horizontally centred on the main window, within 15 twips of rounding.
    EXPECT_NEAR(window->leftTw(), menu->widthTw() / 2.0 - window->widthTw() / 2.0, 15);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

    window->move(0, 0);
    // A second click reuses the open window: loads stays 1 and the top is back at 1500 twips.
    menu->tree()->nodeClick("Indice Cef");  // the open window is moved back and brought forward
    EXPECT_EQ(ProbeWindow::loads, 1);
    EXPECT_EQ(window->topTw(), 1500);

    // The window's own Salir button unloads it once and re-enables the tree.
    QTest::mouseClick(window->findChild<QPushButton*>("cmdSalir"), Qt::LeftButton);
    EXPECT_EQ(ProbeWindow::unloads, 1);
    EXPECT_TRUE(menu->tree()->isEnabled());
    // The window leaves the list only later, so the test waits for that.
    EXPECT_EVENTUALLY(menu->context().windows().find<ProbeWindow>() == nullptr);
}

// The module's own icon, not the toolkit's, on the main window, its child windows and its boxes.
TEST_F(Menu, WindowsShowTheModulesIcon)
{
    auto menu = startFor(1);
    menu->tree()->nodeClick("Indice Cef");
    ChildWindow* w = menu->context().windows().find<ProbeWindow>();
    ASSERT_NE(w, nullptr);
    // The resource icon is compared as 32-pixel images on the application, the main window and the
    // child window.
    const QImage expected = QIcon(":/pictures/vazari.png").pixmap(32).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), expected);
    EXPECT_EQ(menu->windowIcon().pixmap(32).toImage(), expected);
    EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), expected);
    // Unloads the probe before the menu is destroyed.
    w->unload();
}

TEST_F(Menu, ClosingTheMainWindowUnloadsEveryChild)
{
    ProbeWindow::unloads = 0;
    auto menu = startFor(1);
    menu->tree()->nodeClick("Indice Cef");
    ASSERT_FALSE(menu->tree()->isEnabled());
    // Closing the main window unloads the open child, re-enables the tree and shows no box.
    menu->close();
    EXPECT_EQ(ProbeWindow::unloads, 1);
    EXPECT_TRUE(menu->tree()->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Menu, BackgroundStaysBehindTheWindows)
{
    auto menu = startFor(1);
    menu->tree()->nodeClick("Indice Cef");
    menu->mdiArea()->setActiveSubWindow(menu->fondo());  // as a click on the picture does
    QCoreApplication::processEvents();
    // StackingOrder lists windows from bottom to top, so a lower index means the background is
    // behind the probe.
    const auto stack = menu->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_LT(stack.indexOf(menu->fondo()), stack.indexOf(menu->context().windows().find<ProbeWindow>()));
}

TEST_F(Menu, BackgroundBesideTheTree)
{
    auto menu = startFor(1);
    // Positions are read back in twips from the background subwindow.
    EXPECT_EQ(twips::left(menu->fondo()), 4395);  // 4350 + 50, to the pixel
    EXPECT_EQ(twips::top(menu->fondo()), 300);
    EXPECT_FALSE(menu->fondo()->Image1()->pixmap().isNull());
}

}  // namespace
