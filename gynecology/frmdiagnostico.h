// The diagnoses window: the patient's dated diagnoses, each a set of thirteen groups, a box that
// says whether the group applies and a combo with the diagnosis chosen or typed.
#pragma once

#include "records/listdetailform.h"

#include <array>
#include <cstdint>

namespace win {
class CheckBox;
class ComboBox;
}  // namespace win

class FrmDiagnostico : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmDiagnostico";

    static constexpr int kGroups = 13;

    explicit FrmDiagnostico(ModuleContext& context);

    // A stored flag, read as a truth value, as a box value (boolaint): 1 for true (-1), 0 for
    // anything else.
    static std::int16_t boxValue(std::int16_t truth);

protected:
    void prepareNewEntry(bool noRows) override;

private:
    void groupRule();

    std::array<win::CheckBox*, kGroups> m_chk{};
    std::array<win::ComboBox*, kGroups> m_cmb{};
};
