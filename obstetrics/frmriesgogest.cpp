/*
 * Builds the gestational-risk calculator: three groups of captioned check boxes in a grid, a
 * read-only score box, three coloured bars with a slider over them, and a "Salir" button. A box's
 * Click reads the score text, adds or subtracts one fixed weight, and writes the text back. The
 * text's change then moves the slider, so the text is the only state and the slider mirrors it.
 * The riesgo functions hold the arithmetic apart from the widgets.
 */
#include "frmriesgogest.h"

#include "win/controls.h"
#include "win/layout.h"
#include "win/numbers.h"
#include "win/twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace riesgo {

QString nextScore(const QString& scoreText, bool ticked, const QLocale& locale)
{
    // An unreadable text counts as 0. The new score comes from the two-decimal text, not from a
    // count of ticked boxes, so each step's rounding carries into the next: from "1.61" one more
    // tick gives 1.61 + 1.6129 = 3.2229, shown as "3.22", whereas two weights would make 3.2258.
    const double t = win::toDouble(scoreText, locale).value_or(0);
    return win::formatFixed(ticked ? t + kPeso : t - kPeso, 2, locale);
}

int sliderValue(const QString& scoreText, const QLocale& locale)
{
    // The text is read and then rounded to a whole number. An unreadable text, or a number that
    // does not fit, gives 0. For "3.22" the slider gets 3.
    return win::toLong(win::toDouble(scoreText, locale).value_or(0)).value_or(0);
}

}  // namespace riesgo

namespace {

// The factors of each group in reading order, by their index in the array.
struct Factor {
    // The box's slot in m_chk and the number in its object name. Across the three arrays every
    // index from 0 to 61 appears exactly once, so each of the 62 slots gets one box.
    int index;
    const char* caption;
};

// Group A's 28 factors, listed in reading order, so their indices jump about.
constexpr Factor kGroupA[] = {
    {0, "Primípara menor de 15 años"},
    {4, "Altura menor a 1.50 mts."},
    {6, "Deficiencia renal crónica"},
    {16, "Cardiopatía asintomática"},
    {48, "Diabetes controlado c/dieta"},
    {28, "Antecedente macrosomal"},
    {2, "Peso mayor a 90 kg."},
    {1, "Primípara mayor de 35 años"},
    {7, "Gran multiparidad (>5partos)"},
    {17, "Cardiopatía sintomática"},
    {47, "Diabetes controlado c/macrob."},
    {44, "Infertilidad"},
    {8, "Muerte neonatal"},
    {10, "Aborto provocado"},
    {11, "Aborto habitual"},
    {21, "Bajo peso de nacimiento"},
    {46, "Insulina"},
    {19, "RH Inmunizado"},
    {9, "Muerte natal"},
    {14, "Cesárea previa"},
    {12, "PMT 33-36 s"},
    {45, "Ant. CIR"},
    {15, "Retinopatía"},
    {18, "Otras Enfermedades herediatrias"},
    {5, "Presión > 140-90 mm Hg"},
    {3, "Bajo peso materno"},
    {20, "Anomalía congénita"},
    {13, "PMT 20-32 s"},
};
constexpr Factor kGroupB[] = {
    {25, "Activ. laboral inadecuada"},  {23, "Extrema pobreza"}, {26, "Ruralidad"},
    {27, "Fuma durante el embarazo"},   {22, "Consume drogas"},  {24, "Alcoholismo"},
    {49, "Enfermedades psiquiátricas"},
};
constexpr Factor kGroupC[] = {
    {29, "GIG"},
    {32, "Embarazo Gemelar"},
    {35, "Hemorragia <20 s."},
    {39, "Diabetes gestacional"},
    {41, "Anemia"},
    {51, "Pelvis estrecha"},
    {30, "CIR"},
    {33, "HA Presente"},
    {36, "Hemorragia >20 s."},
    {38, "Proteína >1+"},
    {42, "IG >42 s."},
    {50, "Patología cervical"},
    {31, "Polidramnio"},
    {34, "Prom <37s"},
    {37, "Toxemia"},
    {40, "Coombs indirecto +"},
    {43, "< G Ponderal"},
    {59, "Enf. Hemolítica perinatal"},
    {52, "Cicatriz uterina previa"},
    {53, "Amenaza de parto prematuro"},
    {55, "Metrorragia primeras 20 sem."},
    {56, "Metrorragia segundas 20 sem."},
    {57, "Embarazo prolongado"},
    {58, "SHE"},
    {54, "CIE"},
    {61, "EGD"},
    {60, "RPM"},
};

// Where a group is drawn: headingTop is the heading's top in twips, and the separating line runs
// from lineLeft to lineRight at height lineY.
struct Group {
    const Factor* factors;
    int count;
    const char* heading;
    double headingTop;
    double lineY;
    double lineLeft;
    double lineRight;
};

// The counts come from std::size of each array. Group A's 28 boxes take five rows, and the last
// row's top is 0 + 360 × 5 − 60 = 1740, so the line at 2280 falls below them.
const Group kGroups[] = {
    {kGroupA, std::size(kGroupA), "Grupo A (Antecedentes Obstétricos)", 0, 2280, 120, 11400},
    {kGroupB, std::size(kGroupB), "Grupo B (Antecedentes Socioeconómicos)", 2400, 3600, 0, 11400},
    {kGroupC, std::size(kGroupC), "Grupo C", 3720, 6120, 120, 11280},
};

// Six boxes to a row, rows 360 twips apart below the group's heading; each box fills its cell.
constexpr double kColumns[] = {120, 1800, 3720, 5520, 7440, 9360};
// The last column's right edge; every other column ends 60 twips before the next one starts.
constexpr double kColumnRight = 11085;
constexpr double kRowStep = 360;

using K = win::ControlDef::Kind;

// Below the checklist: the score, the three bars with the slider over them, and "Salir".
constexpr win::ControlDef kScore[] = {
    {K::BoldLabel, "lblriesgest_3", "Porcentaje:", {120, 6480, 1035, 255}},
    {K::BoldLabel, "lblriesgest_7", "%", {2280, 6480, 300, 255}},
    {K::BoldLabel, "lblriesgest_4", "Bajo", {3480, 6240, 600, 255}},
    {K::BoldLabel, "lblriesgest_5", "Medio", {4560, 6240, 700, 255}},
    {K::BoldLabel, "lblriesgest_6", "Alto", {6600, 6240, 600, 255}},
    {K::TextBox, "txtriesgest", "0.00", {1200, 6360, 975, 480}},
    {K::PlainFrame, "Shape1", "", {3000, 6480, 4575 - 3000, 135}},
    {K::PlainFrame, "Shape2", "", {4560, 6480, 5295 - 4560, 135}},
    {K::PlainFrame, "Shape3", "", {5280, 6480, 7575 - 5280, 135}},
};
// Green, yellow and red for Shape1 to Shape3. These span 3000–4575, 4560–5295 and 5280–7575 twips,
// each overlapping the next by 15.
const QColor kBars[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)};

}  // namespace

