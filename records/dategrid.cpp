#include "dategrid.h"

#include "recordselectors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace {

// Enter or Return on the current row picks it, as a click does.
class RowsView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> onPick;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            if (onPick)
                onPick();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

}  // namespace

DateGrid::DateGrid(jet::DataControl& data, std::vector<jet::RecordsetModel::Column> columns, QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(this))
{
    setFrameShape(QFrame::Box);
    m_model = new jet::RecordsetModel(data, std::move(columns), this);

    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setAutoFillBackground(true);

    auto* view = new RowsView(this);
    view->onPick = [this] { m_model->pickRow(m_view->currentIndex().row()); };
    m_view = view;
    m_view->setObjectName(QStringLiteral("rows"));
    // While rows leave, the view moves its own marker; the data source must not follow it there
    // (these run before the view's own handling of the removal).
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_marking = true; });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_marking = false; });
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setTabKeyNavigation(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionsClickable(false);
    RecordSelectors::install(m_view);

    // The current row stays marked when the grid has no focus.
    QPalette palette = m_view->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_view->setPalette(palette);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { followView(current.row()); });
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { m_model->pickRow(index.row()); });
    connect(m_model, &jet::RecordsetModel::rowPicked, this, [this] { emit RowPick(); });
    connect(m_model, &jet::RecordsetModel::currentRowChanged, this, &DateGrid::markCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DateGrid::markCurrentRow);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DateGrid::markCurrentRow);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DateGrid::markCurrentRow);
    markCurrentRow();
}

void DateGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QString DateGrid::caption() const
{
    return m_caption->text();
}

void DateGrid::reload()
{
    m_model->reload();
    markCurrentRow();
}

void DateGrid::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = contentsRect();
    const int captionHeight = fontMetrics().height() + 8;
    m_caption->setGeometry(inner.left(), inner.top(), inner.width(), captionHeight);
    m_view->setGeometry(inner.left(), inner.top() + captionHeight, inner.width(), inner.height() - captionHeight);
}

// The user moved the grid's current row: the data control follows.
void DateGrid::followView(int row)
{
    if (m_marking || row < 0 || row == m_model->currentRow())
        return;
    m_model->setCurrentRow(row);
}

// The data control's current row moved (or the rows changed): mark it.
void DateGrid::markCurrentRow()
{
    const int row = m_model->currentRow();
    m_marking = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        m_view->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clear();
    }
    m_marking = false;
}
