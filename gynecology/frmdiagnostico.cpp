#include "frmdiagnostico.h"

#include "win/controls.h"
#include "win/layout.h"

#include <QGroupBox>

namespace {

struct Group {
    const char* caption;
    const char* column;  // the flag; the choice column is its name followed by "2"
    std::initializer_list<const char*> list;
};

const Group kGroupDefs[FrmDiagnostico::kGroups] = {
    {"Amenorrea", "Amenorrea", {"Primaria", "Secundaria", "Normoestrogénica", "Hipoestrogénica"}},
    {"Endocrinología", "Endocrinologia", {"Poliquistosis ovárica", "Hiperandrogenismo", "Hirsutismo"}},
    {"Infección",
     "Infeccion",
     {"HPV", "Infección por Mitoplasma", "Infección por Ureaplasma", "Herpes genital", "Flujo genital", "EPI",
      "Infección por Trichmonas", "Infección por Gardnerella-vaginosis", "Infección por Cándida",
      "Infección por Chlamydia", "ETS", "Bartholitis"}},
    {"Metrorragias",
     "Metrorragias",
     {"Pólipo", "Hiperplasia del endometrio", "Cervicitis", "Vulvovaginitis", "Amenaza de aborto", "Coagulopatípia",
      "Patología endocrina", "Metrorragia emocional", "Enf. Trofoblástica gestacional", "HMR", "Embarazo ectópico",
      "Miomas múltiples", "Miomas submucosos"}},
    {"Transtornos del Ciclo",
     "Transtornos",
     {"Oligomenorrea", "Polimenorrea", "Hipomenorrea", "Hipermenorrea", "Menometrorragia"}},
    {"Anticoncepción",
     "Anticoncep",
     {"Coito interrumpido", "Píldora", "Inyectactable", "Preservativo", "Óvulo vaginal", "Crema vaginal",
      "Ligadura de trompas", "Dispositivo Intrauterino", "Diafragma"}},
    {"Esterilidad",
     "Esterilidad",
     {"ESCA", "Factor masculino", "Factor coital", "F. Cervical", "F. Uterino", "F. Tubo peritoneal", "F. Ovárico",
      "Abortadura habitual", "F. Inmunológico "}},
    {"Malformaciones", "Malformacion", {"Uterinas", "Genitales externos", "Intersexos", "Disgenesias gonodales"}},
    {"Oncología",
     "Oncologia",
     {"Cáncer de cuello", "Cáncer de vulva", "Cáncer de vagina", "Cáncer de endometrio", "Cáncer de trompa",
      "Cáncer de útero", "Cáncer de ovario", "Cáncer de mama"}},
    {"Distropias",
     "Distropias",
     {"Cistocele", "Rectocele", "Histerocele", "Eritrocele", "Elongación hipertrófica del cuello",
      "Desgarro perineal"}},
    {"Gestacional",
     "Gestacional",
     {"Amenaza de aborto", "Aborto incompleto", "Enf. Trofoblástica gestacional", "HMR", "Embarazo ectópico", "FM"}},
    {"Mamaria",
     "Mamaria",
     {"Mastitis", "Mastitis puerperal", "Absceso mamario", "Nódulo palpable", "Nódulo radiológico no palpable",
      "Quiste mamario", "Fibroadenoma", "Derrame por pezón", "Galactoforitis"}},
    {"Tracto Genital Inferior",
     "TratoGenital",
     {"Pólipo", "Lie de bajo grado", "Lie de alto grado", "Papiloma", "Candilomatosis", "Ectopía",
      "Bartholitis recidivada", "Distrofia vulvar", "Zona de transformación", "Mucosa atrófica", "Ulceración",
      "Condiloma", "Puntillado", "Mosaico", "Vasos anómalos", "Sospecha de cáncer", "Cáncer in Situ",
      "Legrado endocervical"}},
};

ListDetailForm::Params diagnosticoParams()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * from Diagnostico WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha asc");
    p.rowAfterLoad = ListDetailForm::RowAfterLoad::Last;
    p.detail = {10155, 5025, 1000, 1000, false};
    p.editRewritesFecha = true;
    p.reread = ListDetailForm::Reread::Refresh;
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar esta auscultación?");
    p.detailFrameName = win::arrayName(QStringLiteral("FraDiag"), 0);
    p.detailFrame = {120, 0, 9855, 4455};
    p.grid = {QStringLiteral("DBGrid1"),
              {600, 360, 2535, 5295},
              QStringLiteral("Diagnósticos Previos"),
              QStringLiteral("Fecha Diagnóstico"),
              jet::RecordsetModel::DateFormat::Default};
    p.addButton = {QStringLiteral("cmdNue"), QStringLiteral("Agregar"), {1080, 5880, 1575, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1575, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("cmdsalir"), 0), QStringLiteral("Salir"), {1080, 6840, 1575, 375}, C::ListFrame};
    p.saveNewButton = {
        win::arrayName(QStringLiteral("cmdsalir"), 1), QStringLiteral("Guardar"), {6840, 3720, 1215, 375}, C::Window};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {6720, 3720, 1215, 375}, C::DetailFrame};
    p.leaveDetailButton = {QStringLiteral("cmdCancel"), QStringLiteral("Salir"), {8400, 3720, 1215, 375}, C::Window};
    return p;
}

}  // namespace

