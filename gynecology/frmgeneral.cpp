/*
 * Lays out the general-history form from the kControls table, then fetches the labels, date
 * pickers and combos from the layout by their indexed names. setBindings ties every input to an
 * AntGeneral column. The Guardar button goes to the base form's saveRow, and Salir unloads the
 * form and returns to the tree. saveCheck requires a duration before a save. The combos' Click
 * reveals the diaphragm-review row, which starts hidden.
 */
#include "frmgeneral.h"

#include "win/controls.h"
#include "win/layout.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const SingleRecordForm::Params kParams{QStringLiteral("SELECT * from AntGeneral WHERE ID = ")};

const QString kDiafragma = QStringLiteral("Diafragma");

// Fills the duration combo with the choices "1" through "15", in numeric order.
QStringList days()
{
    QStringList items;
    for (int day = 1; day <= 15; ++day)
        items << QString::number(day);
    return items;
}

const QStringList kMetodos = {
    QStringLiteral("Coito interrumpido"),
    QStringLiteral("Píldora"),
    QStringLiteral("Inyectactable"),
    QStringLiteral("Preservativo"),
    QStringLiteral("Óvulo vaginal"),
    QStringLiteral("Crema vaginal"),
    QStringLiteral("Ligadura de trompas"),
    QStringLiteral("Dispositivo Intrauterino"),
    kDiafragma,
};

using K = win::ControlDef::Kind;

// A label's width is the room up to the control beside it.
constexpr win::ControlDef kControls[] = {
    {K::CaptionFrame, "FraGen", "Generales ", {120, 120, 4815, 6735}},
    {K::Label, "LblGen_0", "Fecha de la última menstruación", {360, 360, 3120 - 360}, "FraGen"},
    {K::Label, "LblGen_1", "Duración de la última menstruación", {240, 840, 3120 - 240}, "FraGen"},
    {K::Label, "LblGen_2", "Último examen de mama", {960, 1320, 3120 - 960}, "FraGen"},
    {K::Label, "LblGen_3", "Última mamografía", {1320, 1800, 3120 - 1320}, "FraGen"},
    {K::Label, "LblGen_4", "Último papanicolaou", {1200, 2280, 3120 - 1200}, "FraGen"},
    {K::Label, "LblGen_5", "Resultado", {360, 2760, 4575 - 360}, "FraGen"},
    {K::Label, "LblGen_6", "Método anticonceptivo", {240, 4560, 2520 - 240}, "FraGen"},
    {K::Label, "LblGen_7", "Última revisión de diafragma", {360, 5160, 3120 - 360}, "FraGen"},
    {K::DatePicker, "DTPickerGen_0", "", {3120, 360, 1335, 330}, "FraGen"},
    {K::DatePicker, "DTPickerGen_1", "", {3120, 1320, 1335, 330}, "FraGen"},
    {K::DatePicker, "DTPickerGen_2", "", {3120, 1800, 1335, 330}, "FraGen"},
    {K::DatePicker, "DTPickerGen_3", "", {3120, 2280, 1335, 330}, "FraGen"},
    {K::DatePicker, "DTPickerGen_4", "", {3120, 5040, 1455, 330}, "FraGen"},
    {K::Combo, "CmbGen_0", "", {3120, 840, 1335, 315}, "FraGen"},
    {K::Combo, "CmbGen_1", "", {2520, 4560, 2055, 315}, "FraGen"},
    {K::TextArea, "Text1", "", {240, 3000, 4335, 1455}, "FraGen"},
    {K::Button, "CmdGen_0", "Guardar", {480, 5880, 1575, 375}, "FraGen"},
    {K::Button, "Command1", "Salir", {2880, 5880, 1575, 375}, "FraGen"},
};

}  // namespace

FrmGeneral::FrmGeneral(ModuleContext& context)
    : SingleRecordForm(context, QString::fromUtf8(kName), QStringLiteral("Antecedentes Generales"), 4995, 6930, kParams)
{
    // Builds every control of kControls under the client area; after that the layout is used only
    // to fetch controls by name.
    const win::Layout layout(client(), kControls);
    // The loop bounds match the suffixes in kControls: eight labels, five pickers and two combos.
    for (int i = 0; i < 8; ++i)
        LblGen[i] = layout.get<QLabel>(win::arrayName(QStringLiteral("LblGen"), i));
    for (int i = 0; i < 5; ++i)
        DTPickerGen[i] = layout.get<QDateEdit>(win::arrayName(QStringLiteral("DTPickerGen"), i));
    for (int i = 0; i < 2; ++i) {
        CmbGen[i] = layout.get<win::ComboBox>(win::arrayName(QStringLiteral("CmbGen"), i));
        // Both combos raise Click into the same slot, and that slot looks only at the method
        // combo.
        connect(CmbGen[i], &win::ComboBox::Click, this, &FrmGeneral::CmbGen_Click);
    }
    // CmbGen[0] gets the fifteen day counts. CmbGen[1] gets the nine methods, the last of which is
    // kDiafragma, the value CmbGen_Click compares against.
    CmbGen[0]->setList(days());
    CmbGen[1]->setList(kMetodos);
    auto* Text1 = layout.get<QPlainTextEdit>(QStringLiteral("Text1"));
    // The diaphragm-review label and picker (label 7, picker 4) start hidden; CmbGen_Click shows
    // them.
    LblGen[7]->hide();
    DTPickerGen[4]->hide();

    auto* CmdGen0 = layout.get<QPushButton>(QStringLiteral("CmdGen_0"));
    auto* Command1 = layout.get<QPushButton>(QStringLiteral("Command1"));
    connect(CmdGen0, &QPushButton::clicked, this, &SingleRecordForm::saveRow);
    connect(Command1, &QPushButton::clicked, this, &ChildWindow::unloadAndShowTree);

    // Tab from top to bottom, as the controls stand.
    win::setTabOrder({DTPickerGen[0], CmbGen[0], DTPickerGen[1], DTPickerGen[2], DTPickerGen[3], Text1, CmbGen[1],
                      DTPickerGen[4], CmdGen0, Command1});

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
    // An empty QString is the no-problem answer. Only an empty duration produces a message; the
    // dates, method and result are not checked here.
    if (CmbGen[0]->text().isEmpty())
        return QStringLiteral("¡Seleccione duración del periodo!");
    return {};
}

// Only a pick raises Click, never the load's text, so a stored "Diafragma" stays hidden until the
// user picks something. Nothing hides the row again.
void FrmGeneral::CmbGen_Click()
{
    // The comparison is exact, so a typed "diafragma" does not show the row. Picking a duration
    // while the method already reads "Diafragma" also shows the row, because both combos lead
    // here.
    if (CmbGen[1]->text() == kDiafragma) {
        LblGen[7]->show();
        DTPickerGen[4]->show();
    }
}
