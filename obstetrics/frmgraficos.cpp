#include "frmgraficos.h"

#include "frmdatgraf.h"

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
#include <QGuiApplication>
#include <QLabel>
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

// The chart control's mouse-button event; its own context menu is not used.
class ChartView : public QChartView {
public:
    ChartView(QChart* chart, QWidget* parent, std::function<void(int, QPoint)> onButton)
        : QChartView(chart, parent), m_onButton(std::move(onButton))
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

private:
    std::function<void(int, QPoint)> m_onButton;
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
    m_valueAxis = new QValueAxis;
    m_weekAxis = new QCategoryAxis;
    m_weekAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont title = m_chart->titleFont();
    title.setPointSize(11);
    title.setBold(true);
    m_chart->setTitleFont(title);
    m_chart->addAxis(m_weekAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_view = new ChartView(m_chart, frame, [this](int button, QPoint at) { MouseButton(button, at); });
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
    connect(m_copiar, &QAction::triggered, this, &FrmGraficos::copiar);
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
        cargarreferencia();
        marcarpaciente();
        pesoEsperado();
    } catch (const jet::Error& e) {
        failed(failureReason(e));
        return;
    }
    draw();
    m_label->hide();
    m_view->show();
    m_built = true;
}

void FrmGraficos::cargarreferencia()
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
void FrmGraficos::marcarpaciente()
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
void FrmGraficos::pesoEsperado()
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

void FrmGraficos::draw()
{
    m_chart->removeAllSeries();
    m_outOfRange = nullptr;
    m_outOfRangeTexts.clear();
    m_beyondTop.clear();
    const std::optional<FixedAxis> fixed = fixedAxisOf(m_tabla);

    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    QList<QPointF> beyond;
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
            low = std::min(low, *v);
            high = std::max(high, *v);
            if (c == 1 && fixed && (*v < fixed->min || *v > fixed->max)) {
                // Beyond the fixed axis: the line goes to the edge, where a marker of its own stands.
                const QPointF edge(row - 1, std::clamp(*v, fixed->min, fixed->max));
                series->append(edge);
                series->setPointConfiguration(series->count() - 1, QXYSeries::PointConfiguration::Visibility, false);
                beyond << edge;
                m_beyondTop.push_back(*v > fixed->max);
                m_outOfRangeTexts.push_back(QStringLiteral("Semana %1: %2, fuera de la escala")
                                                .arg(rowLabel(row).trimmed(), cell(row, c).text));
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

    if (!beyond.isEmpty()) {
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
        connect(m_outOfRange, &QXYSeries::hovered, this, &FrmGraficos::showValue);
        connect(m_outOfRange, &QXYSeries::clicked, this,
                [this](const QPointF& at) { PointPick(1, static_cast<int>(std::lround(at.x())) + 1); });
    }

    if (fixed) {
        m_valueAxis->setMax(fixed->max);
        m_valueAxis->setMin(fixed->min);
        m_valueAxis->setTickCount(fixed->ticks);
    } else {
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
    m_weekStep = 0;
    fitToPlot();
}

void FrmGraficos::fitToPlot()
{
    labelWeeks();
    markBeyond();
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

void FrmGraficos::showValue(const QPointF& point, bool state)
{
    if (!state || !m_outOfRange || m_outOfRangeTexts.empty()) {
        QToolTip::hideText();
        return;
    }
    const QList<QPointF> points = m_outOfRange->points();
    int nearest = 0;
    for (int i = 1; i < points.size(); ++i) {
        if (std::abs(points[i].x() - point.x()) < std::abs(points[nearest].x() - point.x()))
            nearest = i;
    }
    const QPoint at = m_view->mapFromScene(m_chart->mapToPosition(points[nearest], m_outOfRange));
    QToolTip::showText(m_view->viewport()->mapToGlobal(at), m_outOfRangeTexts[nearest], m_view);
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

void FrmGraficos::copiar()
{
    QGuiApplication::clipboard()->setImage(m_view->grab().toImage());
}
