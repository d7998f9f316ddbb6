#include "frmcalcovulacion.h"

#include "calcdates.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/layout.h"
#include "win/msgbox.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{QStringLiteral("SELECT * FROM Fechasovulacion where ID=")};

using K = win::ControlDef::Kind;

// A label's width is the room up to the control beside it. The result labels keep the runs of
// blanks they were drawn with.
constexpr win::ControlDef kControls[] = {
    {K::PlainFrame, "FraCalcOvu_0", "", {120, 120, 4095, 4695}},
    {K::Frame, "FraCalcOvu_1", "Fechas", {480, 1560, 3375, 2415}},
    {K::Label, "LblOvu_0", "Última menstruación", {360, 480, 1920 - 360}, "FraCalcOvu_0"},
    {K::Label, "LblOvu_1", "Ciclo menstrual", {360, 960, 1920 - 360}, "FraCalcOvu_0"},
    {K::DatePicker, "DTPickUlmens", "", {1920, 480, 1335, 330}, "FraCalcOvu_0"},
    {K::Combo, "Cmbciclo", "", {1920, 960, 1335, 315}, "FraCalcOvu_0"},
    {K::Button, "Command1", "Guardar", {240, 4200, 1095, 375}, "FraCalcOvu_0"},
    {K::Button, "CmdOvu_0", "Calcular", {1560, 4200, 1095, 375}, "FraCalcOvu_0"},
    // The results frame and "Salir" stand on the window, above the borderless frame.
    {K::Label, "LblOvu_2", "Primera    Ovulación", {120, 360, 1800 - 120}, "FraCalcOvu_1"},
    {K::TextBox, "TxtOvu_0", "", {1800, 360, 1335, 285}, "FraCalcOvu_1"},
    {K::Label, "LblOvu_3", "Segunda Ovulación", {120, 720, 1800 - 120}, "FraCalcOvu_1"},
    {K::TextBox, "TxtOvu_1", "", {1800, 720, 1335, 285}, "FraCalcOvu_1"},
    {K::Label, "LblOvu_4", "Tercera   Ovulación", {120, 1080, 1800 - 120}, "FraCalcOvu_1"},
    {K::TextBox, "TxtOvu_2", "", {1800, 1080, 1335, 285}, "FraCalcOvu_1"},
    {K::Label, "LblOvu_5", "Cuarta    Ovulación", {120, 1440, 1800 - 120}, "FraCalcOvu_1"},
    {K::TextBox, "TxtOvu_3", "", {1800, 1440, 1335, 285}, "FraCalcOvu_1"},
    {K::Label, "LblOvu_6", "Quinta    Ovulación", {120, 1800, 1800 - 120}, "FraCalcOvu_1"},
    {K::TextBox, "TxtOvu_4", "", {1800, 1800, 1335, 285}, "FraCalcOvu_1"},
    {K::Button, "CmdOvu_1", "Salir", {3000, 4320, 1095, 375}},
};

// A date with its time of day is wider than its box: a smaller face keeps it whole.
void fitText(QLineEdit* box)
{
    const int room = box->width() - 8;  // the box's frame and margins
    box->setFont(win::fittingFont(box->parentWidget()->font(), [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(box->text()) <= room;
    }));
    box->setCursorPosition(0);
}

}  // namespace

FrmCalcOvulacion::FrmCalcOvulacion(ModuleContext& context)
    : SingleRecordForm(context, QString::fromUtf8(kName), QString::fromUtf8("Fechas Ovulación"), 4350, 4950, kParams)
{
    const win::Layout layout(client(), kControls);
    DTPickUlmens = layout.get<QDateEdit>(QStringLiteral("DTPickUlmens"));
    Cmbciclo = layout.get<win::ComboBox>(QStringLiteral("Cmbciclo"));
    Cmbciclo->setList(calcdates::kCycleChoices);
    Command1 = layout.get<QPushButton>(QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &SingleRecordForm::saveRow);
    for (int k = 0; k < 5; ++k)
        TxtOvu[k] = layout.get<QLineEdit>(win::arrayName(QStringLiteral("TxtOvu"), k));
    std::array<QPushButton*, 2> CmdOvu{};
    for (int i = 0; i < 2; ++i) {
        CmdOvu[i] = layout.get<QPushButton>(win::arrayName(QStringLiteral("CmdOvu"), i));
        connect(CmdOvu[i], &QPushButton::clicked, this, [this, i] { CmdOvu_Click(i); });
    }

    win::setTabOrder({DTPickUlmens, Cmbciclo, CmdOvu[0], TxtOvu[0], TxtOvu[1], TxtOvu[2], TxtOvu[3], TxtOvu[4],
                      Command1, CmdOvu[1]});

    setBindings({
        bind::date(QStringLiteral("Ultimamens"), DTPickUlmens),
        bind::comboText(QStringLiteral("Ciclomens"), Cmbciclo),
        bind::text(QStringLiteral("Fecha1"), TxtOvu[0]),
        bind::text(QStringLiteral("Fecha2"), TxtOvu[1]),
        bind::text(QStringLiteral("Fecha3"), TxtOvu[2]),
        bind::text(QStringLiteral("Fecha4"), TxtOvu[3]),
        bind::text(QStringLiteral("Fecha5"), TxtOvu[4]),
    });
}

// Without a stored calculation the results can only come from "Calcular"; a stored one may be
// corrected by hand.
void FrmCalcOvulacion::ownLoadSteps()
{
    for (QLineEdit* box : TxtOvu) {
        box->setReadOnly(!rowPresent());
        fitText(box);
    }
}

void FrmCalcOvulacion::CmdOvu_Click(int index)
{
    if (index == 0)
        calculate();
    else
        unloadAndShowTree();
}

void FrmCalcOvulacion::calculate()
{
    const calcdates::Cycle cycle = calcdates::judgeCycle(Cmbciclo->text());
    QString message =
        calcdates::cycleRefusal(cycle.check, QString::fromUtf8("¡Ingrese sólo valores numéricos en ciclo menstrual!"));
    std::optional<calcdates::OvulationDates> dates;
    if (cycle.check == calcdates::CycleCheck::Ok) {
        // A cycle so negative that a date leaves the calendar is refused like a too long one.
        dates = calcdates::ovulationDates(calcdates::dateValue(DTPickUlmens->date(), DTPickUlmens->time()), cycle.days);
        if (!dates)
            message = calcdates::cycleRefusal(calcdates::CycleCheck::TooLong, {});
    }
    if (!message.isEmpty()) {
        win::MsgBox(message, win::vbOKOnly);
        return;
    }
    for (int k = 0; k < 5; ++k) {
        TxtOvu[k]->setText(win::dateText((*dates)[k]));
        fitText(TxtOvu[k]);
    }
    Command1->show();
}
