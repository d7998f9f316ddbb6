// "Examen Mamas": the breast diagram of a breast examination. For an examination being added,
// "Cerrar" keeps the diagram in the context's esquema; for a stored one, "Guardar" writes its marks
// into Mamas through FrmMamas' data controls.
#pragma once

#include "records/markdiagram.h"
#include "records/symbolpictures.h"
#include "shell/childwindow.h"

class QGroupBox;
class QPushButton;

class FrmExaMam : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmExaMam";
    static constexpr int kSymbols = symbols::kMamas;
    static constexpr int kSlots = 13;
    // What the window keeps while it is closed: its mark-diagram editor's variables.
    using Memory = MarkDiagram::Memory;

    explicit FrmExaMam(ModuleContext& context);

    void load() override;

    static MarkDiagram::Config diagramConfig();

    MarkDiagram* diagram() const { return m_diagram; }
    QPushButton* cmdacep() const { return m_cmdacep; }
    QPushButton* cmdguardar() const { return m_cmdguardar; }

protected:
    void onUnload() override;

private:
    void cmdacep_Click();
    void cmdguardar_Click();

    QGroupBox* m_frame = nullptr;
    MarkDiagram* m_diagram = nullptr;
    QPushButton* m_cmdacep = nullptr;
    QPushButton* m_cmdguardar = nullptr;
    bool m_closedByButton = false;
};
