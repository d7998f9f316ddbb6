// The module's windows by their class. A window class names itself with the constant kName (its
// objectName) and takes the module's context as its constructor's first argument; a module's Table
// holds its open windows: each exists once, is made when first touched and loaded then, and is
// forgotten when it unloads.
#pragma once

#include <QPointer>
#include <QString>

#include <map>
#include <typeindex>
#include <typeinfo>
#include <utility>

class ChildWindow;
class ModuleContext;

namespace windows {

// The open windows of one module.
class Table {
public:
    explicit Table(ModuleContext& context);

    // The open instance of class W, or nullptr.
    template <typename W> W* find() const { return static_cast<W*>(findOpen(typeid(W))); }
    // The open window of that name (its objectName), or nullptr.
    ChildWindow* find(const QString& name) const;
    // The open instance of class W, or a new one made from the arguments with this module's
    // context and loaded now.
    template <typename W, typename... Args> W* load(Args&&... args)
    {
        if (W* open = find<W>())
            return open;
        W* window = new W(m_context, std::forward<Args>(args)...);
        m_open[typeid(W)] = window;
        window->load();
        return window;
    }

private:
    ChildWindow* findOpen(std::type_index type) const;

    ModuleContext& m_context;
    std::map<std::type_index, QPointer<ChildWindow>> m_open;
};

// Opens the window of class W in the table, as a tree node does.
template <typename W> ChildWindow* open(Table& table)
{
    return table.load<W>();
}

}  // namespace windows
