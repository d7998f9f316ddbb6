#include "frmcalcindice.h"

#include "win/controls.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/numbers.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace cephalic {

namespace {

Outcome message(const char* text)
{
    return {QString::fromUtf8(text), {}, {}};
}

const char* const kCannotCompute = "¡No se puede calcular el índice con estos valores!";

}  // namespace

QString classOf(const QString& indexText, const QLocale& locale)
{
    const std::optional<double> v = win::toDouble(indexText, locale);
    if (!v || !win::fitsDecimal(*v))
        return {};
    return *v >= 70 && *v < 86 ? QStringLiteral(" Normal") : QStringLiteral(" Anormal");
}

Outcome compute(const QString& dbp, const QString& dfo, const QLocale& locale)
{
    if (dbp.isEmpty())
        return message("¡Ingrese el DBP!");
    if (dfo.isEmpty())
        return message("¡Ingrese el DFO!");
    const std::optional<double> a = win::toDouble(dbp, locale);
    if (!a)
        return message("¡Ingrese sólo valores numéricos en DBP!");
    const std::optional<double> b = win::toDouble(dfo, locale);
    if (!b)
        return message("¡Ingrese sólo valores numéricos en DFO!");
    const std::optional<std::int16_t> whole = win::toInteger(*b);
    if (!whole)
        return message("¡El DFO debe estar entre -32768 y 32767!");
    if (*whole == 0)
        return message("¡No se puede dividir entre cero!");

    const double index = *a * 100 / *b;
    if (!std::isfinite(*a * 100) || !std::isfinite(index))
        return message(kCannotCompute);
    Outcome outcome;
    outcome.index = win::numberText(index, locale);
    // The class follows the text shown, so the rounding to 15 digits counts.
    outcome.classText = classOf(outcome.index, locale);
    if (outcome.classText.isEmpty())
        return message(kCannotCompute);
    return outcome;
}

}  // namespace cephalic

namespace {

using K = win::ControlDef::Kind;

constexpr win::ControlDef kControls[] = {
    {K::Frame, "Frame1", "Índice Cefálico", {120, 120, 4455, 2415}},
    {K::FixedLabel, "Label1_0", "DBP", {480, 480, 615, 255}, "Frame1"},
    {K::TextBox, "Text1_0", "", {1200, 480, 1215, 285}, "Frame1"},
    {K::FixedLabel, "Label1_1", "DFO", {480, 960, 615, 255}, "Frame1"},
    {K::TextBox, "Text1_1", "", {1200, 960, 1215, 285}, "Frame1"},
    {K::Button, "Command1", "Calcular", {2880, 480, 1335, 375}, "Frame1"},
    {K::Button, "Command2", "Salir", {2880, 960, 1335, 375}, "Frame1"},
    {K::HLine, "Line1", "", {360, 1440 - 15, 2160, 30}, "Frame1"},
    // Set flush against its box, so that a wider face than the layout's does not run into it.
    {K::FixedLabel, "Label2", "Ind.Cefálico", {120, 1680, 1020, 255}, "Frame1"},
    {K::TextBox, "txtIndc", "", {1200, 1680, 1215, 285}, "Frame1"},
    {K::FixedLabel, "LblIndc", "", {3120, 1680, 975, 255}, "Frame1"},
};

}  // namespace

FrmCalcIndice::FrmCalcIndice(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Índice Cefálico"), 4680, 2640)
{
    const win::Layout layout(client(), kControls);
    for (int i = 0; i < 2; ++i) {
        m_text1[i] = layout.get<QLineEdit>(win::arrayName(QStringLiteral("Text1"), i));
        m_text1[i]->setMaxLength(6);
    }
    layout.get<QFrame>(QStringLiteral("Line1"))->setFrameShadow(QFrame::Sunken);
    layout.get<QLabel>(QStringLiteral("Label2"))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtIndc = layout.get<QLineEdit>(QStringLiteral("txtIndc"));
    m_txtIndc->setReadOnly(true);
    m_lblIndc = layout.get<QLabel>(QStringLiteral("LblIndc"));

    connect(layout.get<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &FrmCalcIndice::Command1_Click);
    // "Salir" only unloads: the tree is enabled again but not brought forward.
    connect(layout.get<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this, &FrmCalcIndice::unload);
}

void FrmCalcIndice::Command1_Click()
{
    const cephalic::Outcome outcome = cephalic::compute(m_text1[0]->text(), m_text1[1]->text());
    if (!outcome.message.isEmpty()) {
        win::MsgBox(outcome.message);
        return;
    }
    m_txtIndc->setText(outcome.index);
    m_txtIndc->setCursorPosition(0);  // a long index shows from its first digit
    m_lblIndc->setText(outcome.classText);
}
