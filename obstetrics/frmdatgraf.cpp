/*
 * Lets the user pick one of eight growth charts and shows the patient's measurements from that
 * chart's table in a grid whose cells can be edited. From here the measurement-entry and chart
 * windows open, working on the same data source. choose writes the chart's table and week range
 * into the shared context and rebinds the data source. The grid and the data source keep their
 * current rows in step through markCurrentRow and followGrid, with m_marking and m_removing
 * stopping each side from echoing the other's move. Unloading this window unloads the entry and
 * chart windows first.
 */
#include "frmdatgraf.h"

#include "frmagregmed.h"
#include "frmgraficos.h"

#include "records/recordselectors.h"
#include "shell/context.h"
#include "shell/failurereason.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/settings.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>

namespace {

// One chart: its list text, the table that holds its measurements, its first and last week, the
// pairs value and the caption of the value axis. choose copies first, last and pairs into the
// context as they stand.
struct Chart {
    const char* entry;
    const char* table;
    std::int16_t first, last, pairs;
    const char* unit;
};

constexpr Chart kCharts[] = {
    {"Altura del útero", "AltUtero", 13, 39, 1, "Long. en centímetros"},
    {"Cir. Abdominal", "CirAbd", 12, 42, 0, "Long. en centímetros"},
    {"D.B.P.", "DBP", 26, 41, 0, "Long. en milímetros"},
    {"Longitud del fémur", "Femur", 17, 39, 1, "Long. en centímetros"},
    {"Crecimiento intrauterino", "Intrauterino", 28, 40, 0, "Peso en gramos"},
    {"Peso fetal", "PesoFetal", 24, 43, 0, "Peso en gramos"},
    {"Peso materno", "PesoMat", 13, 39, 1, "Peso en kilos"},
    {"Talla fetal", "Tallafetal", 24, 43, 0, "Long. en milímetros"},
};

// Compares the whole text exactly with each entry, so any text that differs even in case gives
// nullptr.
const Chart* chartOf(const QString& text)
{
    for (const Chart& c : kCharts) {
        if (text == QString::fromUtf8(c.entry))
            return &c;
    }
    return nullptr;
}

// The measurement grid; it tells whether a cell's editor is open.
class MeasurementGrid : public QTableView {
public:
    using QTableView::QTableView;
    // True only while a cell's editor is open. markCurrentRow checks it so that marking a row does
    // not move the cell and commit the edit into another row.
    bool editing() const { return state() == EditingState; }
};

// Shows the window, makes it the active subwindow when it lives in an MDI area, and raises it, so
// a window that is already open also comes to the front.
void bringForward(ChildWindow* window)
{
    window->show();
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
    window->raise();
}

}  // namespace

