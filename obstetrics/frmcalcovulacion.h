// "Fechas Ovulación": the next five ovulation dates from the last menstruation and the cycle,
// one row of Fechasovulacion per patient keeping the last saved calculation.
#pragma once

#include "records/singlerecordform.h"

#include <array>

class QDateEdit;
class QLineEdit;
class QPushButton;

class FrmCalcOvulacion : public SingleRecordForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmCalcOvulacion";

    explicit FrmCalcOvulacion(ModuleContext& context);

protected:
    void ownLoadSteps() override;

private:
    // 0 "Calcular", 1 "Salir".
    void CmdOvu_Click(int index);
    void calculate();

    QDateEdit* DTPickUlmens;
    win::ComboBox* Cmbciclo;
    std::array<QLineEdit*, 5> TxtOvu{};
    QPushButton* Command1;
};
