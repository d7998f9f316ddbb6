// The external examination window: the patient's dated external gynecological examinations, each
// nine free-text findings.
#pragma once

#include "records/listdetailform.h"

#include <array>

class QLabel;
class QLineEdit;

class FrmAusExterna : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmAusExterna";

    static constexpr int kFindings = 9;

    explicit FrmAusExterna(ModuleContext& context);

private:
    std::array<QLineEdit*, kFindings> m_txt{};
    std::array<QLabel*, kFindings> m_lbl{};
};
