#include "frmgraficos.h"

#include "frmdatgraf.h"
#include "growthreference.h"

#include "shell/context.h"
#include "shell/failurereason.h"
#include "win/numbers.h"
#include "win/system.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The chart control's mouse-button event; its own context menu is not used. A tooltip asked for
// over the plot is the window's to show where it has one; elsewhere the chart hides any.
class ChartView : public QChartView {
public:
    ChartView(QChart* chart, QWidget* parent, std::function<void(int, QPoint)> onButton,
              std::function<bool(QPoint, QPoint)> onToolTip)
        : QChartView(chart, parent), m_onButton(std::move(onButton)), m_onToolTip(std::move(onToolTip))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int button = event->button() == Qt::LeftButton ? 1
            : event->button() == Qt::RightButton             ? 2
            : event->button() == Qt::MiddleButton            ? 4
                                                             : 0;
        QChartView::mousePressEvent(event);
        if (button)
            m_onButton(button, event->globalPosition().toPoint());
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (m_onToolTip(help->pos(), help->globalPos()))
                return true;
        }
        return QChartView::viewportEvent(event);
    }

private:
    std::function<void(int, QPoint)> m_onButton;
    std::function<bool(QPoint, QPoint)> m_onToolTip;
};

// A value as the chart holds it: its text, and the number drawn (none for an empty or
// non-numeric value).
std::pair<QString, std::optional<double>> cellOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {QString(), std::nullopt};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double d = v.toDouble();
        return {QLocale().toString(d, 'g', 15), std::isfinite(d) ? std::optional(d) : std::nullopt};
    }
    default: {
        const QString text = v.toString();
        return {text, win::toDouble(text)};
    }
    }
}

// The curves' colours, in the reference table's order: each its own, all dark enough to read on
// white. The patient's series is black, a measurement beyond the value axis pink.
const QColor kCurveColours[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28), QColor(0x7b, 0x3f, 0xa0),
    QColor(0xa0, 0x78, 0x00), QColor(0x8c, 0x56, 0x4b), QColor(0xc0, 0x30, 0x9a), QColor(0x1a, 0x23, 0x7e),
};
const QColor kPatientColour(0, 0, 0);
const QColor kOutOfRangeColour(0xff, 0x00, 0xff);
const QColor kSourceColour(0x40, 0x40, 0x40);
constexpr qreal kHollowMarkerSize = 9;
constexpr int kChartMargin = 10;

struct FixedAxis {
    double min, max;
    int ticks;  // a grid line every 5 mm, every 25 mm
};

std::optional<FixedAxis> fixedAxisOf(const QString& table)
{
    if (table == QLatin1String("DBP"))
        return FixedAxis{60, 110, 11};
    if (table == QLatin1String("Tallafetal"))
        return FixedAxis{300, 550, 11};
    return std::nullopt;
}

// The decimals that a value needs, up to six.
int decimalsOf(double value)
{
    int decimals = 0;
    for (double scaled = std::abs(value); decimals < 6; scaled *= 10, ++decimals) {
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled))
            break;
    }
    return decimals;
}

// The labels of the value axis with the decimals its grid needs: whole numbers where the steps and
// the start are whole ("4000", not "4000.0").
QString labelFormatOf(const QValueAxis& axis)
{
    const int steps = axis.tickCount() - 1;
    const double step = steps > 0 ? (axis.max() - axis.min()) / steps : 0;
    return QStringLiteral("%.%1f").arg(std::max(decimalsOf(step), decimalsOf(axis.min())));
}

// An extrapolated week's marker: hollow, its border in the curve's colour.
QScatterSeries* hollowMarkers(const QColor& colour)
{
    auto* markers = new QScatterSeries;
    markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers->setMarkerSize(kHollowMarkerSize);
    markers->setColor(Qt::white);
    QPen border(colour);
    border.setWidthF(2);
    markers->setPen(border);
    return markers;
}

}  // namespace

