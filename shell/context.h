// The module's context: the variables the windows share, and each window class's memory of the
// values that outlive its windows, in one object. The main window owns it and hands it to every
// window it creates; a window reads and writes them through ChildWindow::context(). They start
// empty (empty texts, numbers 0), are never saved, and reset() returns all of them to the start of
// the process.
#pragma once

#include "windows.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

class FrmMenu;

// One mark of the breast diagram of an examination not saved yet (a marcaesq).
struct BreastMark {
    std::int16_t Icono = 0;
    std::int16_t Alto = 0;
    std::int16_t Izq = 0;
    std::int16_t Imagen = 0;
    bool operator==(const BreastMark&) const = default;
};

// The variables the module's windows share.
struct SharedVariables {
    QString rutabase;                      // full path of the clinical database
    std::int16_t numpaciente = 0;          // the patient's identifier
    QString respuesta;                     // answer of the last message box, as decimal text
    QString dirsistema;                    // the system directory
    QString ultimaact;                     // last updater start, "dd/MMM/yyyy hh:mm"
    std::array<BreastMark, 13> esquema{};  // breast diagram of an examination not saved yet
    QString tablagraf;                     // table of the growth chart chosen
    std::int16_t semanaini = 0;            // first and last week offered for the chart chosen
    std::int16_t semanafin = 0;
    std::int16_t semanadoble = 0;  // 1 when the chart offers its weeks in pairs
    QString indiceres;             // routine result being edited, "0".."16"

    bool operator==(const SharedVariables&) const = default;
};

class ModuleContext : public SharedVariables {
public:
    ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    // The memory of window class W (its W::Memory): the values that keep while no window of the
    // class is open. Made at its first use; the same object for the context's whole life.
    template <typename W> typename W::Memory& memory()
    {
        using Memory = typename W::Memory;
        auto it = m_memories.find(typeid(W));
        if (it == m_memories.end()) {
            Slot slot{std::make_shared<Memory>(), [](void* memory) { *static_cast<Memory*>(memory) = Memory{}; }};
            it = m_memories.emplace(typeid(W), std::move(slot)).first;
        }
        return *static_cast<Memory*>(it->second.data.get());
    }

    // The shared variables and every window's memory back to the start of the process, each memory
    // in place. The main window and the open windows stay as they are.
    void reset();

    // The main window that owns the context; nullptr for a module without one (tests of a form).
    FrmMenu* menu() const { return m_menu; }
    // The module's open windows.
    windows::Table& windows() { return m_windows; }

private:
    friend class FrmMenu;
    void setMenu(FrmMenu* menu) { m_menu = menu; }

    // One window class's memory, and how it returns to its start.
    struct Slot {
        std::shared_ptr<void> data;
        void (*reset)(void*);
    };

    FrmMenu* m_menu = nullptr;
    windows::Table m_windows;
    std::map<std::type_index, Slot> m_memories;
};
