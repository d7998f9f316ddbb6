#include "frmcalcovulacion.h"

#include "calcdates.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{
    QStringLiteral("SELECT * FROM Fechasovulacion where ID="),
    SingleRecordForm::RowTest::AtLeastOneRow,
    SingleRecordForm::AddRule::AddWhenNoRow,
    SingleRecordForm::ShownRow::First,
};

const QStringList kCiclos = {"28", "29", "30", "31", "32", "33", "34", "35"};

// The result labels keep the runs of blanks they were drawn with.
constexpr const char* kOvulaciones[5] = {"Primera    Ovulación", "Segunda Ovulación",
                                         "Tercera   Ovulación", "Cuarta    Ovulación",
                                         "Quinta    Ovulación"};
constexpr int kResultTops[5] = {360, 720, 1080, 1440, 1800};

// A date with its time of day is wider than its box: a smaller face keeps it whole.
void fitText(QLineEdit* box)
{
    QFont font = box->parentWidget()->font();
    const int room = box->width() - 8;  // the box's frame and margins
    while (QFontMetrics(font).horizontalAdvance(box->text()) > room && font.pointSizeF() > 6.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
    box->setCursorPosition(0);
}

}  // namespace

FrmCalcOvulacion::FrmCalcOvulacion()
    : SingleRecordForm(QStringLiteral("FrmCalcOvulacion"), QString::fromUtf8("Fechas Ovulación"),
                       4350, 4950, kParams),
      FraCalcOvu0(new QFrame(client())),
      FraCalcOvu1(new QGroupBox(QStringLiteral("Fechas"), client()))
{
    // The controls were drawn for a client area of this size; the title bar comes on top.
    const QMargins frame = contentsMargins();
    setSizeTw(4350 + twips::fromPixels(frame.left() + frame.right()),
              4950 + twips::fromPixels(frame.top() + frame.bottom()));

    FraCalcOvu0->setObjectName(win::arrayName(QStringLiteral("FraCalcOvu"), 0));
    FraCalcOvu0->setFrameShape(QFrame::NoFrame);
    twips::setGeometry(FraCalcOvu0, 120, 120, 4095, 4695);

    LblOvu[0] = new QLabel(QString::fromUtf8("Última menstruación"), FraCalcOvu0);
    LblOvu[1] = new QLabel(QStringLiteral("Ciclo menstrual"), FraCalcOvu0);
    for (int i = 0; i < 2; ++i) {
        LblOvu[i]->setObjectName(win::arrayName(QStringLiteral("LblOvu"), i));
        placeLabel(LblOvu[i], 360, 480 + 480 * i, 1920 - 360 - 45);
    }
    DTPickUlmens = datePicker(FraCalcOvu0, QStringLiteral("DTPickUlmens"));
    twips::setGeometry(DTPickUlmens, 1920, 480, 1335, 330);
    Cmbciclo = new win::ComboBox(true, FraCalcOvu0);
    Cmbciclo->setObjectName(QStringLiteral("Cmbciclo"));
    Cmbciclo->setList(kCiclos);
    twips::setGeometry(Cmbciclo, 1920, 960, 1335, 315);

    Command1 = new QPushButton(QStringLiteral("Guardar"), FraCalcOvu0);
    Command1->setObjectName(QStringLiteral("Command1"));
    twips::setGeometry(Command1, 240, 4200, 1095, 375);
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &SingleRecordForm::guardar);
    CmdOvu[0] = new QPushButton(QStringLiteral("Calcular"), FraCalcOvu0);
    twips::setGeometry(CmdOvu[0], 1560, 4200, 1095, 375);

    // The results frame and "Salir" stand on the window, above the borderless frame.
    FraCalcOvu1->setObjectName(win::arrayName(QStringLiteral("FraCalcOvu"), 1));
    twips::setGeometry(FraCalcOvu1, 480, 1560, 3375, 2415);
    for (int k = 0; k < 5; ++k) {
        LblOvu[k + 2] = new QLabel(QString::fromUtf8(kOvulaciones[k]), FraCalcOvu1);
        LblOvu[k + 2]->setObjectName(win::arrayName(QStringLiteral("LblOvu"), k + 2));
        placeLabel(LblOvu[k + 2], 120, kResultTops[k], 1800 - 120 - 45);
        TxtOvu[k] = new QLineEdit(FraCalcOvu1);
        TxtOvu[k]->setObjectName(win::arrayName(QStringLiteral("TxtOvu"), k));
        twips::setGeometry(TxtOvu[k], 1800, kResultTops[k], 1335, 285);
    }
    CmdOvu[1] = new QPushButton(QStringLiteral("Salir"), client());
    twips::setGeometry(CmdOvu[1], 3000, 4320, 1095, 375);
    for (int i = 0; i < 2; ++i) {
        CmdOvu[i]->setObjectName(win::arrayName(QStringLiteral("CmdOvu"), i));
        connect(CmdOvu[i], &QPushButton::clicked, this, [this, i] { CmdOvu_Click(i); });
    }

    const std::array<QWidget*, 10> tabs = {DTPickUlmens, Cmbciclo,  CmdOvu[0], TxtOvu[0], TxtOvu[1],
                                           TxtOvu[2],    TxtOvu[3], TxtOvu[4], Command1,  CmdOvu[1]};
    for (std::size_t i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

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
        calcular();
    else
        salir();
}

void FrmCalcOvulacion::calcular()
{
    const QString invalid = QString::fromUtf8("¡Cantidad no válida para ciclo menstrual!");
    const calcdates::Cycle cycle = calcdates::judgeCycle(Cmbciclo->text());
    QString message;
    std::optional<calcdates::OvulationDates> dates;
    switch (cycle.check) {
    case calcdates::CycleCheck::Empty:
        message = QStringLiteral("¡Elija un ciclo menstrual!");
        break;
    case calcdates::CycleCheck::NotNumeric:
        message = QString::fromUtf8("¡Ingrese sólo valores numéricos en ciclo menstrual!");
        break;
    case calcdates::CycleCheck::TooLong:
        message = invalid;
        break;
    case calcdates::CycleCheck::Ok:
        // A cycle so negative that a date leaves the calendar is refused like a too long one.
        dates = calcdates::ovulationDates(calcdates::dateValue(DTPickUlmens->date(), DTPickUlmens->time()),
                                          cycle.days);
        if (!dates)
            message = invalid;
        break;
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
