#include "context.h"

namespace {

ModuleContext* g_mainWindowContext = nullptr;

}  // namespace

ModuleContext::ModuleContext() : m_windows(*this)
{
}

ModuleContext::~ModuleContext()
{
    if (g_mainWindowContext == this)
        g_mainWindowContext = nullptr;
}

void ModuleContext::reset()
{
    rutabase.clear();
    numpaciente = 0;
    respuesta.clear();
    dirsistema.clear();
    ultimaact.clear();
    esquema.fill(marcaesq{});
    tablagraf.clear();
    semanaini = semanafin = semanadoble = 0;
    indiceres.clear();
    opcaut = 0;
    mamasOptions = MamasOptions{};
    internaDiagram = DiagramVars{};
    mamasDiagram = DiagramVars{};
    dragRunner = nullptr;
}

void ModuleContext::setMenu(FrmMenu* menu)
{
    m_menu = menu;
    if (menu)
        g_mainWindowContext = this;
    else if (g_mainWindowContext == this)
        g_mainWindowContext = nullptr;
}

ModuleContext& ModuleContext::running()
{
    if (g_mainWindowContext)
        return *g_mainWindowContext;
    static ModuleContext standalone;
    return standalone;
}
