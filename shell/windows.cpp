#include "windows.h"

#include "childwindow.h"

#include <QHash>
#include <QPointer>

namespace windows {

namespace {

QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> map;
    return map;
}

QHash<QString, QPointer<ChildWindow>>& instances()
{
    static QHash<QString, QPointer<ChildWindow>> map;
    return map;
}

}  // namespace

void registerWindow(const QString& name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool isRegistered(const QString& name)
{
    return factories().contains(name);
}

ChildWindow* find(const QString& name)
{
    const auto it = instances().constFind(name);
    if (it == instances().constEnd() || it->isNull() || (*it)->isUnloading())
        return nullptr;
    return it->data();
}

ChildWindow* load(const QString& name)
{
    if (ChildWindow* open = find(name))
        return open;
    const auto factory = factories().constFind(name);
    if (factory == factories().constEnd())
        return nullptr;
    ChildWindow* window = (*factory)();
    instances().insert(name, window);
    window->load();
    return window;
}

}  // namespace windows
