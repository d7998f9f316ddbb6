// "Antecedentes Vazarilógicos": the patient's gyneco-obstetric history, kept in the patient's own
// row of the host's table Pacientes. The window only edits that row, never adds it.
#pragma once

#include "records/singlerecordform.h"
#include "win/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

class FrmVazarilogicos : public SingleRecordForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmVazarilogicos";

    // What the window keeps while it is closed.
    struct Memory {
        std::int16_t opcaut = 0;  // the last cauterization option chosen
    };

    explicit FrmVazarilogicos(ModuleContext& context);

protected:
    // The patient's row belongs to the host: without it nothing can be saved.
    QString saveCheck() override;
    void ownLoadSteps() override;

private:
    template <std::size_t N> void setShown(const char* const (&names)[N], bool shown);
    void ChkG_Click();
    void ChkA_Click();
    void ChkP_Click();

    win::Layout m_layout;
    std::array<win::OptionButton*, 2> Optcau{};
    win::CheckBox* ChkG = nullptr;
    win::CheckBox* ChkA = nullptr;
    win::CheckBox* ChkP = nullptr;
};
