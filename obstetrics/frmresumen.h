// "Resumen": the result editor of the pregnancy routine. It edits the text of the result cell whose
// row is in indiceres; "Cerrar" puts the text back into that cell and enables the routine again.
#pragma once

#include "shell/childwindow.h"

class QPlainTextEdit;
class QPushButton;

class FrmResumen : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmResumen";

    explicit FrmResumen(ModuleContext& context);

    void load() override;
    QPlainTextEdit* Text1() const { return m_text1; }

    // "Cerrar": the text into the routine's cell, the routine enabled, the editor unloaded.
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_text1;
    QPushButton* m_command1;
};
