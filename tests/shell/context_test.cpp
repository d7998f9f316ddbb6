#include "shell/childwindow.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "demo_host.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class Probe : public ChildWindow {
public:
    static constexpr char kName[] = "FrmProbeContext";
    explicit Probe(ModuleContext& context) : ChildWindow(context, kName, "Prueba", 3000, 2000) { }
};

// Two window classes' memories, as windows declare them.
struct Counter {
    struct Memory {
        int count = 0;
        QString text;
    };
};
struct Choice {
    struct Memory {
        std::optional<std::int16_t> chosen = 0;
    };
};

// Each window class has its own memory, the same object for the context's life.
TEST(ModuleContext, EachWindowClassHasItsOwnMemory)
{
    ModuleContext c;
    Counter::Memory& counter = c.memory<Counter>();
    counter.count = 3;
    c.memory<Choice>().chosen.reset();
    EXPECT_EQ(&c.memory<Counter>(), &counter);
    EXPECT_EQ(c.memory<Counter>().count, 3);
    EXPECT_EQ(c.memory<Choice>().chosen, std::nullopt);
    ModuleContext other;
    EXPECT_EQ(other.memory<Counter>().count, 0);
}

// One reset returns the shared variables and every memory to the start, each memory in place
// (where its window holds it).
TEST(ModuleContext, ResetReturnsEverythingToTheStart)
{
    ModuleContext c;
    c.rutabase = "base.mdb";
    c.numpaciente = 7;
    c.esquema[3] = {3, 100, 200, 1};
    c.semanadoble = 1;
    Counter::Memory& counter = c.memory<Counter>();
    counter = {5, "cinco"};
    c.memory<Choice>().chosen = 2;
    c.reset();
    EXPECT_TRUE(static_cast<const SharedVariables&>(c) == SharedVariables{});
    EXPECT_EQ(&c.memory<Counter>(), &counter);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(counter.text, "");
    EXPECT_EQ(c.memory<Choice>().chosen, std::optional<std::int16_t>(0));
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
