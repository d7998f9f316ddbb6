#include "frmgraficos.h"

#include "frmagregmed.h"
#include "frmdatgraf.h"

#include "shell/state.h"
#include "shell/windows.h"
#include "win/system.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QBarCategoryAxis>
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
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

ChildWindow::Style chartStyle()
{
    ChildWindow::Style s;
    s.closeBox = true;
    return s;
}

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
        const int button = event->button() == Qt::LeftButton    ? 1
                           : event->button() == Qt::RightButton ? 2
                           : event->button() == Qt::MiddleButton ? 4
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
        return {text, FrmAgregMed::numero(text)};
    }
    }
}

}  // namespace

FrmGraficos::FrmGraficos()
    : ChildWindow(QStringLiteral("frmgraficos"), QStringLiteral("Gráficos"), 10680, 7755, chartStyle())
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
    m_weekAxis = new QBarCategoryAxis;
    m_weekAxis->setLabelsAngle(-90);  // up to 31 weeks side by side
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
    m_tabla = state::tablagraf;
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
        failed(e.message());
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

void FrmGraficos::setValueAxisTitle(const QString& title) { m_valueAxis->setTitleText(title); }
void FrmGraficos::setWeekAxisTitle(const QString& title) { m_weekAxis->setTitleText(title); }
void FrmGraficos::setChartTitle(const QString& title) { m_chart->setTitle(title); }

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
    } catch (const jet::Error& e) {
        failed(e.message());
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
    auto* chooser = windows::find<FrmDatGraf>(QStringLiteral("frmdatgraf"));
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

void FrmGraficos::draw()
{
    m_chart->removeAllSeries();
    m_weekAxis->clear();
    // The axis takes each category once: labels that repeat are told apart by trailing blanks.
    QStringList categories;
    for (QString label : m_rowLabels) {
        if (label.isEmpty())
            label = QStringLiteral(" ");
        while (categories.contains(label))
            label += u' ';
        categories << label;
    }
    m_weekAxis->append(categories);

    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (int c = 1; c <= columnCount(); ++c) {
        auto* series = new QLineSeries;
        series->setName(columnLabel(c));
        for (int row = 1; row <= rowCount(); ++row) {
            if (const auto& v = cell(row, c).value) {
                series->append(row - 1, *v);
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
        }
        if (c == 1) {
            series->setPointsVisible(true);
            series->setMarkerSize(9);
            QPen pen = series->pen();
            pen.setWidth(3);
            series->setPen(pen);
        }
        m_chart->addSeries(series);
        series->attachAxis(m_weekAxis);
        series->attachAxis(m_valueAxis);
        connect(series, &QXYSeries::clicked, this, [this, series, c](const QPointF& at) {
            const QList<QPointF> points = series->points();
            if (points.isEmpty())
                return;
            const auto nearest = std::min_element(points.begin(), points.end(), [&](const QPointF& a, const QPointF& b) {
                return std::abs(a.x() - at.x()) < std::abs(b.x() - at.x());
            });
            PointPick(c, static_cast<int>(std::lround(nearest->x())) + 1);
        });
    }

    if (m_tabla == QLatin1String("DBP")) {
        m_valueAxis->setMax(110);
        m_valueAxis->setMin(60);
    } else if (m_tabla == QLatin1String("Tallafetal")) {
        m_valueAxis->setMax(550);
        m_valueAxis->setMin(300);
    } else {
        if (low > high) {
            low = 0;
            high = 1;
        } else if (low == high) {
            low -= 1;
            high += 1;
        }
        m_valueAxis->setRange(low, high);
        m_valueAxis->applyNiceNumbers();
    }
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
