#include "frmcalculana.h"

#include "calcdates.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{
    QString::fromUtf8("SELECT * FROM NacimientoNIño WHERE ID = "),
    SingleRecordForm::RowTest::AtLeastOneRow,
    SingleRecordForm::AddRule::AddWhenNoRow,
    SingleRecordForm::ShownRow::First,
};

const QStringList kCiclos = {"28", "29", "30", "31", "32", "33", "34", "35"};

// The result rows in box order: the label's array index (-1: Label1), its text and its top.
struct ResultRow {
    int label;
    const char* caption;
    int top;
};
constexpr ResultRow kRows[8] = {
    {4, "Fecundación:", 360},
    {5, "Fecha probable de parto", 720},
    {7, "5 Semanas de embarazo", 1440},
    {8, "10 Semanas de embarazo", 1800},
    {9, "11  Semanas de embarazo", 2160},
    {-1, "14 Semanas de embarazo", 2760},
    {10, "23 Semanas de embarazo", 3120},
    {11, "27 Semanas de embarazo", 3480},
};

const char* const kColumns[8] = {"Fecundacion", "Probparto",  "5embarazo",  "10embarazo1",
                                 "11embarazo",  "14embarazo", "23embarazo", "27embarazo"};

}  // namespace

FrmCalculaNa::FrmCalculaNa(Clock now)
    : SingleRecordForm(QStringLiteral("FrmCalculaNa"), QStringLiteral("Calculadora Nacimiento"), 5490,
                       6840, kParams),
      m_now(std::move(now)),
      FraCalc0(new QGroupBox(client())),
      FraCalc1(new QGroupBox(FraCalc0))
{
    // The controls were drawn for a client area of this size; the title bar comes on top.
    const QMargins frame = contentsMargins();
    setSizeTw(5490 + twips::fromPixels(frame.left() + frame.right()),
              6840 + twips::fromPixels(frame.top() + frame.bottom()));

    FraCalc0->setObjectName(win::arrayName(QStringLiteral("FraCalc"), 0));
    twips::setGeometry(FraCalc0, 120, 0, 5295, 6735);

    LblCalc[0] = new QLabel(QString::fromUtf8("Última menstruación: "), FraCalc0);
    LblCalc[0]->setObjectName(win::arrayName(QStringLiteral("LblCalc"), 0));
    placeLabel(LblCalc[0], 240, 480, 2040 - 240 - 45);
    DTPicker1 = datePicker(FraCalc0, QStringLiteral("DTPicker1"));
    twips::setGeometry(DTPicker1, 2040, 480, 1455, 330);
    Label2 = new QLabel(QStringLiteral("Ciclo Menstrual :"), FraCalc0);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeLabel(Label2, 240, 960, 2040 - 240 - 45);
    Cmbciclo = new win::ComboBox(true, FraCalc0);
    Cmbciclo->setObjectName(QStringLiteral("Cmbciclo"));
    Cmbciclo->setList(kCiclos);
    twips::setGeometry(Cmbciclo, 2040, 960, 1455, 315);

    FraCalc1->setObjectName(win::arrayName(QStringLiteral("FraCalc"), 1));
    twips::setGeometry(FraCalc1, 120, 1440, 4935, 3975);
    auto label = [this](const QString& caption, const QString& name, int left, int top, int room) {
        auto* l = new QLabel(caption, FraCalc1);
        l->setObjectName(name);
        placeLabel(l, left, top, room);
        return l;
    };
    for (int k = 0; k < 8; ++k) {
        const ResultRow& row = kRows[k];
        const QString name = row.label < 0 ? QStringLiteral("Label1")
                                           : win::arrayName(QStringLiteral("LblCalc"), row.label);
        QLabel* l = label(QString::fromUtf8(row.caption), name, 240, row.top, 3000 - 240 - 45);
        (row.label < 0 ? Label1 : LblCalc[row.label]) = l;
        TxtCalc[k] = new QLineEdit(FraCalc1);
        TxtCalc[k]->setObjectName(win::arrayName(QStringLiteral("TxtCalc"), k));
        TxtCalc[k]->setReadOnly(true);
        twips::setGeometry(TxtCalc[k], 3000, row.top, 1695, 285);
    }
    LblCalc[6] = label(QStringLiteral("Epoca de mayores riesgos"), win::arrayName(QStringLiteral("LblCalc"), 6),
                       240, 1080, 4935 - 240 - 45);
    Label3 = label(QStringLiteral("Al"), QStringLiteral("Label3"), 3600, 2520, 600);

    CmdOK = new QPushButton(QStringLiteral("Guardar"), FraCalc0);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    twips::setGeometry(CmdOK, 720, 5640, 1215, 375);
    CmdOK->hide();
    connect(CmdOK, &QPushButton::clicked, this, &SingleRecordForm::guardar);
    CmdCalc = new QPushButton(QStringLiteral("Calcular"), FraCalc0);
    CmdCalc->setObjectName(QStringLiteral("CmdCalc"));
    twips::setGeometry(CmdCalc, 2280, 5640, 1215, 375);
    connect(CmdCalc, &QPushButton::clicked, this, &FrmCalculaNa::CmdCalc_Click);
    Command1 = new QPushButton(QStringLiteral("Salir"), FraCalc0);
    Command1->setObjectName(QStringLiteral("Command1"));
    twips::setGeometry(Command1, 3840, 5640, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, &ChildWindow::salir);

    // The result boxes are read-only and take no tab stop of their own.
    const std::array<QWidget*, 5> tabs = {DTPicker1, Cmbciclo, CmdCalc, CmdOK, Command1};
    for (std::size_t i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    // The cycle is not stored.
    std::vector<Binding> bindings{bind::date(QStringLiteral("Ultmens"), DTPicker1)};
    for (int k = 0; k < 8; ++k)
        bindings.push_back(bind::text(QString::fromUtf8(kColumns[k]), TxtCalc[k]));
    setBindings(std::move(bindings));
}

void FrmCalculaNa::ownLoadSteps()
{
    if (!rowPresent()) {
        const QDateTime now = m_now();
        DTPicker1->setDateTime(QDateTime(now.date(), now.time()));
    }
}

// The cycle is checked but plays no part: every offset is fixed.
void FrmCalculaNa::CmdCalc_Click()
{
    QString message;
    std::optional<calcdates::BirthDates> dates;
    switch (calcdates::judgeCycle(Cmbciclo->text()).check) {
    case calcdates::CycleCheck::Empty:
        message = QStringLiteral("¡Elija un ciclo menstrual!");
        break;
    case calcdates::CycleCheck::NotNumeric:
        message = QString::fromUtf8("Ingrese sólo valores numéricos en ciclo menstrual");
        break;
    case calcdates::CycleCheck::TooLong:
        message = QString::fromUtf8("¡Cantidad no válida para ciclo menstrual!");
        break;
    case calcdates::CycleCheck::Ok:
        // A last menstruation so late that a result leaves the calendar.
        dates = calcdates::birthDates(DTPicker1->date());
        if (!dates)
            message = QString::fromUtf8("¡Fecha de última menstruación no válida!");
        break;
    }
    if (!message.isEmpty()) {
        win::MsgBox(message, win::vbOKOnly);
        return;
    }
    for (int k = 0; k < 8; ++k)
        TxtCalc[k]->setText(win::fixedDateText((*dates)[k]));
    CmdOK->show();
}
