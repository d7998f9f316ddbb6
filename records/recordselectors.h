// The rows' header of the bound grids: a narrow record selector per row, unnumbered, whose
// triangle points at the current row. Its size never depends on how many rows there are.
#pragma once

#include <QHeaderView>

class QTableView;

class RecordSelectors : public QHeaderView {
public:
    explicit RecordSelectors(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Gives the view record selectors as its rows' header, each row one line of its font high.
    static void install(QTableView* view);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