FrmDatGraf::FrmDatGraf(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Gráficas"), 9585, 7545,
                  ChildWindow::Style{.closeBox = true})
{
    auto* frame =
        win::make<QGroupBox>(client(), QStringLiteral("Frame1"), QStringLiteral("Gráficas"), {120, 120, 9375, 7335});

    // The "Valor" column starts with its field name as caption; choose replaces that caption with
    // the chart's unit.
    m_model = new jet::RecordsetModel(
        m_datagraf,
        {{QStringLiteral("Semana"), QStringLiteral("Semana")}, {QStringLiteral("Valor"), QStringLiteral("Valor")}},
        this);
    m_model->setEditable(true);
    m_grid = new MeasurementGrid(frame);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // While a row is removed the view moves its current cell on its own; the data source has its
    // own rule for the row that follows a delete. (Connected before the view's own handling.)
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_removing = true; });
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    RecordSelectors::install(m_grid);
    // The current row stays marked when the grid has no focus.
    QPalette palette = m_grid->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_grid->setPalette(palette);
    twips::setGeometry(m_grid, 240, 360, 5655, 6735);
    m_grid->setColumnWidth(0, twips::toPixels(1800));

    // User moves in the grid go to followGrid. Moves of the data source, resets, insertions and
    // removals go to markCurrentRow. Together the two keep a single current row on both sides.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { followGrid(current.row()); });
    connect(m_model, &jet::RecordsetModel::currentRowChanged, this, &FrmDatGraf::markCurrentRow);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FrmDatGraf::markCurrentRow);
    // Clears the flag set in rowsAboutToBeRemoved, then marks the row the data source settled on
    // after the removal.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_removing = false;
        markCurrentRow();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FrmDatGraf::markCurrentRow);
    connect(m_model, &jet::RecordsetModel::editRefused, this,
            [](const jet::Error& error) { reportFailure(QStringLiteral("No se pudo guardar la medida"), error); });

    m_combo = win::make<win::ComboBox>(frame, QStringLiteral("Combo1"), {}, {6840, 480, 2295, 315}, false);
    connect(m_combo, &win::ComboBox::Click, this, &FrmDatGraf::choose);
    m_combo->setAccessibleName(QStringLiteral("Gráfica"));  // no label: the chart it chooses

    auto button = [frame](const char* name, const char* caption, double top) {
        return win::make<QPushButton>(frame, QString::fromUtf8(name), QString::fromUtf8(caption),
                                      {6840, top, 2055, 375});
    };
    m_addButton = button("Command1", "Agregar medida", 1560);
    m_deleteButton = button("Command3", "Eliminar", 2280);
    m_drawButton = button("Command2", "Graficar", 3000);
    connect(m_addButton, &QPushButton::clicked, this, &FrmDatGraf::addMeasurement);
    connect(m_deleteButton, &QPushButton::clicked, this, &FrmDatGraf::deleteEntry);
    connect(m_drawButton, &QPushButton::clicked, this, &FrmDatGraf::drawChart);
}

// The model listens to the data source, so it goes before it.
FrmDatGraf::~FrmDatGraf()
{
    // The grid goes before its model so it never holds a deleted model. Both go in the body,
    // because the member m_datagraf is destroyed after the body but before QObject's own deletion
    // of its children.
    delete m_grid;
    delete m_model;
}

QString FrmDatGraf::unitCaption(const QString& text)
{
    // Any text that chartOf does not know, an empty combo included, gives an empty caption.
    const Chart* c = chartOf(text);
    return c ? QString::fromUtf8(c->unit) : QString();
}

void FrmDatGraf::load()
{
    disableTree();
    m_datagraf.setDatabaseName(context().rutabase);
    m_datagraf.setConnect(QStringLiteral("Access 2000;"));
    m_datagraf.setPassword(settings::databasePassword());
    // The first read always uses AltUtero for the current patient, before the list exists.
    bindTable(QStringLiteral("Select * from AltUtero WHERE ID = ") + QString::number(context().numpaciente),
              QStringLiteral("AltUtero"));
    centre();
    QStringList entries;
    for (const Chart& c : kCharts)
        entries << QString::fromUtf8(c.entry);
    m_combo->setList(entries);
    // Setting the text raises the combo's Click, so choose runs next and rebinds "Altura del
    // útero" with its unit caption.
    m_combo->setText(QStringLiteral("Altura del útero"));  // raises the choice
}

void FrmDatGraf::onUnload()
{
    // The entry and the chart work through this window's data source: they close with it.
    for (ChildWindow* w : {static_cast<ChildWindow*>(context().windows().find<FrmAgregMed>()),
                           static_cast<ChildWindow*>(context().windows().find<FrmGraficos>())}) {
        if (w)
            w->unload();
    }
    ChildWindow::onUnload();
}

// m_shownTable is cleared before the refresh and set only when the refresh succeeds, so after a
// failed read shownTable() is empty. The model still reloads, and the mark is still reset from
// whatever the source holds.
void FrmDatGraf::bindTable(const QString& source, const QString& table)
{
    m_datagraf.setRecordSource(source);
    m_shownTable.clear();
    if (tryDatabase(QStringLiteral("No se pudieron leer las medidas"), [this] { m_datagraf.refresh(); }))
        m_shownTable = table;
    m_model->reload();
    markCurrentRow();
}

