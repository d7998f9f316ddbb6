#include "frmgeneral.h"

#include "win/controls.h"
#include "win/twips.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{
    QStringLiteral("SELECT * from AntGeneral WHERE ID = "),
    SingleRecordForm::RowTest::AtLeastOneRow,
    SingleRecordForm::AddRule::AddWhenNoRow,
    SingleRecordForm::ShownRow::First,
};

const QString kDiafragma = QStringLiteral("Diafragma");

QStringList days()
{
    QStringList items;
    for (int day = 1; day <= 15; ++day)
        items << QString::number(day);
    return items;
}

const QStringList kMetodos = {
    QStringLiteral("Coito interrumpido"),   QStringLiteral("Píldora"),
    QStringLiteral("Inyectactable"),        QStringLiteral("Preservativo"),
    QStringLiteral("Óvulo vaginal"),        QStringLiteral("Crema vaginal"),
    QStringLiteral("Ligadura de trompas"),  QStringLiteral("Dispositivo Intrauterino"),
    kDiafragma,
};

struct LabelDef {
    const char* caption;
    int left;
    int top;
    int right;  // where the control beside it begins
};

constexpr LabelDef kLabels[8] = {
    {"Fecha de la última menstruación", 360, 360, 3120},
    {"Duración de la última menstruación", 240, 840, 3120},
    {"Último examen de mama", 960, 1320, 3120},
    {"Última mamografía", 1320, 1800, 3120},
    {"Último papanicolaou", 1200, 2280, 3120},
    {"Resultado", 360, 2760, 4575},
    {"Método anticonceptivo", 240, 4560, 2520},
    {"Última revisión de diafragma", 360, 5160, 3120},
};

struct PickerDef {
    int left;
    int top;
    int width;
};

constexpr PickerDef kPickers[5] = {
    {3120, 360, 1335}, {3120, 1320, 1335}, {3120, 1800, 1335}, {3120, 2280, 1335}, {3120, 5040, 1455},
};

}  // namespace

FrmGeneral::FrmGeneral()
    : SingleRecordForm(QStringLiteral("FrmGeneral"), QStringLiteral("Antecedentes Generales"), 4995,
                       6930, kParams),
      FraGen(new QGroupBox(QStringLiteral("Generales "), client()))
{
    FraGen->setObjectName(QStringLiteral("FraGen"));
    QFont bold = FraGen->font();
    bold.setBold(true);
    FraGen->setFont(bold);
    twips::setGeometry(FraGen, 120, 120, 4815, 6735);

    // The controls in the frame keep the regular weight; only its caption is bold.
    QFont regular;
    regular.setBold(false);
    auto place = [&](QWidget* control, const QString& name) {
        control->setObjectName(name);
        control->setFont(regular);
    };

    for (int i = 0; i < 8; ++i) {
        LblGen[i] = new QLabel(QString::fromUtf8(kLabels[i].caption), FraGen);
        place(LblGen[i], win::arrayName(QStringLiteral("LblGen"), i));
        placeLabel(LblGen[i], kLabels[i].left, kLabels[i].top,
                   kLabels[i].right - kLabels[i].left - 45);
    }
    for (int i = 0; i < 5; ++i) {
        DTPickerGen[i] = datePicker(FraGen, win::arrayName(QStringLiteral("DTPickerGen"), i));
        DTPickerGen[i]->setFont(regular);
        twips::setGeometry(DTPickerGen[i], kPickers[i].left, kPickers[i].top, kPickers[i].width, 330);
    }
    for (int i = 0; i < 2; ++i) {
        CmbGen[i] = new win::ComboBox(true, FraGen);
        place(CmbGen[i], win::arrayName(QStringLiteral("CmbGen"), i));
        connect(CmbGen[i], &win::ComboBox::Click, this, &FrmGeneral::CmbGen_Click);
    }
    CmbGen[0]->setList(days());
    twips::setGeometry(CmbGen[0], 3120, 840, 1335, 315);
    CmbGen[1]->setList(kMetodos);
    twips::setGeometry(CmbGen[1], 2520, 4560, 2055, 315);

    Text1 = new QPlainTextEdit(FraGen);
    place(Text1, QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    twips::setGeometry(Text1, 240, 3000, 4335, 1455);

    LblGen[7]->hide();
    DTPickerGen[4]->hide();

    CmdGen0 = new QPushButton(QStringLiteral("Guardar"), FraGen);
    place(CmdGen0, win::arrayName(QStringLiteral("CmdGen"), 0));
    twips::setGeometry(CmdGen0, 480, 5880, 1575, 375);
    connect(CmdGen0, &QPushButton::clicked, this, &SingleRecordForm::guardar);

    Command1 = new QPushButton(QStringLiteral("Salir"), FraGen);
    place(Command1, QStringLiteral("Command1"));
    twips::setGeometry(Command1, 2880, 5880, 1575, 375);
    connect(Command1, &QPushButton::clicked, this, &ChildWindow::salir);

    // Tab from top to bottom, as the controls stand.
    const std::array<QWidget*, 10> tabs = {DTPickerGen[0], CmbGen[0], DTPickerGen[1], DTPickerGen[2],
                                           DTPickerGen[3], Text1, CmbGen[1], DTPickerGen[4],
                                           CmdGen0, Command1};
    for (std::size_t i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    // Every column on every save, the hidden diaphragm date included.
    setBindings({
        bind::comboText(QStringLiteral("DuracionUmen"), CmbGen[0]),
        bind::comboText(QStringLiteral("MetAnti"), CmbGen[1]),
        bind::date(QStringLiteral("UltMens"), DTPickerGen[0]),
        bind::date(QStringLiteral("UltExMama"), DTPickerGen[1]),
        bind::date(QStringLiteral("UltMamo"), DTPickerGen[2]),
        bind::date(QStringLiteral("UltPapani"), DTPickerGen[3]),
        bind::date(QStringLiteral("UltReDiafra"), DTPickerGen[4]),
        bind::text(QStringLiteral("Result"), Text1),
    });
}

QString FrmGeneral::saveCheck()
{
    if (CmbGen[0]->text().isEmpty())
        return QStringLiteral("¡Seleccione duración del periodo!");
    return {};
}

// Only a pick raises Click, never the load's text, so a stored "Diafragma" stays hidden until the
// user picks something. Nothing hides the row again.
void FrmGeneral::CmbGen_Click()
{
    if (CmbGen[1]->text() == kDiafragma) {
        LblGen[7]->show();
        DTPickerGen[4]->show();
    }
}
