#include "windows.h"

#include "childwindow.h"
#include "context.h"

namespace windows {

namespace {

ModuleContext* g_handed = nullptr;

}  // namespace

namespace detail {

Handover::Handover(ModuleContext& context) : m_previous(g_handed)
{
    g_handed = &context;
}

Handover::~Handover()
{
    g_handed = m_previous;
}

}  // namespace detail

Table::Table(ModuleContext& context) : m_context(context)
{
}

ChildWindow* Table::findOpen(std::type_index type) const
{
    const auto it = m_open.find(type);
    if (it == m_open.end() || it->second.isNull() || it->second->isUnloading())
        return nullptr;
    return it->second.data();
}

ChildWindow* Table::find(const QString& name) const
{
    for (const auto& [type, window] : m_open) {
        if (window && !window->isUnloading() && window->objectName() == name)
            return window.data();
    }
    return nullptr;
}

ModuleContext* handedContext()
{
    return g_handed;
}

Table& running()
{
    return ModuleContext::running().windows();
}

}  // namespace windows