FrmGraficos::FrmGraficos(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Gráficos"), 10680, 7755,
                  ChildWindow::Style{.closeBox = true})
{
    auto* frame = new QFrame(client());
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::NoFrame);
    twips::setGeometry(frame, 0, 120, 10695, 7575);

    m_label = new QLabel(QStringLiteral("Creando gráficas..."), frame);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(QFont(QStringLiteral("MS Sans Serif"), 18));
    m_label->adjustSize();
    twips::move(m_label, 3360, 3240);

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // Each entry drawn as its series is: a line of the curve's pen, the hollow marker's circle.
    m_chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    m_valueAxis = new QValueAxis;
    m_weekAxis = new QCategoryAxis;
    m_weekAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont title = m_chart->titleFont();
    title.setPointSize(11);
    title.setBold(true);
    m_chart->setTitleFont(title);
    m_chart->addAxis(m_weekAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_source = new QGraphicsSimpleTextItem(m_chart);
    QFont small = m_chart->font();
    small.setPointSizeF(8);
    m_source->setFont(small);
    m_source->setBrush(kSourceColour);
    m_view = new ChartView(
        m_chart, frame, [this](int button, QPoint at) { MouseButton(button, at); },
        [this](QPoint at, QPoint global) { return showValueAt(at, global); });
    m_view->setObjectName(QStringLiteral("Chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    twips::setGeometry(m_view, 120, 0, 10455, 7455);
    m_view->hide();
    m_frame = frame;
    // The room for the week labels follows the plot's width.
    connect(m_chart, &QChart::plotAreaChanged, this, &FrmGraficos::fitToPlot);

    m_timer1 = new win::OneShotTimer(100, this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &win::OneShotTimer::fired, this, &FrmGraficos::build);
    m_tpoint = new win::OneShotTimer(150, this);
    m_tpoint->setObjectName(QStringLiteral("Tpoint"));
    connect(m_tpoint, &win::OneShotTimer::fired, this, &FrmGraficos::openValueMenu);

    m_menu = new QMenu(QStringLiteral("Menu"), this);
    m_menu->setObjectName(QStringLiteral("menu"));
    m_copiar = m_menu->addAction(QStringLiteral("Copiar"));
    m_copiar->setObjectName(QStringLiteral("Copiar"));
    connect(m_copiar, &QAction::triggered, this, &FrmGraficos::copyChart);
    m_grafopts = new QMenu(QStringLiteral("grafopts"), this);
    m_grafopts->setObjectName(QStringLiteral("grafopts"));
    m_grafvalue = m_grafopts->addAction(QString());
    m_grafvalue->setObjectName(QStringLiteral("grafvalue"));
}

FrmGraficos::~FrmGraficos() = default;

// The layout runs past the window's lower edge by the height of the title bar; the chart is
// fitted to what shows, so that its week axis is not cut.
void FrmGraficos::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    if (!m_frame)
        return;
    const int room = client()->height() - m_frame->y();
    if (room > 0) {
        m_frame->resize(m_frame->width(), std::min(twips::toPixels(7575), room));
        m_view->resize(m_view->width(), std::min(twips::toPixels(7455), room));
    }
}

void FrmGraficos::load()
{
    ChildWindow::load();
    if (bindReference())
        m_timer1->switchOn();
}

void FrmGraficos::rebuild()
{
    m_timer1->switchOff();
    m_tpoint->switchOff();
    m_built = false;
    m_view->hide();
    m_label->show();
    if (bindReference())
        m_timer1->switchOn();
}

// The reference table of the chart chosen now; without it (no file, no table, no rows) there is no
// chart to show: the window says so and closes.
bool FrmGraficos::bindReference()
{
    m_tabla = context().tablagraf;
    m_data1.setDatabaseName(win::nativePath(win::moduleFolder() + QStringLiteral("\\datagin.gio")));
    m_data1.setConnect(QStringLiteral("Access 2000;"));
    m_data1.setRecordSource(m_tabla);
    try {
        m_data1.refresh();
        if (m_data1.recordset().recordCount() <= 0) {
            failed(QStringLiteral("La tabla %1 no tiene valores de referencia.").arg(m_tabla));
            return false;
        }
    } catch (const jet::Error& e) {
        failed(failureReason(e));
        return false;
    }
    return true;
}

void FrmGraficos::failed(const QString& reason)
{
    m_timer1->switchOff();
    reportFailure(QStringLiteral("No se pudieron leer las curvas de referencia"), reason);
    unload();
}

void FrmGraficos::setValueAxisTitle(const QString& title)
{
    m_valueAxis->setTitleText(title);
}
void FrmGraficos::setWeekAxisTitle(const QString& title)
{
    m_weekAxis->setTitleText(title);
}
void FrmGraficos::setChartTitle(const QString& title)
{
    m_chart->setTitle(title);
}

QString FrmGraficos::columnLabel(int column) const
{
    return column >= 1 && column <= columnCount() ? m_columnLabels[column - 1] : QString();
}

QString FrmGraficos::rowLabel(int row) const
{
    return row >= 1 && row <= rowCount() ? m_rowLabels[row - 1] : QString();
}

QString FrmGraficos::cellText(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount())
        return {};
    return m_cells[row - 1][column - 1].text;
}

