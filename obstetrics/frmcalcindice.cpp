#include "frmcalcindice.h"

#include "win/controls.h"
#include "win/msgbox.h"
#include "win/numbers.h"
#include "win/twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace cephalic {

namespace {

Outcome message(const char* text) { return {QString::fromUtf8(text), {}, {}}; }

const char* const kCannotCompute = "¡No se puede calcular el índice con estos valores!";

}  // namespace

QString clase(const QString& indexText, const QLocale& locale)
{
    const std::optional<double> v = win::toDouble(indexText, locale);
    if (!v || !win::fitsDecimal(*v))
        return {};
    return *v >= 70 && *v < 86 ? QStringLiteral(" Normal") : QStringLiteral(" Anormal");
}

Outcome calcular(const QString& dbp, const QString& dfo, const QLocale& locale)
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
    outcome.clase = clase(outcome.index, locale);
    if (outcome.clase.isEmpty())
        return message(kCannotCompute);
    return outcome;
}

}  // namespace cephalic

FrmCalcIndice::FrmCalcIndice()
    : ChildWindow(QStringLiteral("FrmCalcIndice"), QStringLiteral("Índice Cefálico"), 4680, 2640),
      m_frame1(new QGroupBox(QStringLiteral("Índice Cefálico"), client()))
{
    // The sizes are those of the client area, which holds the whole frame.
    const QMargins frame = contentsMargins();
    setSizeTw(4680 + twips::fromPixels(frame.left() + frame.right()),
              2640 + twips::fromPixels(frame.top() + frame.bottom()));

    m_frame1->setObjectName(QStringLiteral("Frame1"));
    twips::setGeometry(m_frame1, 120, 120, 4455, 2415);

    auto label = [this](const QString& caption, const QString& name, double left, double top,
                        double width) {
        auto* l = new QLabel(caption, m_frame1);
        l->setObjectName(name);
        twips::setGeometry(l, left, top, width, 255);
        return l;
    };
    const char* const captions[2] = {"DBP", "DFO"};
    for (int i = 0; i < 2; ++i) {
        const double top = 480 + 480 * i;
        m_label1[i] = label(QString::fromUtf8(captions[i]), win::arrayName(QStringLiteral("Label1"), i),
                            480, top, 615);
        m_text1[i] = new QLineEdit(m_frame1);
        m_text1[i]->setObjectName(win::arrayName(QStringLiteral("Text1"), i));
        m_text1[i]->setMaxLength(6);
        twips::setGeometry(m_text1[i], 1200, top, 1215, 285);
    }

    m_command1 = new QPushButton(QStringLiteral("Calcular"), m_frame1);
    m_command1->setObjectName(QStringLiteral("Command1"));
    twips::setGeometry(m_command1, 2880, 480, 1335, 375);
    m_command2 = new QPushButton(QStringLiteral("Salir"), m_frame1);
    m_command2->setObjectName(QStringLiteral("Command2"));
    twips::setGeometry(m_command2, 2880, 960, 1335, 375);

    m_line1 = new QFrame(m_frame1);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Sunken);
    twips::setGeometry(m_line1, 360, 1440 - 15, 2160, 30);

    // Set flush against its box, so that a wider face than the layout's does not run into it.
    m_label2 = label(QStringLiteral("Ind.Cefálico"), QStringLiteral("Label2"), 120, 1680, 1020);
    m_label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtIndc = new QLineEdit(m_frame1);
    m_txtIndc->setObjectName(QStringLiteral("txtIndc"));
    m_txtIndc->setReadOnly(true);
    twips::setGeometry(m_txtIndc, 1200, 1680, 1215, 285);
    m_lblIndc = label(QString(), QStringLiteral("LblIndc"), 3120, 1680, 975);

    connect(m_command1, &QPushButton::clicked, this, &FrmCalcIndice::Command1_Click);
    // "Salir" only unloads: the tree is enabled again but not brought forward.
    connect(m_command2, &QPushButton::clicked, this, &FrmCalcIndice::unload);
}

void FrmCalcIndice::Command1_Click()
{
    const cephalic::Outcome outcome = cephalic::calcular(m_text1[0]->text(), m_text1[1]->text());
    if (!outcome.message.isEmpty()) {
        win::MsgBox(outcome.message);
        return;
    }
    m_txtIndc->setText(outcome.index);
    m_txtIndc->setCursorPosition(0);  // a long index shows from its first digit
    m_lblIndc->setText(outcome.clase);
}
