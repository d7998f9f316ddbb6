// The internal examination window: the patient's dated internal examinations, nine findings of
// the speculum and the bimanual examination, and a diagram of the cervix with lesion marks, kept
// in IconoAscultacion under the examination's number.
#pragma once

#include "records/listdetailform.h"
#include "records/markdiagram.h"
#include "records/symbolpictures.h"

#include <array>
#include <optional>

class QLineEdit;

class FrmAusInterna : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmAusInterna";
    static constexpr int kFindings = 9;
    static constexpr int kSymbols = symbols::kInterna;
    // What the window keeps while it is closed: its mark-diagram editor's variables.
    using Memory = MarkDiagram::Memory;

    explicit FrmAusInterna(ModuleContext& context);
    ~FrmAusInterna() override;

    // The editor's configuration of the internal examination.
    static MarkDiagram::Config diagramConfig();

    MarkDiagram* diagram() const { return m_diagram; }
    jet::DataControl& data3() { return dependentData(); }
    win::OneShotTimer* twait() const { return m_twait; }
    // The number of the examination shown; none when it could not be read.
    std::optional<qint32> examNumber() const { return m_examNumber; }
    // Whether Data3 holds the marks of the examination shown.
    bool marksRead() const { return m_marksRead; }

protected:
    void bindData() override;
    void rowPick() override;
    void showCurrentRow() override;
    void addEntry() override;
    void writeInputs(jet::Recordset& rs) override;
    void saveDependentRows(jet::Recordset& exam) override;
    void setDetailShown(bool shown) override;

private:
    MarkDiagram* m_diagram = nullptr;
    std::array<QLineEdit*, kFindings> m_txt{};
    QLineEdit* m_otro = nullptr;
    QLineEdit* m_text2 = nullptr;
    win::OneShotTimer* m_twait = nullptr;
    std::optional<qint32> m_examNumber;
    bool m_marksRead = false;
};
