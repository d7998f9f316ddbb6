// "Antecedentes Vazarilógicos": the patient's gyneco-obstetric history, kept in the patient's own
// row of the host's table Pacientes. The window only edits that row, never adds it.
#pragma once

#include "records/singlerecordform.h"

#include <array>
#include <cstdint>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmVazarilogicos : public SingleRecordForm {
    Q_OBJECT
public:
    FrmVazarilogicos();

    // Index of the last chosen cauterization option (0 "No", 1 "Si"); outlives the window.
    static std::int16_t opcaut;

protected:
    // The patient's row belongs to the host: without it nothing can be saved.
    QString saveCheck() override;
    void ownLoadSteps() override;

private:
    void buildPregnancies(QWidget* frame);
    void ChkG_Click();
    void ChkA_Click();
    void ChkP_Click();

    QGroupBox* CmdAG0;
    QLineEdit* TxtMen;
    std::array<QLineEdit*, 4> TxtAG{};
    std::array<QLabel*, 12> LblAG{};  // the indices in use: 0, 1, 3, 5, 9, 10, 11
    win::OptionButton* OptA;
    win::OptionButton* OptR;
    win::OptionButton* OptE;
    win::OptionButton* OptVacio;
    win::OptionButton* OptNo;
    win::OptionButton* OptSi;
    std::array<win::OptionButton*, 2> Optcau{};
    win::CheckBox* ChkG;
    win::CheckBox* ChkA;
    win::CheckBox* ChkP;
    win::CheckBox* ChkM;
    std::array<QDateEdit*, 2> DTPickAG{};
    QLineEdit* TxtNoG;
    QLineEdit* TxtNoA;
    QLineEdit* TxtNoP;
    QLineEdit* TxtNoE;
    QLineEdit* TxtNoD;
    QLineEdit* txt1trim;
    QLineEdit* txt2trim;
    QLineEdit* txtPrem;
    QLineEdit* txtPos;
    QLineEdit* txtDA;
    QLineEdit* txtDV;
    QPlainTextEdit* Txtcom;
    // What each box's cascade shows and hides.
    std::vector<QWidget*> m_gestas;
    std::vector<QWidget*> m_abortos;
    std::vector<QWidget*> m_partos;
    QPushButton* CmdGen0;
    QPushButton* Command1;
};
