#include "listdetailform.h"

#include "jet/jet.h"
#include "records/textbinding.h"
#include "shell/context.h"
#include "shell/failurereason.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/settings.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr double kListWidth = 4155;
constexpr double kListHeight = 8040;

}  // namespace

ListDetailForm::ListDetailForm(ModuleContext& context, const QString& name, const QString& caption, double widthTw,
                               double heightTw, Params params, Style style)
    : ChildWindow(context, name, caption, widthTw, heightTw, style), m_params(std::move(params))
{
    const Params& p = m_params;
    m_listFrame = new QGroupBox(client());
    m_listFrame->setObjectName(p.listFrameName);
    twips::setGeometry(m_listFrame, p.listFrame);

    m_detailFrame = new QGroupBox(p.detailFrameCaption, client());
    m_detailFrame->setObjectName(p.detailFrameName);
    twips::setGeometry(m_detailFrame, p.detailFrame);
    m_detailFrame->hide();

    m_grid = new DateGrid(m_data, {{QStringLiteral("Fecha"), p.grid.columnCaption, p.grid.dateFormat}}, m_listFrame);
    m_grid->setObjectName(p.grid.name);
    m_grid->setCaption(p.grid.caption);
    twips::setGeometry(m_grid, p.grid.place);
    connect(m_grid, &DateGrid::RowPick, this, [this] { rowPick(); });

    // Buttons on the window come after the frames, so they lie above them.
    m_addButton = makeButton(p.addButton);
    m_deleteButton = makeButton(p.deleteButton);
    m_closeButton = makeButton(p.closeButton);
    m_saveShownButton = makeButton(p.saveShownButton);
    m_saveNewButton = makeButton(p.saveNewButton);
    m_leaveDetailButton = makeButton(p.leaveDetailButton);
    m_saveShownButton->hide();
    m_saveNewButton->hide();
    m_leaveDetailButton->hide();

    connect(m_addButton, &QPushButton::clicked, this, [this] {
        cancelPendingPick();
        addEntry();
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        cancelPendingPick();
        deleteEntry();
    });
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        cancelPendingPick();
        unloadAndShowTree();
    });
    connect(m_saveNewButton, &QPushButton::clicked, this, [this] { saveNewEntry(); });
    connect(m_saveShownButton, &QPushButton::clicked, this, [this] { saveShownEntry(); });
    connect(m_leaveDetailButton, &QPushButton::clicked, this, [this] { leaveDetail(); });

    if (p.rowPickTimerMs > 0) {
        m_rowPickTimer = new win::OneShotTimer(p.rowPickTimerMs, this);
        m_rowPickTimer->setObjectName(p.rowPickTimerName);
        connect(m_rowPickTimer, &win::OneShotTimer::fired, this, &ListDetailForm::rowPickTick);
    }
}

// The grid's model listens to the data control, so it goes first.
ListDetailForm::~ListDetailForm()
{
    delete m_grid;
}

QWidget* ListDetailForm::container(Container c) const
{
    switch (c) {
    case Container::ListFrame: return m_listFrame;
    case Container::DetailFrame: return m_detailFrame;
    case Container::Window: break;
    }
    return client();
}

QPushButton* ListDetailForm::makeButton(const Button& def)
{
    return win::make<QPushButton>(container(def.container), def.name, def.caption, def.place);
}

void ListDetailForm::addInput(Input input)
{
    QWidget* control = input.control;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (!input.show)
            input.show = [box](const QVariant& v) { box->setChecked(columnTick(v) != 0); };
        if (!input.value)
            input.value = [box] { return std::optional<QVariant>(box->isChecked() ? 1 : 0); };
    } else {
        if (!input.show)
            input.show = [control](const QVariant& v) { textbinding::show(control, columnText(v)); };
        if (!input.value)
            input.value = [control] { return std::optional<QVariant>(textbinding::value(control)); };
    }
    m_inputs.push_back(std::move(input));
}

