#include "context.h"

ModuleContext::ModuleContext() : m_windows(*this)
{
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