FrmGraficos::Cell& FrmGraficos::cell(int row, int column)
{
    return m_cells[row - 1][column - 1];
}

void FrmGraficos::build()
{
    try {
        loadReference();
        markPatient();
        expectedWeights();
    } catch (const jet::Error& e) {
        failed(failureReason(e));
        return;
    }
    draw();
    m_label->hide();
    m_view->show();
    m_built = true;
}

void FrmGraficos::loadReference()
{
    jet::Recordset& rs = m_data1.recordset();
    const int n = rs.fieldCount();
    rs.moveLast();
    const int rows = rs.recordCount();
    rs.moveFirst();
    m_columnLabels.assign(n, QString());
    m_rowLabels.assign(rows, QString());
    m_cells.assign(rows, std::vector<Cell>(n));
    for (int c = 2; c <= n; ++c)
        m_columnLabels[c - 1] = rs.fieldName(c - 1);
    for (int row = 1; row <= rows && !rs.eof(); ++row, rs.moveNext()) {
        for (int c = 2; c <= n; ++c) {
            auto [text, value] = cellOf(rs.value(c - 1));
            cell(row, c) = {text, value};
        }
        m_rowLabels[row - 1] = cellOf(rs.value(0)).first;
    }
    if (n >= 1)
        m_columnLabels[0] = QStringLiteral("Paciente");
}

// The chooser's measurements of this chart, each at the first week row of its label; a later one
// of the same week replaces an earlier one. The chooser's current row ends on its first row.
void FrmGraficos::markPatient()
{
    auto* chooser = context().windows().find<FrmDatGraf>();
    if (!chooser || !chooser->Datagraf().isOpen() || chooser->shownTable() != m_tabla || columnCount() < 1)
        return;
    jet::Recordset& rs = chooser->Datagraf().recordset();
    const int count = rs.recordCount();
    if (count < 1)
        return;
    for (int i = 0; i < count; ++i) {
        const QString semana = rs.valueAt(i, QStringLiteral("Semana")).toString();
        if (semana.isEmpty())
            continue;
        auto [text, value] = cellOf(rs.valueAt(i, QStringLiteral("Valor")));
        if (!value)
            continue;
        for (int row = 1; row <= rowCount(); ++row) {
            if (m_rowLabels[row - 1] == semana) {
                cell(row, 1) = {text, value};
                break;
            }
        }
    }
    rs.moveFirst();
}

