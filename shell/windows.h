// The module's windows by their class. A window class names itself with the constant kName (its
// name in the tree's table and its objectName) and is registered once with the factory that makes
// it; a module's Table holds its open windows: each exists once, is made with the module's context
// and loaded when first touched, and is forgotten when it unloads.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class ChildWindow;
class ModuleContext;

namespace windows {

using Factory = std::function<ChildWindow*()>;

template <typename W> QString nameOf()
{
    return QString::fromUtf8(W::kName);
}

namespace detail {
void registerFactory(const QString& name, Factory factory);
}  // namespace detail

// The window classes of the program, one table for the process.
template <typename W> void registerWindow(Factory factory)
{
    detail::registerFactory(nameOf<W>(), std::move(factory));
}
template <typename W> void registerWindow()
{
    registerWindow<W>([] { return new W; });
}
// Whether a window of that name (a tree node's) is registered.
bool isRegistered(const QString& name);
template <typename W> bool isRegistered()
{
    return isRegistered(nameOf<W>());
}

// The open windows of one module.
class Table {
public:
    explicit Table(ModuleContext& context);

    // The open instance, or nullptr. By name for the tree's node table, else by class.
    ChildWindow* find(const QString& name) const;
    template <typename W> W* find() const { return dynamic_cast<W*>(find(nameOf<W>())); }
    // The open instance, or a new one, made with this module's context and loaded now; nullptr
    // when none is registered.
    ChildWindow* load(const QString& name);
    template <typename W> W* load() { return dynamic_cast<W*>(load(nameOf<W>())); }

private:
    ModuleContext& m_context;
    QHash<QString, QPointer<ChildWindow>> m_open;
};

// The context a Table hands to the window it is making right now, or nullptr.
ModuleContext* handedContext();

// The windows of the running module (ModuleContext::running()), for the tests that have not been
// given a context.
Table& running();
template <typename W> W* find()
{
    return running().find<W>();
}
template <typename W> W* load()
{
    return running().load<W>();
}

}  // namespace windows
