/*
 * Computes the probable fecundation and birth dates and six pregnancy-week dates from a last
 * menstruation, and keeps them in one row per patient through SingleRecordForm's column bindings.
 * The constructor lays out kControls and binds the date picker and the eight read-only result
 * boxes to their columns. It also hides "Guardar", whose click goes to saveRow. ownLoadSteps fills
 * the picker from the injected clock only when no row is stored. "Calcular" checks the cycle text,
 * asks calcdates for the eight dates, writes them into the boxes and only then shows "Guardar".
 */
#include "frmcalculana.h"

#include "calcdates.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/layout.h"
#include "win/msgbox.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{QString::fromUtf8("SELECT * FROM NacimientoNIño WHERE ID = ")};

using K = win::ControlDef::Kind;

// A label's width is the room up to the control beside it; the result boxes are read-only.
constexpr win::ControlDef kControls[] = {
    {K::Frame, "FraCalc_0", "", {120, 0, 5295, 6735}},
    {K::Frame, "FraCalc_1", "", {120, 1440, 4935, 3975}, "FraCalc_0"},
    {K::Label, "LblCalc_0", "Última menstruación: ", {240, 480, 2040 - 240}, "FraCalc_0"},
    {K::DatePicker, "DTPicker1", "", {2040, 480, 1455, 330}, "FraCalc_0"},
    {K::Label, "Label2", "Ciclo Menstrual :", {240, 960, 2040 - 240}, "FraCalc_0"},
    {K::Combo, "Cmbciclo", "", {2040, 960, 1455, 315}, "FraCalc_0"},
    {K::Label, "LblCalc_4", "Fecundación:", {240, 360, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_0", "", {3000, 360, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_5", "Fecha probable de parto", {240, 720, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_1", "", {3000, 720, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_7", "5 Semanas de embarazo", {240, 1440, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_2", "", {3000, 1440, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_8", "10 Semanas de embarazo", {240, 1800, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_3", "", {3000, 1800, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_9", "11  Semanas de embarazo", {240, 2160, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_4", "", {3000, 2160, 1695, 285}, "FraCalc_1"},
    {K::Label, "Label1", "14 Semanas de embarazo", {240, 2760, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_5", "", {3000, 2760, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_10", "23 Semanas de embarazo", {240, 3120, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_6", "", {3000, 3120, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_11", "27 Semanas de embarazo", {240, 3480, 3000 - 240}, "FraCalc_1"},
    {K::TextBox, "TxtCalc_7", "", {3000, 3480, 1695, 285}, "FraCalc_1"},
    {K::Label, "LblCalc_6", "Epoca de mayores riesgos", {240, 1080, 4935 - 240}, "FraCalc_1"},
    {K::Label, "Label3", "Al", {3600, 2520, 600 + 45}, "FraCalc_1"},
    {K::Button, "CmdOK", "Guardar", {720, 5640, 1215, 375}, "FraCalc_0"},
    {K::Button, "CmdCalc", "Calcular", {2280, 5640, 1215, 375}, "FraCalc_0"},
    {K::Button, "Command1", "Salir", {3840, 5640, 1215, 375}, "FraCalc_0"},
};

// The stored columns of the result boxes, in box order.
const char* const kColumns[8] = {"Fecundacion", "Probparto",  "5embarazo",  "10embarazo1",
                                 "11embarazo",  "14embarazo", "23embarazo", "27embarazo"};

}  // namespace

FrmCalculaNa::FrmCalculaNa(ModuleContext& context, Clock now)
    : SingleRecordForm(context, QString::fromUtf8(kName), QStringLiteral("Calculadora Nacimiento"), 5490, 6840,
                       kParams),
      m_now(std::move(now))
{
    const win::Layout layout(client(), kControls);
    DTPicker1 = layout.get<QDateEdit>(QStringLiteral("DTPicker1"));
    Cmbciclo = layout.get<win::ComboBox>(QStringLiteral("Cmbciclo"));
    Cmbciclo->setList(calcdates::kCycleChoices);
    // Box k pairs with kColumns[k] and with the k-th date from birthDates, so the loop bound, both
    // arrays and the result order must stay the same length and in step.
    for (int k = 0; k < 8; ++k) {
        TxtCalc[k] = layout.get<QLineEdit>(win::arrayName(QStringLiteral("TxtCalc"), k));
        TxtCalc[k]->setReadOnly(true);
    }
    CmdOK = layout.get<QPushButton>(QStringLiteral("CmdOK"));
    auto* CmdCalc = layout.get<QPushButton>(QStringLiteral("CmdCalc"));
    auto* Command1 = layout.get<QPushButton>(QStringLiteral("Command1"));
    // The save button is shown only at the end of a successful CmdCalc_Click, so this form offers
    // saving only after the boxes hold a calculation.
    CmdOK->hide();
    connect(CmdOK, &QPushButton::clicked, this, &SingleRecordForm::saveRow);
    connect(CmdCalc, &QPushButton::clicked, this, &FrmCalculaNa::CmdCalc_Click);
    connect(Command1, &QPushButton::clicked, this, &ChildWindow::unloadAndShowTree);

    // The result boxes are read-only and take no tab stop of their own.
    win::setTabOrder({DTPicker1, Cmbciclo, CmdCalc, CmdOK, Command1});

    // The cycle is not stored.
    std::vector<ColumnBinding> bindings{bind::date(QStringLiteral("Ultmens"), DTPicker1)};
    // Bindings follow kColumns in box order: the first box is saved to "Fecundacion", the second
    // to "Probparto", and so on.
    for (int k = 0; k < 8; ++k)
        bindings.push_back(bind::text(QString::fromUtf8(kColumns[k]), TxtCalc[k]));
    setBindings(std::move(bindings));
}

void FrmCalculaNa::ownLoadSteps()
{
    // A stored row's date comes in through the bindings. Only a patient with no row gets the
    // clock's date and time, so a test can pass a clock with a fixed instant and know the picker's
    // value.
    if (!rowPresent()) {
        const QDateTime now = m_now();
        DTPicker1->setDateTime(QDateTime(now.date(), now.time()));
    }
}

// The cycle is checked but plays no part: every offset is fixed.
void FrmCalculaNa::CmdCalc_Click()
{
    // Only the check is kept. The parsed days are thrown away, since birthDates takes the date
    // alone.
    const calcdates::CycleCheck check = calcdates::judgeCycle(Cmbciclo->text()).check;
    QString message =
        calcdates::cycleRefusal(check, QString::fromUtf8("Ingrese sólo valores numéricos en ciclo menstrual"));
    std::optional<calcdates::BirthDates> dates;
    if (check == calcdates::CycleCheck::Ok) {
        // A last menstruation so late that a result leaves the calendar.
        dates = calcdates::birthDates(DTPicker1->date());
        if (!dates)
            message = QString::fromUtf8("¡Fecha de última menstruación no válida!");
    }
    // Results are written only when no message is left, so an accepted cycle with valid dates is
    // the one way through. A refused cycle shows cycleRefusal's text, and a date that leaves the
    // calendar shows the invalid-date text.
    if (!message.isEmpty()) {
        win::MsgBox(message, win::vbOKOnly);
        return;
    }
    // Reached only with dates set, because every path that leaves it empty has put text into
    // message. Each date is written with fixedDateText.
    for (int k = 0; k < 8; ++k)
        TxtCalc[k]->setText(win::fixedDateText((*dates)[k]));
    CmdOK->show();
}
