/*
 * Resets the shared variables and each window memory in place.
 */
#include "context.h"

ModuleContext::ModuleContext() : m_windows(*this)
{
}

void ModuleContext::reset()
{
    static_cast<SharedVariables&>(*this) = SharedVariables{};
    for (auto& [type, slot] : m_memories)
        slot.reset(slot.data.get());
}
