// The module's context: the shared variables and the window variables that outlive their windows,
// in one object. The main window owns it and hands it to every window it creates; a window reads
// and writes the variables through ChildWindow::context(). They start empty (empty texts, numbers
// 0), are never saved, and reset() returns all of them to the start of the process.
#pragma once

#include "windows.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class FrmMenu;
class MarkDiagram;
class QPixmap;
class QWidget;

// One mark of the breast diagram of an examination not saved yet.
struct marcaesq {
    std::int16_t Icono = 0;
    std::int16_t Alto = 0;
    std::int16_t Izq = 0;
    std::int16_t Imagen = 0;
};

// The mark-diagram editor's variables, one set for each diagram window.
struct DiagramVars {
    std::int16_t sig = 0;        // slot found by the last free-slot search
    std::int16_t imgsel = 0;     // symbol being dragged
    double difalto = 0;          // vertical grab offset of the last press on a mark
    double difizq = 0;           // horizontal grab offset
    std::int16_t indborrar = 0;  // slot whose pop-up menu was opened
};

// The breast examination's memories of its three option groups (none chosen: nullopt).
struct MamasOptions {
    std::optional<std::int16_t> inlac = 0;
    std::optional<std::int16_t> dpi = 0;
    std::optional<std::int16_t> dpd = 0;
};

class ModuleContext {
public:
    ModuleContext();
    ModuleContext(const ModuleContext&) = delete;
    ModuleContext& operator=(const ModuleContext&) = delete;

    // The shared variables.
    QString rutabase;                    // full path of the clinical database
    std::int16_t numpaciente = 0;        // the patient's identifier
    QString respuesta;                   // answer of the last message box, as decimal text
    QString dirsistema;                  // the system directory
    QString ultimaact;                   // last updater start, "dd/MMM/yyyy hh:mm"
    std::array<marcaesq, 13> esquema{};  // breast diagram of an examination not saved yet
    QString tablagraf;                   // table of the growth chart chosen
    std::int16_t semanaini = 0;          // first and last week offered for the chart chosen
    std::int16_t semanafin = 0;
    std::int16_t semanadoble = 0;  // 1 when the chart offers its weeks in pairs
    QString indiceres;             // routine result being edited, "0".."16"

    // The window variables: they keep their values while their window is closed.
    std::int16_t opcaut = 0;     // FrmVazarilogicos: the last cauterization option chosen
    MamasOptions mamasOptions;   // FrmMamas
    DiagramVars internaDiagram;  // FrmAusInterna's mark-diagram editor
    DiagramVars mamasDiagram;    // FrmExaMam's mark-diagram editor
    // How a drag of the mark-diagram editor runs once started; empty: the toolkit's own drag.
    // Tests put in their own and deliver the drag events themselves.
    std::function<void(MarkDiagram& editor, QWidget* source, const QPixmap& picture)> dragRunner;

    // Every variable above back to the start of the process. The main window and the open windows
    // stay as they are.
    void reset();

    // The main window that owns the context; nullptr for a module without one (tests of a form).
    FrmMenu* menu() const { return m_menu; }
    // The module's open windows.
    windows::Table& windows() { return m_windows; }

private:
    friend class FrmMenu;
    void setMenu(FrmMenu* menu) { m_menu = menu; }

    FrmMenu* m_menu = nullptr;
    windows::Table m_windows;
};
