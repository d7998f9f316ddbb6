#include "freetextreport.h"

#include "shell/context.h"
#include "win/accessible.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/numbers.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr double kListWidth = 4155;
constexpr double kListHeight = 8040;

ListDetailForm::Params reportParams(const QString& caption, const QString& table)
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * from ") + table + QStringLiteral(" WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha ");
    p.rowAfterLoad = ListDetailForm::RowAfterLoad::Last;
    p.rowPickTimerMs = 350;
    // Only the size changes: the detail view grows to the right of where the list stands.
    p.detail = {6240, 7845, std::nullopt, std::nullopt, true};
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar este registro?");
    p.listFrameName = QStringLiteral("Frame2");
    p.detailFrameName = QStringLiteral("Frame1");
    p.detailFrameCaption = caption;
    p.detailFrame = {120, 0, 5895, 7215};
    p.grid = {QStringLiteral("DBGrid1"),
              {480, 360, 2535, 5295},
              caption,
              QStringLiteral("Fecha"),
              jet::RecordsetModel::DateFormat::Default};
    p.addButton = {QStringLiteral("cmdnue"), QStringLiteral("Agregar"), {960, 5880, 1815, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdeliminar"), QStringLiteral("Eliminar"), {960, 6360, 1815, 375}, C::ListFrame};
    p.closeButton = {QStringLiteral("cmdexit"), QStringLiteral("Salir"), {960, 6840, 1815, 375}, C::ListFrame};
    p.saveNewButton = {
        QStringLiteral("cmdaceptar"), QStringLiteral("Guardar"), {3000, 6720, 1215, 375}, C::DetailFrame};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {3000, 6720, 1215, 375}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdcancel"), QStringLiteral("Cancelar"), {4440, 6720, 1215, 375}, C::DetailFrame};
    return p;
}

ChildWindow::Style reportStyle()
{
    ChildWindow::Style style;
    style.sizable = true;
    style.captionButtons = false;
    return style;
}

}  // namespace

FreeTextReport::FreeTextReport(ModuleContext& context, const QString& name, const QString& caption,
                               const QString& table)
    : ListDetailForm(context, name, caption, kListWidth, kListHeight, reportParams(caption, table), reportStyle())
{
    m_label = win::make<QLabel>(detailFrame(), QStringLiteral("Label1"), QStringLiteral("Diagnóstico :"),
                                {240, 360, 1455, 255});
    m_text = win::make<QPlainTextEdit>(detailFrame(), QStringLiteral("Text1"), {}, {360, 720, 5295, 5775});
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Input report;
    report.control = m_text;
    report.column = QStringLiteral("Diagnos");
    addInput(report);
    win::nameInputs(client());

    // Both Guardar buttons and "Cancelar" lie in the detail frame; only the edit Guardar starts
    // hidden, and "Cancelar" is never hidden.
    saveNewButton()->show();
    leaveDetailButton()->show();
}

void FreeTextReport::setListSize()
{
    setSizeTw(kListWidth, kListHeight);
}

// Nothing is disabled, with or without rows.
void FreeTextReport::load()
{
    setListSize();
    disableTree();
    centre();
    bindData();
    if (recordCount() <= 0)
        m_text->clear();
    else
        tryDatabase(QStringLiteral("No se pudo leer la lista"), [this] { data().recordset().moveLast(); });
}

void FreeTextReport::moveToLastRow()
{
    if (recordCount() > 0)
        tryDatabase(QStringLiteral("No se pudo leer la lista"), [this] { data().recordset().moveLast(); });
}

// The report box is emptied whether or not rows exist.
void FreeTextReport::addEntry()
{
    setDetailView();
    saveShownButton()->hide();
    saveNewButton()->show();
    listFrame()->hide();
    setDetailShown(true);
    m_text->clear();
}

void FreeTextReport::saveNewEntry()
{
    ListDetailForm::saveNewEntry();
    // The form leaves the detail view only once the row is stored.
    if (detailFrame()->isHidden())
        moveToLastRow();
}

void FreeTextReport::leaveDetail()
{
    setListSize();
    listFrame()->show();
    setDetailShown(false);
}

void FreeTextReport::deleteEntry()
{
    if (recordCount() <= 0)
        return;
    context().respuesta = QString::number(win::MsgBox(params().deleteQuestion, win::vbYesNo | win::vbQuestion));
    if (win::toDouble(context().respuesta) != win::vbYes)
        return;
    tryDatabase(QStringLiteral("No se pudo eliminar el registro"), [this] {
        jet::Recordset& rs = data().recordset();
        const int position = rs.absolutePosition();
        rs.deleteCurrent();
        // The row that followed the deleted one; past the end, the new last row. With none left
        // the list simply stays empty.
        const int left = rs.recordCount();
        if (left > 0)
            rs.setAbsolutePosition(std::min(position, left - 1));
    });
}

// Only the size and the frames change: no move, no centring, nothing enabled.
void FreeTextReport::returnToListView()
{
    setListSize();
    setDetailShown(false);
    listFrame()->show();
}
