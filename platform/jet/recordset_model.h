// An item model over a data control's recordset, so a QTableView shows chosen columns of its rows
// and its current row follows the grid and the recordset alike.
#pragma once

#include "jet.h"

#include <QAbstractTableModel>

namespace jet {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Default: a date in the system's short date form, with the time when it is not midnight.
    // ShortDate: the date alone.
    enum class DateFormat { Default, ShortDate };
    struct Column {
        QString field;
        QString caption;
        DateFormat dateFormat = DateFormat::Default;
    };

    // The data control must outlive the model.
    RecordsetModel(DataControl& data, std::vector<Column> columns, QObject* parent = nullptr);
    ~RecordsetModel() override;

    // Changes the columns (captions may change at run time).
    void setColumns(std::vector<Column> columns);
    // In-place edits are written to the row (Edit, set, Update) when on; off by default.
    void setEditable(bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The recordset's current row (-1 when none); setting it moves the recordset.
    int currentRow() const;
    void setCurrentRow(int row);
    // A row picked in the grid (the grid's RowPick): moves the recordset there, then tells rowPicked.
    void pickRow(int row);

    // Re-reads everything from the data control (after a refresh, or when the control opened).
    void reload();

signals:
    void currentRowChanged(int row);
    // The user picked a row (after pickRow); the recordset's current row is that row.
    void rowPicked(int row);
    // A refused in-place edit; the row keeps its stored values.
    void editRefused(const jet::Error& error);

private:
    void onChange(Change change, int position);
    int recordCount() const;
    // The recordset's position of a model row (the two differ while a removal is announced).
    int sourceRow(int row) const;

    DataControl& m_data;
    std::vector<Column> m_columns;
    bool m_editable = false;
    int m_rows = 0;
    int m_listenerId = 0;
    int m_removing = -1;
};

}  // namespace jet
