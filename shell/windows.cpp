#include "windows.h"

#include "childwindow.h"

namespace windows {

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

}  // namespace windows
