#include "shell/childwindow.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "demo_host.h"

#include <gtest/gtest.h>

namespace {

class Probe : public ChildWindow {
public:
    static constexpr char kName[] = "FrmProbeContext";
    explicit Probe(ModuleContext& context) : ChildWindow(context, kName, "Prueba", 3000, 2000) { }
};

void fill(ModuleContext& c)
{
    c.rutabase = "base.mdb";
    c.numpaciente = 7;
    c.respuesta = "6";
    c.dirsistema = "C:\\Windows";
    c.ultimaact = "01/ene/2024 10:00";
    c.esquema[3] = {3, 100, 200, 1};
    c.tablagraf = "DBP";
    c.semanaini = 26;
    c.semanafin = 41;
    c.semanadoble = 1;
    c.indiceres = "5";
    c.opcaut = 1;
    c.mamasOptions.inlac.reset();
    c.mamasOptions.dpi = 2;
    c.internaDiagram.sig = 4;
    c.mamasDiagram.difalto = 12.5;
    c.dragRunner = [](MarkDiagram&, QWidget*, const QPixmap&) {};
}

// One reset covers every shared variable and every window variable.
TEST(ModuleContext, ResetReturnsEveryVariableToTheStart)
{
    ModuleContext c;
    fill(c);
    c.reset();
    const ModuleContext fresh;
    EXPECT_EQ(c.rutabase, fresh.rutabase);
    EXPECT_EQ(c.numpaciente, 0);
    EXPECT_EQ(c.respuesta, "");
    EXPECT_EQ(c.dirsistema, "");
    EXPECT_EQ(c.ultimaact, "");
    EXPECT_EQ(c.esquema[3].Izq, 0);
    EXPECT_EQ(c.esquema[3].Alto, 0);
    EXPECT_EQ(c.tablagraf, "");
    EXPECT_EQ(c.semanaini + c.semanafin + c.semanadoble, 0);
    EXPECT_EQ(c.indiceres, "");
    EXPECT_EQ(c.opcaut, 0);
    EXPECT_EQ(c.mamasOptions.inlac, fresh.mamasOptions.inlac);
    EXPECT_EQ(c.mamasOptions.dpi, fresh.mamasOptions.dpi);
    EXPECT_EQ(c.internaDiagram.sig, 0);
    EXPECT_EQ(c.mamasDiagram.difalto, 0);
    EXPECT_FALSE(c.dragRunner);
}

// A window is handed the context of the module whose table makes it, and keeps it.
TEST(ModuleContext, WindowsAreHandedTheContextOfTheTableThatMakesThem)
{
    ModuleContext a;
    ModuleContext b;
    auto* first = a.windows().load<Probe>();
    auto* second = b.windows().load<Probe>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(&first->context(), &a);
    EXPECT_EQ(&second->context(), &b);
    EXPECT_EQ(a.windows().find<Probe>(), first);
    EXPECT_EQ(a.windows().load<Probe>(), first);  // one instance per module
    EXPECT_EQ(b.windows().find<Probe>(), second);
    first->unload();
    second->unload();
    EXPECT_EQ(a.windows().find<Probe>(), nullptr);
}

// The main window hands out the context it owns, filled in by its start.
TEST(ModuleContext, TheMainWindowOwnsTheContextItHandsOut)
{
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    FrmMenu menu(host::commandLineFor(3));
    ASSERT_TRUE(menu.start());
    EXPECT_EQ(menu.context().menu(), &menu);
    EXPECT_EQ(menu.context().numpaciente, 3);
}

}  // namespace