QString ListDetailForm::columnText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return win::dateText(value.toDateTime(), locale);
    case QMetaType::QDate: return win::shortDateText(value.toDate(), locale);
    case QMetaType::Double:
    case QMetaType::Float: return locale.toString(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

int ListDetailForm::columnTick(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value.toDouble() != 0 ? 1 : 0;
}

int ListDetailForm::recordCount()
{
    return m_data.isOpen() ? m_data.recordset().recordCount() : 0;
}

bool ListDetailForm::hasCurrentRow()
{
    if (!m_data.isOpen())
        return false;
    const jet::Recordset& rs = m_data.recordset();
    return !rs.bof() && !rs.eof() && rs.absolutePosition() >= 0;
}

void ListDetailForm::setListView(std::optional<double> top)
{
    setSizeTw(kListWidth, kListHeight);
    if (top)
        setTopTw(*top);
    centre();
}

void ListDetailForm::setDetailView()
{
    const DetailGeometry& g = m_params.detail;
    setSizeTw(g.width, g.height);
    if (g.top)
        setTopTw(*g.top);
    if (g.keepLeft)
        return;
    if (g.left)
        setLeftTw(*g.left);
    else
        centre();
}

void ListDetailForm::setDetailShown(bool shown)
{
    m_detailFrame->setVisible(shown);
}

void ListDetailForm::load()
{
    // The member's inputs are all made by now.
    win::nameInputs(client());
    if (style().disableTreeOnLoad)
        disableTree();
    bindData();
    setListView(std::nullopt);
    if (recordCount() > 0 && m_params.rowAfterLoad == RowAfterLoad::Last)
        tryDatabase(QStringLiteral("No se pudo leer la lista"), [this] { m_data.recordset().moveLast(); });
    if (recordCount() <= 0) {
        disableInputs();
        m_deleteButton->setEnabled(false);
        m_grid->setEnabled(false);
    }
}

void ListDetailForm::bindData()
{
    const QString id = QString::number(context().numpaciente);
    const QString failure = QStringLiteral("No se pudo abrir la base de datos");
    m_data.setDatabaseName(context().rutabase);
    m_data.setConnect(QStringLiteral("Access 2000;"));
    m_data.setPassword(settings::databasePassword());
    m_data.setRecordSource(m_params.queryHead + id + m_params.queryTail);
    if (m_params.dependentQueryHead.isEmpty()) {
        tryDatabase(failure, [this] { m_data.refresh(); });
    } else {
        // One connection for the entries and their rows, so that a save of both is one transaction.
        m_dependentData.setConnect(QStringLiteral("Access 2000;"));
        m_dependentData.setRecordSource(m_params.dependentQueryHead + id);
        tryDatabase(failure, [this] {
            const auto db = jet::Database::open(context().rutabase, settings::databasePassword());
            m_data.setDatabase(db);
            m_dependentData.setDatabase(db);
            m_data.refresh();
            m_dependentData.refresh();
        });
    }
    m_grid->reload();
}

// A timed pick: the grid has made the picked row current; it is shown at the timer's tick. The
// window takes every input meanwhile: another pick starts the wait again for its row, and
// "Agregar", "Eliminar" and "Salir" drop the pick before they act.
void ListDetailForm::rowPick()
{
    if (!m_rowPickTimer) {
        showCurrentRow();
        return;
    }
    m_rowPickTimer->switchOn();
}

bool ListDetailForm::pickPending() const
{
    return m_rowPickTimer && m_rowPickTimer->isActive();
}

void ListDetailForm::cancelPendingPick()
{
    if (m_rowPickTimer)
        m_rowPickTimer->switchOff();
}

// A message box open meanwhile (another window's) keeps the row from being shown behind it: the
// pick waits until the box is closed.
void ListDetailForm::rowPickTick()
{
    if (QApplication::activeModalWidget()) {
        m_rowPickTimer->switchOn();
        return;
    }
    showCurrentRow();
}

void ListDetailForm::showCurrentRow()
{
    if (!hasCurrentRow())
        return;
    if (!tryDatabase(QStringLiteral("No se pudo leer el registro"), [this] { showInputs(m_data.recordset()); }))
        return;
    keepShownRow();
    showStoredRowView();
}

void ListDetailForm::showStoredRowView()
{
    setDetailView();
    m_listFrame->hide();
    setDetailShown(true);
    m_saveNewButton->hide();
    m_leaveDetailButton->show();
    m_saveShownButton->show();
}

void ListDetailForm::addEntry()
{
    setDetailView();
    m_listFrame->hide();
    setDetailShown(true);
    m_saveShownButton->hide();
    prepareNewEntry(recordCount() == 0);
    m_saveNewButton->show();
    m_leaveDetailButton->show();
    m_addButton->hide();
}

void ListDetailForm::saveNewEntry()
{
    const bool saved = tryDatabase(m_params.saveFailure, [this] {
        jet::Recordset& rs = m_data.recordset();
        jet::Transaction transaction(*m_data.database());
        jet::PendingEdit entry(rs, jet::PendingEdit::AddNew);
        rs.setValue(QStringLiteral("ID"), int(context().numpaciente));
        writeInputs(rs);
        rs.setValue(QStringLiteral("Fecha"), win::now().toString(m_params.newRowDateFormat));
        saveDependentRows(rs);
        entry.update();
        transaction.commit();
    });
    if (!saved)
        return;
    reread();
    returnToListView();
}

void ListDetailForm::reread()
{
    tryDatabase(QStringLiteral("No se pudo leer la lista"), [this] {
        if (m_params.reread == Reread::Refresh) {
            m_data.refresh();
            m_grid->reload();
        } else {
            m_data.recordset().requery();
        }
    });
}

void ListDetailForm::keepShownRow()
{
    m_shownRow.clear();
    if (!hasCurrentRow())
        return;
    const bool read = attempt([this] {
        const jet::Recordset& rs = m_data.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            m_shownRow.push_back(rs.value(i));
    });
    if (!read)
        m_shownRow.clear();  // nothing to compare with
}

void ListDetailForm::refuseChangedShownRow(const jet::Recordset& rs) const
{
    if (m_shownRow.size() != size_t(rs.fieldCount()))
        return;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QVariant& before = m_shownRow[size_t(i)];
        const QVariant now = rs.value(i);
        if (before.isValid() != now.isValid() || (now.isValid() && before != now))
            throw jet::Error(jet::ErrorKind::WriteConflict, QStringLiteral("Otro usuario modificó el registro"));
    }
}

