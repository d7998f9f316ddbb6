#include "windows.h"

#include "childwindow.h"
#include "context.h"

namespace windows {

namespace {

QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> map;
    return map;
}

ModuleContext* g_handed = nullptr;

// While it lives, the context is being handed to the window under construction.
class Handover {
public:
    explicit Handover(ModuleContext& context) : m_previous(g_handed) { g_handed = &context; }
    ~Handover() { g_handed = m_previous; }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;

private:
    ModuleContext* m_previous;
};

}  // namespace

namespace detail {

void registerFactory(const QString& name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

}  // namespace detail

bool isRegistered(const QString& name)
{
    return factories().contains(name);
}

Table::Table(ModuleContext& context) : m_context(context)
{
}

ChildWindow* Table::find(const QString& name) const
{
    const auto it = m_open.constFind(name);
    if (it == m_open.constEnd() || it->isNull() || (*it)->isUnloading())
        return nullptr;
    return it->data();
}

ChildWindow* Table::load(const QString& name)
{
    if (ChildWindow* open = find(name))
        return open;
    const auto factory = factories().constFind(name);
    if (factory == factories().constEnd())
        return nullptr;
    ChildWindow* window = nullptr;
    {
        const Handover handover(m_context);
        window = (*factory)();
    }
    m_open.insert(name, window);
    window->load();
    return window;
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
