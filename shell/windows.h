// The windows the module opens, by name: each exists once, is created and loaded when first
// touched, and is forgotten when it unloads. The layers that build windows register them here.
#pragma once

#include <QString>

#include <functional>

class ChildWindow;

namespace windows {

using Factory = std::function<ChildWindow*()>;

void registerWindow(const QString& name, Factory factory);
bool isRegistered(const QString& name);

// The open instance, or nullptr.
ChildWindow* find(const QString& name);
template <typename T>
T* find(const QString& name) { return dynamic_cast<T*>(find(name)); }

// The open instance, or a new one, created and loaded now; nullptr when none is registered.
ChildWindow* load(const QString& name);
template <typename T>
T* load(const QString& name) { return dynamic_cast<T*>(load(name)); }

}  // namespace windows
