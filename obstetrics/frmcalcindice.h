// "Índice Cefálico": the fetal cephalic index DBP × 100 / DFO and its class. A calculator; it
// reads and writes no database.
#pragma once

#include "shell/childwindow.h"

#include <QLocale>

#include <array>

class QLabel;
class QLineEdit;

namespace cephalic {

// What "Calcular" does with the two texts: a message to show, or the index text and its class.
struct Outcome {
    QString message;  // not empty: show it and keep the earlier result
    QString index;
    QString classText;
};

Outcome compute(const QString& dbp, const QString& dfo, const QLocale& locale = QLocale());

// The class of the index as its text reads back: " Normal" from 70 up to below 86, otherwise
// " Anormal"; empty when the value is beyond a decimal.
QString classOf(const QString& indexText, const QLocale& locale = QLocale());

}  // namespace cephalic

class FrmCalcIndice : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmCalcIndice";

    explicit FrmCalcIndice(ModuleContext& context);

    QLineEdit* Text1(int i) const { return m_text1[i]; }

private:
    void Command1_Click();

    std::array<QLineEdit*, 2> m_text1{};
    QLineEdit* m_txtIndc;
    QLabel* m_lblIndc;
};