// "Peso materno": the reference is the weight gained since the first trimester, while the patient's
// values are her weights. The curves become her expected weights: each gain plus a baseline, her
// weight at the earliest week measured less the median gain of that week. Without a weight the
// curves stay gains from 0. The curves' names say which.
void FrmGraficos::expectedWeights()
{
    m_baseline.reset();
    if (m_tabla != QLatin1String("PesoMat"))
        return;
    int median = 0;
    for (int c = 2; c <= columnCount(); ++c) {
        if (m_columnLabels[c - 1] == QLatin1String("P50"))
            median = c;
    }
    for (int row = 1; median && row <= rowCount() && !m_baseline; ++row) {
        const auto& weight = cell(row, 1).value;
        const auto& gain = cell(row, median).value;
        if (weight && gain)
            m_baseline = *weight - *gain;
    }
    const QString note = m_baseline ? QStringLiteral(" (ganancia + peso inicial)") : QStringLiteral(" (ganancia)");
    for (int c = 2; c <= columnCount(); ++c) {
        m_columnLabels[c - 1] += note;
        for (int row = 1; m_baseline && row <= rowCount(); ++row) {
            Cell& x = cell(row, c);
            if (x.value) {
                x.value = *m_baseline + *x.value;
                x.text = QLocale().toString(*x.value, 'g', 15);
            }
        }
    }
}

// The chart drawn from its grid: its lines, the marks of the measurements beyond a fixed axis and of
// the extrapolated weeks, the source under the plot, and the value axis scaled to the grid.
void FrmGraficos::draw()
{
    m_chart->removeAllSeries();
    m_outOfRange = nullptr;
    drawLines();
    drawBeyondAxis();
    const bool extrapolated = drawExtrapolated();
    nameSource(extrapolated);
    scaleValueAxis();
    m_weekStep = 0;
    fitToPlot();
}

// One line per column of the grid, the patient's and each reference curve, in its own colour; a
// picked point shows its value. A measurement beyond a fixed axis takes the line to the axis's edge.
void FrmGraficos::drawLines()
{
    const std::optional<FixedAxis> fixed = fixedAxisOf(m_tabla);
    for (int c = 1; c <= columnCount(); ++c) {
        auto* series = new QLineSeries;
        series->setName(columnLabel(c));
        QPen pen = series->pen();
        pen.setWidthF(2);
        pen.setColor(c == 1 ? kPatientColour : kCurveColours[(c - 2) % std::size(kCurveColours)]);
        if (columnLabel(c).contains(QStringLiteral("niños")))
            pen.setStyle(Qt::DashLine);
        for (int row = 1; row <= rowCount(); ++row) {
            const auto& v = cell(row, c).value;
            if (!v)
                continue;
            if (c == 1 && fixed && (*v < fixed->min || *v > fixed->max)) {
                // At the edge, where a marker of its own stands (drawBeyondAxis).
                series->append(row - 1, std::clamp(*v, fixed->min, fixed->max));
                series->setPointConfiguration(series->count() - 1, QXYSeries::PointConfiguration::Visibility, false);
                continue;
            }
            series->append(row - 1, *v);
        }
        if (c == 1) {
            series->setPointsVisible(true);
            series->setMarkerSize(9);
            pen.setWidth(3);
        }
        series->setPen(pen);
        m_chart->addSeries(series);
        series->attachAxis(m_weekAxis);
        series->attachAxis(m_valueAxis);
        connect(series, &QXYSeries::clicked, this, [this, series, c](const QPointF& at) {
            const QList<QPointF> points = series->points();
            if (points.isEmpty())
                return;
            const auto nearest =
                std::min_element(points.begin(), points.end(), [&](const QPointF& a, const QPointF& b) {
                    return std::abs(a.x() - at.x()) < std::abs(b.x() - at.x());
                });
            PointPick(c, static_cast<int>(std::lround(nearest->x())) + 1);
        });
    }
}

