#include "recordselectors.h"

#include <QPainter>
#include <QPolygon>
#include <QTableView>

#include <algorithm>

RecordSelectors::RecordSelectors(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);  // as the view's own header: a click selects the row
    setHighlightSections(true);
}

QSize RecordSelectors::sizeHint() const
{
    ensurePolished();
    return {minimumWidth(), defaultSectionSize()};
}

void RecordSelectors::install(QTableView* view)
{
    auto* selectors = new RecordSelectors(view);
    view->setVerticalHeader(selectors);
    selectors->setSectionResizeMode(QHeaderView::Fixed);
    selectors->setDefaultSectionSize(view->fontMetrics().height() + 6);
    selectors->setMinimumWidth(view->fontMetrics().height());
}

void RecordSelectors::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!selectionModel() || selectionModel()->currentIndex().row() != logicalIndex)
        return;
    const int h = std::max(4, std::min(rect.width(), rect.height()) / 3);
    const QPoint c = rect.center();
    const QPolygon triangle{QPoint(c.x() - h / 2, c.y() - h), QPoint(c.x() - h / 2, c.y() + h),
                            QPoint(c.x() + h / 2 + 1, c.y())};
    painter->save();
    painter->setClipRect(rect);  // the style's drawing of the section leaves a clip of its own
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter->drawPolygon(triangle);
    painter->restore();
}
