// "Antecedentes Generales": the patient's general history, one row of AntGeneral per patient.
#pragma once

#include "records/singlerecordform.h"

#include <array>

class QDateEdit;
class QLabel;

class FrmGeneral : public SingleRecordForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmGeneral";

    explicit FrmGeneral(ModuleContext& context);

protected:
    QString saveCheck() override;

private:
    // The Click of either combo box: the diaphragm row is shown while the method is "Diafragma".
    void CmbGen_Click();

    std::array<QLabel*, 8> LblGen{};
    std::array<win::ComboBox*, 2> CmbGen{};
    std::array<QDateEdit*, 5> DTPickerGen{};
};
