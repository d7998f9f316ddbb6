// "Riesgo Gestacional": a checklist of 62 risk factors of equal weight; the score is kept as the
// text of its box and shown again as the position of a slider over three coloured bars. A
// calculator; it reads and writes no database.
#pragma once

#include "shell/childwindow.h"

#include <QLocale>

#include <array>

class QLineEdit;
class QSlider;

namespace win {
class CheckBox;
}

namespace riesgo {

inline constexpr int kFactors = 62;
inline constexpr double kPeso = 1.6129;  // 62 × 1.6129 = 99.9998

// The text of the score after a box was ticked (or unticked), from the text before: the text read
// back, plus (minus) one weight, in the pattern "###.00".
QString nextScore(const QString& scoreText, bool ticked, const QLocale& locale = QLocale());
// The slider's value for a score text: the nearest whole number, a half to the even neighbour.
int sliderValue(const QString& scoreText, const QLocale& locale = QLocale());

}  // namespace riesgo

class frmriesgogest : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmriesgogest";

    explicit frmriesgogest(ModuleContext& context);

private:
    void buildChecklist();
    void chkriesgest_Click(int index);
    void txtriesgest_Change();

    std::array<win::CheckBox*, riesgo::kFactors> m_chk{};
    QLineEdit* m_txt;
    QSlider* m_slider;
};
