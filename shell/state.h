// The shared variables by their old names, for the code that has not been handed a context yet:
// each name stands for the variable of the running module's context (ModuleContext::running()).
// Windows take them from ChildWindow::context().
#pragma once

#include "context.h"
#include "startup.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace state {

// A name for one variable of the running module's context.
template <auto Member>
class Shared {
public:
    using Type = std::remove_reference_t<decltype(std::declval<ModuleContext&>().*Member)>;

    Type& get() const { return ModuleContext::running().*Member; }
    operator Type&() const { return get(); }
    template <typename V>
    const Shared& operator=(V&& value) const
    {
        get() = std::forward<V>(value);
        return *this;
    }
    Type* operator->() const { return &get(); }
    // What the arrays and texts offer, for the types that have it.
    template <typename T = Type>
    auto begin() const -> decltype(std::declval<T&>().begin())
    {
        return get().begin();
    }
    template <typename T = Type>
    auto end() const -> decltype(std::declval<T&>().end())
    {
        return get().end();
    }
    template <typename T = Type>
    auto operator[](std::size_t i) const -> decltype(std::declval<T&>()[i])
    {
        return get()[i];
    }
    template <typename T = Type>
    auto clear() const -> decltype(std::declval<T&>().clear())
    {
        get().clear();
    }
    template <typename V>
    friend bool operator==(const Shared& shared, const V& value)
    {
        return shared.get() == value;
    }
};

inline constexpr Shared<&ModuleContext::rutabase> rutabase{};
inline constexpr Shared<&ModuleContext::numpaciente> numpaciente{};
inline constexpr Shared<&ModuleContext::respuesta> respuesta{};
inline constexpr Shared<&ModuleContext::dirsistema> dirsistema{};
inline constexpr Shared<&ModuleContext::ultimaact> ultimaact{};
inline constexpr Shared<&ModuleContext::esquema> esquema{};
inline constexpr Shared<&ModuleContext::tablagraf> tablagraf{};
inline constexpr Shared<&ModuleContext::semanaini> semanaini{};
inline constexpr Shared<&ModuleContext::semanafin> semanafin{};
inline constexpr Shared<&ModuleContext::semanadoble> semanadoble{};
inline constexpr Shared<&ModuleContext::indiceres> indiceres{};

// The running module's reset().
inline void reset()
{
    ModuleContext::running().reset();
}

}  // namespace state