frmriesgogest::frmriesgogest(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Riesgo Gestacional"), 11145, 7230)
{
    buildChecklist();

    // layout builds the controls of kScore on the client area and finds them again by object name.
    win::Layout layout(client(), kScore);
    m_txt = layout.get<QLineEdit>(QStringLiteral("txtriesgest"));
    // Read-only, so the score changes only through the boxes.
    m_txt->setReadOnly(true);
    m_txt->setAlignment(Qt::AlignCenter);
    QFont scoreFont(QStringLiteral("MS Sans Serif"));
    scoreFont.setPointSizeF(13.5);
    m_txt->setFont(scoreFont);
    QPalette blue = m_txt->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    m_txt->setPalette(blue);
    // Filled rectangles with a thin black border.
    for (int i = 0; i < 3; ++i)
        layout[QStringLiteral("Shape%1").arg(i + 1)]->setStyleSheet(
            QStringLiteral("QFrame { background-color: %1; border: 1px solid black; }").arg(kBars[i].name()));

    m_slider = new QSlider(Qt::Horizontal, client());
    m_slider->setObjectName(QStringLiteral("Slider1"));
    // The range is 0 to 100 with a tick every 10. QSlider holds any value set outside the range at
    // the nearer end.
    m_slider->setRange(0, 100);
    m_slider->setTickInterval(10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    twips::setGeometry(m_slider, 2880, 6720, 4815, 375);
    QWidget* salir = layout.add({K::Button, "Command1", "Salir", {9240, 6600, 1335, 375}});

    // The text's Change follows every change of it, the program's own included.
    connect(m_txt, &QLineEdit::textChanged, this, &frmriesgogest::txtriesgest_Change);
    // "Salir" only unloads: the tree is enabled again but not brought forward.
    connect(static_cast<QPushButton*>(salir), &QPushButton::clicked, this, &frmriesgogest::unload);
}

// Each group's heading, its boxes six to a row, and the line under it.
void frmriesgogest::buildChecklist()
{
    QWidget* area = client();
    for (int g = 0; g < 3; ++g) {
        const Group& group = kGroups[g];
        win::setBold(win::make<QLabel>(area, win::arrayName(QStringLiteral("lblriesgest"), g),
                                       QString::fromUtf8(group.heading), {120, group.headingTop, 5000, 255}));
        for (int k = 0; k < group.count; ++k) {
            const Factor& factor = group.factors[k];
            // Six boxes to a row: factor k goes to column k % 6 and row k / 6. For group B's
            // seventh factor, k = 6 gives column 0 and row 1. Its top is 2400 + 360 × 2 − 60 =
            // 3060, its left 120, and its width 1800 − 60 − 120 = 1620.
            const int column = k % 6;
            const double left = kColumns[column];
            const double right = column < 5 ? kColumns[column + 1] - 60 : kColumnRight;
            const double top = group.headingTop + kRowStep * (1 + k / 6) - 60;
            auto* box =
                win::make<win::WrappedCheckBox>(area, win::arrayName(QStringLiteral("chkriesgest"), factor.index),
                                                QString::fromUtf8(factor.caption), {left, top, right - left, kRowStep});
            // The factor's index places the box, not k, so m_chk is ordered by index whatever the
            // reading order.
            m_chk[factor.index] = box;
            const int index = factor.index;
            // index is captured by value, so each box reports its own slot after the loop has
            // moved on.
            connect(box, &win::CheckBox::Click, this, [this, index] { chkriesgest_Click(index); });
        }
        // The frame is 30 twips high and starts 15 above lineY, so the line is centred on lineY.
        auto* line = win::make<QFrame>(area, win::arrayName(QStringLiteral("lnriesgogest"), g), {},
                                       {group.lineLeft, group.lineY - 15, group.lineRight - group.lineLeft, 30});
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
    }
}

void frmriesgogest::chkriesgest_Click(int index)
{
    // A box that is now ticked (value 1) adds a weight; any other value subtracts one. Setting the
    // text fires textChanged, which moves the slider.
    m_txt->setText(riesgo::nextScore(m_txt->text(), m_chk[index]->value() == 1));
}

void frmriesgogest::txtriesgest_Change()
{
    // Runs after every setText from chkriesgest_Click, through the connection made in the
    // constructor.
    m_slider->setValue(riesgo::sliderValue(m_txt->text()));
}
