// The third ultrasound window: the patient's third-trimester fetal ultrasounds, one row of
// Ecografia3 each, with the biometry, the fetal weight and percentile curves as typed, and three
// findings chosen from short lists or typed. The list shows the rows in the database's own order.
#pragma once

#include "records/listdetailform.h"

#include <array>

class QGroupBox;
class QLineEdit;
namespace win {
class ComboBox;
}

class FrmEcografia3 : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmEcografia3";

    static constexpr int kBoxes = 6;
    static constexpr int kCombos = 3;

    explicit FrmEcografia3(ModuleContext& context);

private:
    std::array<QLineEdit*, kBoxes> m_txt{};
    std::array<win::ComboBox*, kCombos> m_cmb{};
};
