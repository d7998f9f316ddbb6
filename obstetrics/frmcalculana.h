// "Calculadora Nacimiento": the probable dates of fecundation and birth and the weeks of greatest
// risk from the last menstruation, one row of NacimientoNIño per patient.
#pragma once

#include "records/singlerecordform.h"

#include <QDateTime>

#include <array>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;

class FrmCalculaNa : public SingleRecordForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmCalculaNa";

    using Clock = std::function<QDateTime()>;
    // now: the clock that gives the picker its date and time when nothing is stored.
    explicit FrmCalculaNa(
        ModuleContext& context, Clock now = [] { return QDateTime::currentDateTime(); });

protected:
    void ownLoadSteps() override;

private:
    void CmdCalc_Click();

    Clock m_now;
    QDateEdit* DTPicker1;
    win::ComboBox* Cmbciclo;
    std::array<QLineEdit*, 8> TxtCalc{};
    QPushButton* CmdOK;
};
