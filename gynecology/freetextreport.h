// The free-text report form: the patient's dated reports of one kind, each a single text. A reduced
// list/detail form: no empty state, the window keeps its place when it changes view, the last row
// is current after the load and after an add, and the delete stores the answer in respuesta.
#pragma once

#include "records/listdetailform.h"

class QLabel;
class QPlainTextEdit;

class FreeTextReport : public ListDetailForm {
    Q_OBJECT
public:
    // The window's name, its caption (also of the detail frame and the grid) and its table.
    FreeTextReport(ModuleContext& context, const QString& name, const QString& caption, const QString& table);

    void load() override;

    // Moves the list to its last row (ultimo).
    void moveToLastRow();

    QPlainTextEdit* Text1() const { return m_text; }

protected:
    void addEntry() override;
    void saveNewEntry() override;
    void leaveDetail() override;
    void deleteEntry() override;
    void returnToListView() override;

private:
    void setListSize();

    QLabel* m_label = nullptr;
    QPlainTextEdit* m_text = nullptr;
};
