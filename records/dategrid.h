// The date grid of the record windows: a caption bar over a read-only table of a data control's
// rows. The current row of the data control is the marked row of the grid, both ways; a click on
// a row (or Enter on it) is a pick, reported by RowPick after the row became current.
#pragma once

#include "jet/recordset_model.h"

#include <QFrame>
#include <QTableView>

class QLabel;

class DateGrid : public QFrame {
    Q_OBJECT
public:
    DateGrid(jet::DataControl& data, std::vector<jet::RecordsetModel::Column> columns, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

    QTableView* view() const { return m_view; }
    jet::RecordsetModel* model() const { return m_model; }
    // Re-reads the rows after the data control was opened again.
    void reload();

signals:
    void RowPick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void markCurrentRow();
    void followView(int row);

    jet::RecordsetModel* m_model;
    QLabel* m_caption;
    QTableView* m_view;
    bool m_marking = false;
};
