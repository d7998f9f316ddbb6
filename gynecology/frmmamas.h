// " Examen de Mamas": the patient's dated breast examinations, and the breast diagram of each,
// drawn in FrmExaMam and kept in Mamas under the examination's number.
#pragma once

#include "records/listdetailform.h"
#include "win/layout.h"

#include <array>
#include <cstdint>
#include <optional>

class MarkDiagram;
class QLineEdit;
class QPlainTextEdit;
namespace win {
class CheckBox;
class ComboBox;
class OptionButton;
class OptionGroup;
}  // namespace win

class FrmMamas : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmMamas";

    // What the window keeps while it is closed: the choices of its three option groups (none
    // chosen: nullopt).
    struct Memory {
        std::optional<std::int16_t> inlac = 0;
        std::optional<std::int16_t> dpi = 0;
        std::optional<std::int16_t> dpd = 0;
    };

    explicit FrmMamas(ModuleContext& context);
    ~FrmMamas() override;

    void load() override;
    void setVisible(bool visible) override;

    // 1 when the flag is true, otherwise 0 (booleint).
    static std::int16_t flagValue(bool& flag) { return flag ? 1 : 0; }

    // The stored examination's marks brought in line with the diagram, in one transaction; false
    // (and the reason shown) when the database refused.
    bool saveStoredDiagram(const MarkDiagram& diagram);

    win::OptionButton* OptInLac(int i) const;
    win::OptionButton* Optdpi(int i) const;
    win::OptionButton* Optdpd(int i) const;
    QPushButton* command1() const { return m_command1; }
    QPushButton* command5() const { return m_command5; }
    QLineEdit* Text1() const { return m_text1; }
    jet::DataControl& data2() { return dependentData(); }
    std::optional<qint32> examNumber() const { return m_examNumber; }

protected:
    void showCurrentRow() override;
    void addEntry() override;
    void showInputs(jet::Recordset& rs) override;
    void prepareNewEntry(bool noRows) override;
    void writeInputs(jet::Recordset& rs) override;
    void disableInputs() override;
    void blankInputs() override;
    void saveDependentRows(jet::Recordset& exam) override;
    void setDetailShown(bool shown) override;
    void returnToListView() override;

private:
    void tloadTick();
    void tumorClick(bool left);
    void drawDiagram();  // "Realizar Esquema ": the diagram of the new examination
    void viewDiagram();  // "Ver Esquema ": the stored diagram of the examination shown

    win::Layout m_layout;
    std::array<QLineEdit*, 8> m_txt{};
    QPlainTextEdit* m_observ = nullptr;
    std::array<win::ComboBox*, 3> m_cmb{};
    std::array<win::CheckBox*, 6> m_chk{};
    win::CheckBox* m_chktI = nullptr;
    win::CheckBox* m_chktD = nullptr;
    std::array<QLineEdit*, 3> m_tumI{};
    std::array<QLineEdit*, 3> m_tumD{};
    win::OptionGroup* m_inLac = nullptr;  // OptInLac: Si, No
    win::OptionGroup* m_dpi = nullptr;    // Optdpi, Optdpd: the four kinds of nipple discharge
    win::OptionGroup* m_dpd = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command5 = nullptr;
    QLineEdit* m_text1 = nullptr;
    win::OneShotTimer* m_tload = nullptr;
    win::OneShotTimer* m_tmam = nullptr;
    std::optional<qint32> m_examNumber;
};