FrmDiagnostico::FrmDiagnostico(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("Diagnóstico"), 10065, 6510, diagnosticoParams())
{
    constexpr double kRowTop[] = {360, 840, 1320, 1800, 2280, 2760, 3240};
    for (int i = 0; i < kGroups; ++i) {
        const Group& g = kGroupDefs[i];
        const bool left = i < 7;
        const double top = kRowTop[left ? i : i - 7];
        const double boxLeft = left ? 240 : 5040;
        const double comboLeft = left ? 1800 : 6600;

        // Two lines high, centred on the combo's row.
        auto* box = win::make<win::WrappedCheckBox>(detailFrame(), win::arrayName(QStringLiteral("ChkDiag"), i),
                                                    QString::fromUtf8(g.caption),
                                                    {boxLeft, top - 68, comboLeft - boxLeft - 15, 450});
        box->setCaptionOffset(4);  // the captions were laid out close to their box
        auto* combo = win::make<win::ComboBox>(detailFrame(), win::arrayName(QStringLiteral("CmbDiag"), i), {},
                                               {comboLeft, top, 2895, 315}, true);
        combo->setList(win::texts(g.list));
        combo->setEnabled(false);
        m_chk[i] = box;
        m_cmb[i] = combo;
        connect(box, &win::CheckBox::Click, this, &FrmDiagnostico::groupRule);

        // Group by group: the box first (which may run the group rule), then its combo.
        const QString flag = QString::fromUtf8(g.column);
        Input tick;
        tick.control = box;
        tick.column = flag;
        tick.show = [box](const QVariant& v) {
            box->setValue(boxValue(columnTick(v) != 0 ? std::int16_t(-1) : std::int16_t(0)));
        };
        tick.value = [box] { return QVariant(int(box->value())); };
        addInput(tick);
        Input choice;
        choice.control = combo;
        choice.column = flag + u'2';
        choice.clearedText = QStringLiteral(" ");
        addInput(choice);
    }
}

std::int16_t FrmDiagnostico::boxValue(std::int16_t truth)
{
    return truth == -1 ? 1 : 0;
}

// Every group, whichever box changed: a ticked box enables its combo, an unticked one disables
// and empties it.
void FrmDiagnostico::groupRule()
{
    for (int i = 0; i < kGroups; ++i) {
        if (m_chk[i]->value() == 1) {
            m_cmb[i]->setEnabled(true);
        } else {
            m_cmb[i]->setEnabled(false);
            m_cmb[i]->setText(QString());
        }
    }
}

void FrmDiagnostico::prepareNewEntry(bool noRows)
{
    if (!noRows) {
        ListDetailForm::prepareNewEntry(false);
        return;
    }
    for (int i = 0; i < kGroups; ++i) {
        m_chk[i]->setValue(0);
        m_chk[i]->setEnabled(true);
        m_cmb[i]->setEnabled(false);
        m_cmb[i]->setText(QString());
    }
}
