/*
 * Presents the data control's recordset as a flat Qt table whose columns are chosen field and
 * caption pairs. The constructor registers a listener, and onChange turns the control's change
 * notices into Qt model signals or a full reset. The row count reported to views is the model's
 * own m_rows, set at construction and changed only in reload and onChange, so views see counts
 * that match each begin and end call. Reads map model rows through sourceRow, which shifts
 * numbering while a removal is being announced. In-place edits move the recordset to the row and
 * write through a PendingEdit, and refused writes are reported through editRefused.
 */
#include "recordset_model.h"

#include "values.h"

namespace jet {

RecordsetModel::RecordsetModel(DataControl& data, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_data(data), m_columns(std::move(columns))
{
    // The listener id is kept so the destructor can unregister the callback, which captures this.
    m_listenerId = m_data.addListener([this](Change change, int position) { onChange(change, position); });
    // rowCount reports this count rather than asking the recordset each time, so the count changes
    // only inside begin and end calls.
    m_rows = recordCount();
}

RecordsetModel::~RecordsetModel()
{
    m_data.removeListener(m_listenerId);
}

void RecordsetModel::setColumns(std::vector<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void RecordsetModel::setEditable(bool editable)
{
    m_editable = editable;
}

int RecordsetModel::recordCount() const
{
    return m_data.isOpen() ? m_data.recordset().recordCount() : 0;
}

int RecordsetModel::sourceRow(int row) const
{
    // While a removal is announced, the recordset already lacks the row. Removing model row 2 of 5
    // maps row 2 to -1, row 3 to recordset row 2, and leaves row 1 as 1.
    if (m_removing >= 0) {
        if (row == m_removing)
            return -1;
        if (row > m_removing)
            --row;
    }
    // Rows past the recordset's end map to -1, so data returns an empty value for them.
    return row < recordCount() ? row : -1;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int row = sourceRow(index.row());
    if (row < 0)
        return {};
    const Column& column = m_columns[static_cast<size_t>(index.column())];
    try {
        const QVariant value = m_data.recordset().valueAt(row, column.field);
        if (role == Qt::EditRole)
            return value;
        // EditRole gets the stored value unchanged. Display text is formatted with a flag that is
        // true only for the Default date format.
        return detail::displayText(value, column.dateFormat == DateFormat::Default);
    } catch (const Error&) {
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < static_cast<int>(m_columns.size()))
        return m_columns[static_cast<size_t>(section)].caption;
    // Rows are not numbered: the row header is a record selector that marks the current row.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_editable && m_data.isOpen()) {
        const Recordset& rs = m_data.recordset();
        // The field is looked up by name. An unknown field (-1) or an auto-number field leaves the
        // cell read-only.
        const int i = rs.fieldIndex(m_columns[static_cast<size_t>(index.column())].field);
        if (i >= 0 && !rs.fieldDef(i).isAutoNumber())
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || role != Qt::EditRole || !m_data.isOpen()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    Recordset& rs = m_data.recordset();
    try {
        // The write applies to the current record, so the recordset is moved to the index's row
        // first. A failed move is reported through editRefused like a refused value.
        if (rs.absolutePosition() != index.row())
            rs.setAbsolutePosition(index.row());
        PendingEdit edit(rs, PendingEdit::Edit);
        rs.setValue(m_columns[static_cast<size_t>(index.column())].field, value);
        edit.update();  // RowChanged tells the views
        return true;
    } catch (const Error& e) {
        emit editRefused(e);
        return false;
    }
}

int RecordsetModel::currentRow() const
{
    return m_data.isOpen() ? m_data.recordset().absolutePosition() : -1;
}

void RecordsetModel::setCurrentRow(int row)
{
    // A closed control, an out-of-range row or the row already current is ignored. A move that
    // throws is swallowed, and the position stays where it was.
    if (!m_data.isOpen() || row < 0 || row >= recordCount() || row == currentRow())
        return;
    try {
        m_data.recordset().setAbsolutePosition(row);
    } catch (const Error&) {
    }
}

void RecordsetModel::pickRow(int row)
{
    setCurrentRow(row);
    // rowPicked is emitted only when the move took effect. For example, pickRow(7) on a 5-row
    // recordset leaves the current row unchanged and emits nothing.
    if (row >= 0 && row == currentRow())
        emit rowPicked(row);
}

void RecordsetModel::reload()
{
    beginResetModel();
    // Clears any half-announced removal so sourceRow maps rows one to one again.
    m_removing = -1;
    m_rows = recordCount();
    endResetModel();
    emit currentRowChanged(currentRow());
}

void RecordsetModel::onChange(Change change, int position)
{
    switch (change) {
    case Change::Reset: reload(); return;
    case Change::CurrentMoved: emit currentRowChanged(position); return;
    case Change::RowChanged:
        // An out-of-range position or an empty column list would produce invalid indices.
        if (position >= 0 && position < m_rows && !m_columns.empty())
            emit dataChanged(index(position, 0), index(position, columnCount() - 1));
        return;
    case Change::RowRemoved:
        // A removal is announced row by row only if the position is in range and the recordset
        // shrank by exactly one. For example, m_rows 5, recordCount 4 and position 2 removes model
        // row 2. Anything else resets the model.
        if (position < 0 || position >= m_rows || recordCount() != m_rows - 1) {
            reload();
            return;
        }
        // The recordset has lost the row already; the views are told with the old numbering.
        m_removing = position;
        // During beginRemoveRows, views may still read data with the old count, which sourceRow
        // serves through m_removing. The marker is cleared before m_rows drops, so both agree
        // again.
        beginRemoveRows({}, position, position);
        m_removing = -1;
        --m_rows;
        endRemoveRows();
        emit currentRowChanged(currentRow());
        return;
    case Change::RowAppended:
        // Only a true append is announced: the position must equal the old count and the recordset
        // must have grown by one. For example, m_rows 5, position 5 and recordCount 6. Anything
        // else resets the model.
        if (position != m_rows || recordCount() != m_rows + 1) {
            reload();
            return;
        }
        beginInsertRows({}, position, position);
        ++m_rows;
        endInsertRows();
        return;
    }
}

}  // namespace jet