// The patient's measurements beyond a fixed axis: a marker of their own at the axis's edge, which
// shows the value as the other points do.
void FrmGraficos::drawBeyondAxis()
{
    m_outOfRangeTexts.clear();
    m_beyondTop.clear();
    const std::optional<FixedAxis> fixed = fixedAxisOf(m_tabla);
    QList<QPointF> beyond;
    for (int row = 1; fixed && columnCount() >= 1 && row <= rowCount(); ++row) {
        const auto& v = cell(row, 1).value;
        if (!v || (*v >= fixed->min && *v <= fixed->max))
            continue;
        beyond << QPointF(row - 1, std::clamp(*v, fixed->min, fixed->max));
        m_beyondTop.push_back(*v > fixed->max);
        m_outOfRangeTexts.push_back(
            QStringLiteral("Semana %1: %2, fuera de la escala").arg(rowLabel(row).trimmed(), cell(row, 1).text));
    }
    if (beyond.isEmpty())
        return;
    m_outOfRange = new QScatterSeries;
    m_outOfRange->setName(QStringLiteral("Fuera de escala"));
    m_outOfRange->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    m_outOfRange->setMarkerSize(14);
    m_outOfRange->setColor(kOutOfRangeColour);
    m_outOfRange->setBorderColor(kPatientColour);
    m_outOfRange->append(beyond);
    m_chart->addSeries(m_outOfRange);
    m_outOfRange->attachAxis(m_weekAxis);
    m_outOfRange->attachAxis(m_valueAxis);
    connect(m_outOfRange, &QXYSeries::clicked, this,
            [this](const QPointF& at) { PointPick(1, static_cast<int>(std::lround(at.x())) + 1); });
}

// The weeks the standard does not cover, on every curve: hollow markers, which the legend names.
// Whether there are any.
bool FrmGraficos::drawExtrapolated()
{
    const std::optional<growthreference::Source> source = growthreference::sourceOf(m_tabla);
    bool any = false;
    for (int c = 2; source && c <= columnCount(); ++c) {
        QScatterSeries* markers = hollowMarkers(kCurveColours[(c - 2) % std::size(kCurveColours)]);
        markers->setName(columnLabel(c));
        for (int row = 1; row <= rowCount(); ++row) {
            if (cell(row, c).value && source->extrapolated.contains(rowLabel(row)))
                markers->append(row - 1, *cell(row, c).value);
        }
        if (markers->count() == 0) {
            delete markers;
            continue;
        }
        any = true;
        m_chart->addSeries(markers);
        markers->attachAxis(m_weekAxis);
        markers->attachAxis(m_valueAxis);
        m_chart->legend()->markers(markers).constFirst()->setVisible(false);
        connect(markers, &QXYSeries::clicked, this,
                [this, c](const QPointF& at) { PointPick(c, static_cast<int>(std::lround(at.x())) + 1); });
    }
    if (any) {
        auto* key = hollowMarkers(kSourceColour);
        key->setName(QStringLiteral("Semanas extrapoladas"));
        m_chart->addSeries(key);
    }
    return any;
}

// The source of the curves, and the extrapolated weeks where there are any, under the plot; the
// chart's lower margin keeps room for them.
void FrmGraficos::nameSource(bool extrapolated)
{
    const std::optional<growthreference::Source> source = growthreference::sourceOf(m_tabla);
    QString text = source ? source->line : QString();
    if (extrapolated) {
        QStringList weeks;
        for (int row = 1; row <= rowCount(); ++row) {
            if (source->extrapolated.contains(rowLabel(row)) && !weeks.contains(rowLabel(row)))
                weeks << rowLabel(row);
        }
        text += QStringLiteral("\nSemanas extrapoladas de las ecuaciones del estándar, no publicadas "
                               "(marcas huecas): %1.")
                    .arg(weeks.join(QStringLiteral(", ")));
    }
    m_source->setText(text);
    const int height = text.isEmpty() ? 0 : static_cast<int>(std::ceil(m_source->boundingRect().height())) + 4;
    m_chart->setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin + height));
}

// A fixed axis for the tables that have one; else from the lowest to the highest value of the grid,
// in nice steps. The labels show the decimals of the step.
void FrmGraficos::scaleValueAxis()
{
    if (const std::optional<FixedAxis> fixed = fixedAxisOf(m_tabla)) {
        m_valueAxis->setMax(fixed->max);
        m_valueAxis->setMin(fixed->min);
        m_valueAxis->setTickCount(fixed->ticks);
    } else {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (int c = 1; c <= columnCount(); ++c) {
            for (int row = 1; row <= rowCount(); ++row) {
                if (const auto& v = cell(row, c).value) {
                    low = std::min(low, *v);
                    high = std::max(high, *v);
                }
            }
        }
        if (low > high) {
            low = 0;
            high = 1;
        } else if (low == high) {
            low -= 1;
            high += 1;
        }
        m_valueAxis->setRange(low, high);
        m_valueAxis->setTickCount(9);  // nice steps no coarser than about an eighth of the range
        m_valueAxis->applyNiceNumbers();
    }
    m_valueAxis->setLabelFormat(labelFormatOf(*m_valueAxis));
}

