#include "frmagregmed.h"

#include "frmdatgraf.h"

#include "shell/context.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/numbers.h"
#include "win/settings.h"
#include "win/twips.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// 4800 twips and the title bar, so that "Cancelar" shows whole.
constexpr double kHeight = 4800 + 330;

QLabel* label(QWidget* parent, const char* name, const char* text, double left, double top)
{
    auto* l = win::make<QLabel>(parent, QString::fromUtf8(name), QString::fromUtf8(text), {});
    l->adjustSize();
    twips::move(l, left, top);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const twips::Rect& place)
{
    return win::make<QPushButton>(parent, QString::fromUtf8(name), QString::fromUtf8(caption), place);
}

// A Sunday, or the Sunday before the date.
QDate weekStart(const QDate& date)
{
    return date.addDays(-(date.dayOfWeek() % 7));
}

}  // namespace

FrmAgregMed::FrmAgregMed(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Agregar medición"), 3330, kHeight,
                  ChildWindow::Style{.closeBox = true})
{
    label(client(), "Label3", "Fecha de fecundación", 240, 240);
    m_picker = win::datePicker(client(), QStringLiteral("DTPicker1"));
    twips::setGeometry(m_picker, 240, 480, 1575, 330);
    auto* label4 = label(client(), "Label4", "Cálculo de semana/s.", 240, 960);
    twips::resize(label4, 1695, 255);
    m_weeks = win::make<QLineEdit>(client(), QStringLiteral("Text2"), {}, {240, 1200, 1575, 285});
    m_weeks->setReadOnly(true);
    m_count = button(client(), "Command3", "Calcular", {1920, 1200, 1095, 320});

    auto* frame =
        win::make<QGroupBox>(client(), QStringLiteral("Frame1"), QStringLiteral("Datos"), {240, 1680, 2775, 1815});
    label(frame, "Label1", "Semana", 360, 240);
    m_combo = win::make<win::ComboBox>(frame, QStringLiteral("Combo1"), {}, {360, 480, 1935, 315}, false);
    m_label2 = label(frame, "Label2", "Valor", 360, 1080);
    twips::resize(m_label2, 2175, 255);
    m_value = win::make<QLineEdit>(frame, QStringLiteral("Text1"), {}, {360, 1320, 1935, 285});

    m_accept = button(client(), "Command1", "Aceptar", {840, 3720, 1455, 375});
    m_cancel = button(client(), "Command2", "Cancelar", {840, 4200, 1455, 375});
    connect(m_count, &QPushButton::clicked, this, &FrmAgregMed::countWeeks);
    connect(m_accept, &QPushButton::clicked, this, &FrmAgregMed::accept);
    connect(m_cancel, &QPushButton::clicked, this, &ChildWindow::unload);
    win::nameInputs(client());
}

void FrmAgregMed::load()
{
    ChildWindow::load();
    setTopTw(500);
    m_chartTable = context().tablagraf;
    m_combo->setList(weeksOffered(context().semanaini, context().semanafin, context().semanadoble));
}

QStringList FrmAgregMed::weeksOffered(int first, int last, int pairs)
{
    QStringList weeks;
    const int step = pairs + 1;
    if (step <= 0)
        return weeks;  // a loop that would never end
    for (int w = first; w <= last; w += step)
        weeks << (pairs <= 0 ? QString::number(w) : QString::number(w) + u'-' + QString::number(w + 1));
    return weeks;
}

int FrmAgregMed::weeksBetween(const QDate& from, const QDate& to)
{
    return static_cast<int>(weekStart(from).daysTo(weekStart(to)) / 7);
}

void FrmAgregMed::countWeeks()
{
    m_weeks->setText(QString::number(weeksBetween(m_picker->date(), win::today())));
}

void FrmAgregMed::accept()
{
    if (!win::isNumeric(m_value->text())) {
        win::MsgBox(QStringLiteral("¡Ingrese sólo valores númericos!"), win::vbOKOnly);
        return;
    }
    if (!tryDatabase(QStringLiteral("No se pudo guardar la medida"), [this] { addRow(); }))
        return;  // the input stays for another try
    unload();
}

// Through the chooser's data source while it shows this chart, so the grid gains the row; else
// straight into the chart's table.
void FrmAgregMed::addRow()
{
    auto write = [this](jet::Recordset& rs) {
        jet::PendingEdit row(rs, jet::PendingEdit::AddNew);
        rs.setValue(QStringLiteral("Semana"), m_combo->text());
        rs.setValue(QStringLiteral("Valor"), m_value->text());
        rs.setValue(QStringLiteral("ID"), int(context().numpaciente));
        row.update();
    };
    auto* chooser = context().windows().find<FrmDatGraf>();
    if (chooser && chooser->Datagraf().isOpen() && chooser->shownTable() == m_chartTable) {
        write(chooser->Datagraf().recordset());
        return;
    }
    const auto db = jet::Database::open(context().rutabase, settings::databasePassword());
    const auto rs = db->openRecordset(QStringLiteral("SELECT * FROM ") + m_chartTable + QStringLiteral(" WHERE ID = ")
                                      + QString::number(context().numpaciente));
    write(*rs);
}
