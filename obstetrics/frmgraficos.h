// The growth-chart window: the reference curves of the chosen chart from "datagin.gio" beside the
// module, and the patient's measurements of that chart as the series "Paciente". A right click
// offers to copy the chart; picking a point shows its value. Each curve has its own colour; a
// measurement beyond a fixed value axis is marked at the plot's edge, and the pointer resting on
// the mark shows its value as a tooltip; the week labels are thinned to what the axis has room
// for; the maternal weight-gain curves are drawn from the patient's first weight. Under the plot
// the chart names the standard its curves come from; the weeks beyond the standard's ages, whose
// values were extrapolated, carry hollow markers, which the legend names.
#pragma once

#include "jet/jet.h"
#include "shell/childwindow.h"

#include <optional>
#include <vector>

class QAction;
class QCategoryAxis;
class QChart;
class QChartView;
class QFrame;
class QGraphicsSimpleTextItem;
class QLabel;
class QMenu;
class QScatterSeries;
class QValueAxis;
namespace win {
class OneShotTimer;
}

class FrmGraficos : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmgraficos";

    explicit FrmGraficos(ModuleContext& context);
    ~FrmGraficos() override;

    void load() override;
    // Builds the chart afresh for the chart chosen now (`tablagraf`), as a new opening does.
    void rebuild();

    // Set by the chooser before it shows the window.
    void setValueAxisTitle(const QString& title);
    void setWeekAxisTitle(const QString& title);
    void setChartTitle(const QString& title);

    // The chart's grid of data, numbered from 1 as the chart control numbers it: column 1 is
    // "Paciente", each further column a reference curve, each row a week.
    int columnCount() const { return static_cast<int>(m_columnLabels.size()); }
    int rowCount() const { return static_cast<int>(m_rowLabels.size()); }
    QString columnLabel(int column) const;
    QString rowLabel(int row) const;
    QString cellText(int row, int column) const;

    // The chart was drawn (it shows instead of "Creando gráficas...").
    bool isBuilt() const { return m_built; }
    // The reference table the chart was built from.
    const QString& tabla() const { return m_tabla; }

    QChartView* Chart() const { return m_view; }
    QChart* chart() const { return m_chart; }
    QValueAxis* valueAxis() const { return m_valueAxis; }
    // The week axis labels every row, or every second, third... row when the plot is too narrow.
    QCategoryAxis* weekAxis() const { return m_weekAxis; }
    // The measurements beyond a fixed value axis, drawn just inside its edge (none when all lie on it).
    QScatterSeries* outOfRange() const { return m_outOfRange; }
    // "Peso materno": what the weight-gain curves were raised by (none: drawn as gains from 0).
    std::optional<double> baseline() const { return m_baseline; }
    QMenu* menu() const { return m_menu; }
    QMenu* grafopts() const { return m_grafopts; }
    QAction* grafvalue() const { return m_grafvalue; }

    // The chart's events: a data point picked (its column and row), a mouse button over the chart
    // (1 left, 2 right, 4 middle) at a place on the screen.
    void PointPick(int column, int row);
    void MouseButton(int button, const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        QString text;
        std::optional<double> value;  // none: no point is drawn
    };

    bool bindReference();
    void failed(const QString& reason);
    void build();
    void loadReference();    // cargarreferencia
    void markPatient();      // marcarpaciente
    void expectedWeights();  // pesoEsperado
    void draw();
    void drawLines();
    void drawBeyondAxis();
    bool drawExtrapolated();
    void nameSource(bool extrapolated);
    void scaleValueAxis();
    void fitToPlot();
    void labelWeeks();
    void markBeyond();
    void placeSource();
    bool showValueAt(const QPoint& at, const QPoint& global);
    void copyChart();  // the menu's "Copiar"
    void openValueMenu();
    Cell& cell(int row, int column);

    jet::DataControl m_data1;
    QString m_tabla;
    std::vector<QString> m_columnLabels;
    std::vector<QString> m_rowLabels;
    std::vector<std::vector<Cell>> m_cells;  // [row - 1][column - 1]
    bool m_built = false;
    std::optional<double> m_baseline;
    std::vector<QString> m_outOfRangeTexts;  // the values of m_outOfRange's points
    std::vector<bool> m_beyondTop;           // each above the axis, or below it
    int m_weekStep = 0;

    QFrame* m_frame = nullptr;
    QChartView* m_view;
    QChart* m_chart;
    QValueAxis* m_valueAxis;
    QCategoryAxis* m_weekAxis;
    QScatterSeries* m_outOfRange = nullptr;
    QGraphicsSimpleTextItem* m_source;
    QLabel* m_label;
    win::OneShotTimer* m_timer1;
    win::OneShotTimer* m_tpoint;
    QMenu* m_menu;
    QAction* m_copiar;
    QMenu* m_grafopts;
    QAction* m_grafvalue;
};
