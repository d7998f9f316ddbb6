// "Rutina de Embarazo": the checklist of a pregnancy's routine examinations, the last row of Rutina
// for the patient. Each of the 17 rows has a free-text date cell and a result cell that opens the
// result editor FrmResumen; "Nuevo Embarazo" deletes the stored routine at once.
#pragma once

#include "records/singlerecordform.h"

#include <QPlainTextEdit>

#include <array>
#include <map>

class QFrame;
class QLabel;
class QPushButton;

// A read-only result cell; a click of the left button raises Click.
class ResultCell : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResultCell(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class FrmRutinaEmb : public SingleRecordForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmRutinaEmb";

    static constexpr int kRows = 17;

    explicit FrmRutinaEmb(ModuleContext& context);

    QLineEdit* Text1(int row) const { return m_text1.at(row); }
    ResultCell* txtRes(int row) const { return m_txtRes.at(row); }

    // The buttons' one Click handler: 0 "Salir", 1 "Guardar", 3 "Nuevo Embarazo"; others do nothing.
    void Command1_Click(int index);
    // The result cells' one Click handler: opens the result editor on the row's text.
    void txtRes_Click(int row);

protected:
    void ownLoadSteps() override;

private:
    void buildSheet();
    void newPregnancy();

    QFrame* FraRutina;
    std::array<QLineEdit*, kRows> m_text1{};
    std::array<ResultCell*, kRows> m_txtRes{};
    std::map<int, QPushButton*> m_command1;  // indices 0, 1 and 3
};