void FrmDatGraf::choose()
{
    const QString text = m_combo->text();
    // An unknown text leaves the context's table and weeks as they were, so the same table is
    // rebound, now with an empty unit caption.
    if (const Chart* c = chartOf(text)) {
        context().tablagraf = QString::fromUtf8(c->table);
        context().semanaini = c->first;
        context().semanafin = c->last;
        context().semanadoble = c->pairs;
    }
    m_model->setColumns(
        {{QStringLiteral("Semana"), QStringLiteral("Semana")}, {QStringLiteral("Valor"), unitCaption(text)}});
    bindTable(QStringLiteral("SELECT * from ") + context().tablagraf + QStringLiteral(" Where Id=")
                  + QString::number(context().numpaciente),
              context().tablagraf);
}

void FrmDatGraf::addMeasurement()
{
    // An entry window opened for another chart makes way for one of the chart chosen now.
    if (auto* open = context().windows().find<FrmAgregMed>(); open && open->chartTable() != context().tablagraf)
        open->unload();
    auto* entry = context().windows().load<FrmAgregMed>();
    // The unit caption is written each time the button is pressed, so the entry window shows the
    // unit of the chart chosen now.
    entry->Label2()->setText(unitCaption(m_combo->text()));
    bringForward(entry);
}

// Any failure, of the count or of the delete, asks for a measurement to be chosen.
void FrmDatGraf::deleteEntry()
{
    const bool done = attempt([this] {
        // With no open source or no records, nothing is asked and nothing is deleted.
        if (!m_datagraf.isOpen() || m_datagraf.recordset().recordCount() <= 0)
            return;
        const int answer =
            win::MsgBox(QStringLiteral("¿Realmente desea eliminar esta medida?"), win::vbYesNo | win::vbQuestion);
        // The answer is kept in the context whatever it is, a "No" included.
        context().respuesta = QString::number(answer);
        if (answer != win::vbYes)
            return;
        jet::Recordset& rs = m_datagraf.recordset();
        rs.deleteCurrent();
        // After the delete the source moves to the next record; if that passes the end, it goes
        // back to the last record left. Deleting the last of three rows leaves the new last row
        // current; deleting the only row leaves eof with no records.
        rs.moveNext();
        if (rs.eof() && rs.recordCount() > 0)
            rs.moveLast();
    });
    if (!done)
        context().respuesta =
            QString::number(win::MsgBox(QStringLiteral("¡Seleccione la medida que desea eliminar!"), win::vbOKOnly));
}

void FrmDatGraf::drawChart()
{
    const QString text = m_combo->text();
    if (text.isEmpty())
        return;
    // An open chart window is reused and rebuilt from the current context; a new one is built when
    // it loads. Either way, setTopTw(0) is called first.
    FrmGraficos* chart = context().windows().find<FrmGraficos>();
    if (chart) {
        chart->setTopTw(0);
        chart->rebuild();  // for the chart chosen now
    } else {
        chart = context().windows().load<FrmGraficos>();
        chart->setTopTw(0);
    }
    if (chart->isUnloading())
        return;  // no reference curves: it has said so and closes
    chart->setValueAxisTitle(unitCaption(text));
    chart->setWeekAxisTitle(QStringLiteral("SEMANAS"));
    chart->setChartTitle(text);
    bringForward(chart);
}

// The data source's current row moved, or the rows changed: the grid marks it.
void FrmDatGraf::markCurrentRow()
{
    const int row = m_model->currentRow();
    // Keeps followGrid from treating the currentRowChanged that this raises as a move by the user.
    m_marking = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex current = m_grid->currentIndex();
        const QModelIndex index = m_model->index(row, current.isValid() ? current.column() : 0);
        const auto mark = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        // Moving the cell would commit an open editor into the row the data source is on now.
        if (static_cast<MeasurementGrid*>(m_grid)->editing())
            m_grid->selectionModel()->select(index, mark);
        else
            m_grid->selectionModel()->setCurrentIndex(index, mark);
        m_grid->scrollTo(index);
    } else {
        m_grid->selectionModel()->clear();
    }
    m_marking = false;
}

// The user moved to another row of the grid: the data source follows.
void FrmDatGraf::followGrid(int row)
{
    // Ignored while a row is being marked and while rows are removed, where the view would move on
    // its own against the data source's rule. Also ignored for no row, and for the row already
    // current, so a move does not loop back.
    if (m_marking || m_removing || row < 0 || row == m_model->currentRow())
        return;
    m_model->setCurrentRow(row);
}
