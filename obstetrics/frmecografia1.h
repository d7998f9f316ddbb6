// The first ultrasound window: the patient's first-trimester fetal ultrasounds, one dated row of
// Ecografia1 each, with the biometry and vitality and the findings of a multiple pregnancy, all
// stored as typed.
#pragma once

#include "records/listdetailform.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace ecografia {

// A label at the left of its box, in the box's container: its text ends just before the box and
// is centred on the box's height. It takes at most roomTw twips and the given number of lines,
// wrapping onto them and stepping its font down until the text fits.
QLabel* labelLeftOf(QWidget* box, const QString& text, double roomTw, int lines = 1,
                    Qt::Alignment align = Qt::AlignLeft);

// What the three ultrasound windows' forms share: an edit dates the row again, the delete
// question and the grid's captions. Each window adds its query, places and buttons.
ListDetailForm::Params sharedParams();

}  // namespace ecografia

class FrmEcografia1 : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmEcografia1";

    static constexpr int kBoxes = 9;

    explicit FrmEcografia1(ModuleContext& context);

    // 0 the detail frame, 1 "Biometría y vitalidad " in it, 2 "Embarazo múltiple " on the window.

protected:
    // The detail view is the detail frame and the multiple-pregnancy frame below it.
    void setDetailShown(bool shown) override;

private:
    std::array<QLineEdit*, kBoxes> m_txt{};
    std::array<QGroupBox*, 3> m_fra{};
};