void FrmGraficos::fitToPlot()
{
    labelWeeks();
    markBeyond();
    placeSource();
}

// The source stands under the plot and its axis, in the room the chart's lower margin keeps for it.
void FrmGraficos::placeSource()
{
    const qreal top = m_chart->size().height() - m_chart->margins().bottom() + 2;
    m_source->setPos(kChartMargin, top);
}

// The markers beyond the axis stand just inside its edge, so that the plot, which clips what lies
// outside it, shows them whole.
void FrmGraficos::markBeyond()
{
    const qreal height = m_chart->plotArea().height();
    if (!m_outOfRange || height <= 0)
        return;
    const qreal range = m_valueAxis->max() - m_valueAxis->min();
    const qreal inset = range * (m_outOfRange->markerSize() / 2 + 2) / height;
    QList<QPointF> points = m_outOfRange->points();
    for (int i = 0; i < points.size(); ++i)
        points[i].setY(m_beyondTop[i] ? m_valueAxis->max() - inset : m_valueAxis->min() + inset);
    if (points != m_outOfRange->points())
        m_outOfRange->replace(points);
}

// Every row's label when the plot has room for them side by side; otherwise every second, third...
// row's, so that no label is cut.
void FrmGraficos::labelWeeks()
{
    const int rows = rowCount();
    const qreal width = m_chart->plotArea().width();
    if (rows == 0 || width <= 0)
        return;
    const QFontMetricsF metrics(m_weekAxis->labelsFont());
    qreal widest = 0;
    for (const QString& label : m_rowLabels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const qreal room = widest + 2 * metrics.averageCharWidth();  // a gap between neighbours
    const int step = std::max(1, static_cast<int>(std::ceil(room * rows / width)));
    if (step == m_weekStep)
        return;
    m_weekStep = step;
    for (const QString& label : m_weekAxis->categoriesLabels())
        m_weekAxis->remove(label);
    m_weekAxis->setStartValue(-0.5);
    m_weekAxis->setRange(-0.5, rows - 0.5);
    // The axis takes each label once: labels that repeat are told apart by trailing blanks.
    QStringList shown;
    for (int row = 0; row < rows; row += step) {
        QString label = m_rowLabels[row].isEmpty() ? QStringLiteral(" ") : m_rowLabels[row];
        while (shown.contains(label))
            label += u' ';
        shown << label;
        m_weekAxis->append(label, row);
    }
}

// A tooltip asked for over a marker beyond the axis shows its value, as long as the pointer stays on
// the marker; false elsewhere.
bool FrmGraficos::showValueAt(const QPoint& at, const QPoint& global)
{
    if (!m_outOfRange)
        return false;
    const QList<QPointF> points = m_outOfRange->points();
    const int half = static_cast<int>(std::ceil(m_outOfRange->markerSize() / 2)) + 2;
    for (int i = 0; i < points.size(); ++i) {
        const QPoint centre = m_view->mapFromScene(m_chart->mapToPosition(points[i], m_outOfRange));
        const QRect marker(centre - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
        if (marker.contains(at)) {
            QToolTip::showText(global, m_outOfRangeTexts[i], m_view->viewport(), marker);
            return true;
        }
    }
    return false;
}

void FrmGraficos::PointPick(int column, int row)
{
    m_grafvalue->setText(cellText(row, column));
    m_tpoint->switchOn();
}

void FrmGraficos::openValueMenu()
{
    m_grafopts->popup(QCursor::pos());
}

void FrmGraficos::MouseButton(int button, const QPoint& globalPos)
{
    if (button == 2)
        m_menu->popup(globalPos);
}

void FrmGraficos::copyChart()
{
    QGuiApplication::clipboard()->setImage(m_view->grab().toImage());
}