void ListDetailForm::saveShownEntry()
{
    const bool saved = tryDatabase(m_params.saveFailure, [this] {
        jet::Recordset& rs = m_data.recordset();
        jet::Transaction transaction(*m_data.database());
        jet::PendingEdit entry(rs, jet::PendingEdit::Edit);  // the row as the file holds it now
        refuseChangedShownRow(rs);
        writeInputs(rs);
        if (m_params.editRewritesFecha)
            rs.setValue(QStringLiteral("Fecha"), win::today().toString(QStringLiteral("dd,MM,yyyy")));
        saveDependentRows(rs);
        entry.update();
        transaction.commit();
    });
    if (saved)
        returnToListView();
}

void ListDetailForm::leaveDetail()
{
    setListView(0);
    setDetailShown(false);
    if (recordCount() > 0) {
        m_leaveDetailButton->hide();
        m_addButton->show();
        m_saveNewButton->hide();
        m_listFrame->show();
        return;
    }
    if (m_params.leaveBlanksInputs)
        blankInputs();
    else
        disableInputs();
    m_listFrame->show();
    m_leaveDetailButton->hide();
    m_addButton->show();
    m_saveNewButton->hide();
    m_deleteButton->setEnabled(false);
    m_grid->setEnabled(false);
}

void ListDetailForm::deleteEntry()
{
    if (recordCount() > 0 && win::MsgBox(m_params.deleteQuestion, win::vbYesNo | win::vbQuestion) == win::vbYes) {
        tryDatabase(QStringLiteral("No se pudo eliminar el registro"), [this] {
            jet::Recordset& rs = m_data.recordset();
            rs.deleteCurrent();
            rs.moveNext();
            if (rs.eof()) {
                if (rs.recordCount() > 0)
                    rs.moveLast();
                else
                    enterEmptyState();
            }
        });
    }
    m_saveNewButton->hide();
    m_leaveDetailButton->hide();
}

void ListDetailForm::enterEmptyState()
{
    blankInputs();
    m_deleteButton->setEnabled(false);
    m_grid->setEnabled(false);
}

void ListDetailForm::returnToListView()
{
    m_saveNewButton->hide();
    m_addButton->show();
    m_leaveDetailButton->hide();
    m_deleteButton->setEnabled(true);
    setDetailShown(false);
    m_listFrame->show();
    setListView(0);
    m_grid->setEnabled(true);
}

void ListDetailForm::showInputs(jet::Recordset& rs)
{
    for (const Input& input : m_inputs) {
        if (!input.column.isEmpty())
            input.show(rs.value(input.column));
    }
}

void ListDetailForm::prepareNewEntry(bool noRows)
{
    for (const Input& input : m_inputs) {
        if (noRows) {
            input.control->setEnabled(true);
        } else if (!textbinding::setText(input.control, input.clearedText)) {
            if (auto* box = qobject_cast<QCheckBox*>(input.control))
                box->setChecked(false);
        }
    }
}

void ListDetailForm::writeInputs(jet::Recordset& rs)
{
    for (const Input& input : m_inputs) {
        if (!input.writes())
            continue;
        if (const std::optional<QVariant> value = input.value())
            rs.setValue(input.column, *value);
    }
}

void ListDetailForm::saveDependentRows(jet::Recordset&)
{
}

void ListDetailForm::disableInputs()
{
    for (const Input& input : m_inputs)
        input.control->setEnabled(false);
}

void ListDetailForm::blankInputs()
{
    for (const Input& input : m_inputs) {
        input.control->setEnabled(false);
        textbinding::setText(input.control, input.blankText);
    }
}
