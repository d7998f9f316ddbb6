// The growth-chart chooser: the eight charts, the patient's measurements of the chosen one in a
// grid whose cells can be edited in place, and the buttons that add a measurement, delete the
// current one and draw the chart.
#pragma once

#include "jet/recordset_model.h"
#include "shell/childwindow.h"

class QPushButton;
class QTableView;
namespace win {
class ComboBox;
}

class FrmDatGraf : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmdatgraf";

    explicit FrmDatGraf(ModuleContext& context);
    ~FrmDatGraf() override;

    void load() override;

    // The unit caption of the chart whose list text this is (exact); empty for any other text
    // (selecttext).
    static QString unitCaption(const QString& text);

    jet::DataControl& Datagraf() { return m_datagraf; }
    // The table whose rows Datagraf holds now (empty before the first choice).
    const QString& shownTable() const { return m_shownTable; }

protected:
    void onUnload() override;

private:
    void choose();
    void bindTable(const QString& source, const QString& table);
    void addMeasurement();
    void deleteEntry();
    void drawChart();
    void markCurrentRow();
    void followGrid(int row);

    jet::DataControl m_datagraf;
    QString m_shownTable;
    jet::RecordsetModel* m_model;
    QTableView* m_grid;
    win::ComboBox* m_combo;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QPushButton* m_drawButton;
    bool m_marking = false;
    bool m_removing = false;
};
