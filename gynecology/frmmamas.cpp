/*
 * Drives the breast-examination window: a grid of the patient's ExaMamas rows in date order, and a
 * detail view built from kControls and kBreasts whose inputs kInputs maps to columns. The three
 * option groups are stored through variables in the context's memory; option clicks and showInputs
 * set these variables, and writeInputs reads them. load shows a disabled list, and the data are
 * bound only when the Tload timer fires. For a new examination the diagram's marks wait in esquema
 * until saveDependentRows writes them into Mamas; for a stored one, viewDiagram loads them through
 * data2 and saveStoredDiagram writes them back.
 */
#include "frmmamas.h"

#include "frmexamam.h"
#include "records/markdiagram.h"
#include "shell/context.h"
#include "shell/windows.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

ListDetailForm::Params mamasParams()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * FROM ExaMamas WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha");
    p.rowPickTimerMs = 100;
    p.detail = {10995, 7665, std::nullopt, 700, false};
    p.editRewritesFecha = true;
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar este examen?");
    p.saveFailure = QStringLiteral("No se pudo guardar el examen");
    p.leaveBlanksInputs = false;
    p.dependentQueryHead = QStringLiteral("Select * FROM Mamas WHERE ID = ");
    p.detailFrameName = win::arrayName(QStringLiteral("FraMam"), 0);
    p.detailFrameCaption = QStringLiteral("Mamas ");
    p.detailFrame = {120, 0, 10695, 7095};
    p.grid = {QStringLiteral("DBGrid1"),
              {600, 360, 2535, 5295},
              QStringLiteral("Exámenes Previos"),
              QStringLiteral("Fecha Examen"),
              jet::RecordsetModel::DateFormat::Default};
    p.addButton = {QStringLiteral("cmdnue"), QStringLiteral("Agregar"), {1080, 5880, 1715, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1695, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("cmdsalir"), 0), QStringLiteral("Salir"), {1080, 6840, 1695, 375}, C::ListFrame};
    // The two Guardar buttons, one for a new examination and one for a shown row, share one
    // rectangle in the detail frame; returnToListView hides the shown-row one.
    p.saveNewButton = {win::arrayName(QStringLiteral("cmdsalir"), 1),
                       QStringLiteral("Guardar"),
                       {6960, 6000, 1455, 375},
                       C::DetailFrame};
    p.saveShownButton = {
        QStringLiteral("cmdGuardar"), QStringLiteral("Guardar"), {6960, 6000, 1455, 375}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdcancel"), QStringLiteral("Salir"), {9000, 6000, 1455, 375}, C::DetailFrame};
    return p;
}

ChildWindow::Style mamasStyle()
{
    ChildWindow::Style s;
    s.disableTreeOnLoad = false;  // at the Tload tick
    return s;
}

using K = win::ControlDef::Kind;

// The detail view's controls, in the order they take the focus. The labels have no names.
constexpr win::ControlDef kControls[] = {
    {K::Frame, "FraMam_2", "", {120, 240, 4095, 2295}},
    {K::CaptionFrame, "FraMam_1", "Examen Mamario ", {120, 2640, 4095, 3615}},
    {K::Frame, "FraMam_3", "", {4560, 240, 6015, 5055}},
    // FraMam(2): the lactation history.
    {K::FixedLabel, "", "No. de lactancias", {120, 360, 2000, 285}, "FraMam_2"},
    {K::TextBox, "TxtMam_0", "", {2160, 360, 1815, 285}, "FraMam_2"},
    {K::FixedLabel, "", "Duración", {120, 720, 2000, 285}, "FraMam_2"},
    {K::Combo, "CmbMam_0", "", {2160, 720, 1815, 315}, "FraMam_2"},
    {K::FixedLabel, "", "Inhibición de lactancia", {120, 1080, 2000, 285}, "FraMam_2"},
    {K::Option, "OptInLac_0", "Si", {2280, 1080, 555, 285}, "FraMam_2"},
    {K::Option, "OptInLac_1", "No", {2880, 1080, 555, 285}, "FraMam_2"},
    {K::FixedLabel, "", "Traumatismos mamarios", {120, 1440, 2000, 285}, "FraMam_2"},
    {K::TextBox, "TxtMam_1", "", {2160, 1440, 1815, 285}, "FraMam_2"},
    {K::FixedLabel, "", "Otros problemas mamarios", {120, 1800, 2000, 285}, "FraMam_2"},
    {K::TextBox, "TxtMam_2", "", {2160, 1800, 1815, 285}, "FraMam_2"},
    // FraMam(1): the general findings; the observations' box (TxtMam(8)) follows the table.
    {K::FixedLabel, "", "Inspección estática", {120, 360, 2000, 285}, "FraMam_1"},
    {K::TextBox, "TxtMam_3", "", {2160, 360, 1815, 285}, "FraMam_1"},
    {K::FixedLabel, "", "Inspección dinámica", {120, 720, 2000, 285}, "FraMam_1"},
    {K::TextBox, "TxtMam_4", "", {2160, 720, 1815, 285}, "FraMam_1"},
    {K::FixedLabel, "", "Palpado", {120, 1080, 2000, 285}, "FraMam_1"},
    {K::TextBox, "TxtMam_5", "", {2160, 1080, 1815, 285}, "FraMam_1"},
    {K::FixedLabel, "", "Papila y Areóla", {120, 1440, 2000, 285}, "FraMam_1"},
    {K::TextBox, "TxtMam_6", "", {2160, 1440, 1815, 285}, "FraMam_1"},
    {K::FixedLabel, "", "Axilas", {120, 1800, 2000, 285}, "FraMam_1"},
    {K::TextBox, "TxtMam_7", "", {2160, 1800, 1815, 285}, "FraMam_1"},
    {K::FixedLabel, "", "Observaciones:", {120, 2160, 2000, 285}, "FraMam_1"},
};

// FraMam(3): each breast, the left one first.
constexpr win::ControlDef kBreasts[] = {
    {K::BoldLabel, "", "Mama Izquierda", {720, 360, 2000, 285}, "FraMam_3"},
    {K::BoldLabel, "", "Mama Derecha", {3720, 360, 2000, 285}, "FraMam_3"},
    {K::Frame, "FraPielI", "Piel", {120, 720, 2775, 735}, "FraMam_3"},
    {K::CheckBox, "ChkMam_0", "Rubor", {120, 360, 840, 285}, "FraPielI"},
    {K::CheckBox, "ChkMam_1", "Calor", {960, 360, 840, 285}, "FraPielI"},
    {K::CheckBox, "ChkMam_2", "Naranja", {1800, 360, 840, 285}, "FraPielI"},
    {K::Frame, "FraDerrameI", "Derrame de pezón ", {120, 1560, 2775, 1095}, "FraMam_3"},
    {K::Option, "Optdpi_0", "Seroso", {120, 360, 1440, 285}, "FraDerrameI"},
    {K::Option, "Optdpi_1", "Purulento", {1560, 360, 1155, 285}, "FraDerrameI"},
    {K::Option, "Optdpi_2", "Sanguinolento", {120, 720, 1440, 285}, "FraDerrameI"},
    {K::Option, "Optdpi_3", "Lechoso", {1560, 720, 1155, 285}, "FraDerrameI"},
    {K::Frame, "FraTumorI", "", {120, 2640, 2775, 2175}, "FraMam_3"},
    {K::CheckBox, "ChktI", "Tumor", {120, 360, 840, 285}, "FraTumorI"},
    {K::Combo, "CmbMam_1", "", {960, 360, 1695, 315}, "FraTumorI"},
    {K::FixedLabel, "", "Tamaño", {120, 840, 1300, 285}, "FraTumorI"},
    {K::TextBox, "txtmati_0", "", {1440, 840, 1215, 285}, "FraTumorI"},
    {K::FixedLabel, "", "Estadío", {120, 1200, 1300, 285}, "FraTumorI"},
    {K::TextBox, "txtmati_1", "", {1440, 1200, 1215, 285}, "FraTumorI"},
    {K::FixedLabel, "", "Ganglios en Axila", {120, 1680, 1300, 285}, "FraTumorI"},
    {K::TextBox, "txtmati_2", "", {1440, 1680, 1215, 285}, "FraTumorI"},
    {K::Frame, "FraPielD", "Piel", {3120, 720, 2775, 735}, "FraMam_3"},
    {K::CheckBox, "ChkMam_3", "Rubor", {120, 360, 840, 285}, "FraPielD"},
    {K::CheckBox, "ChkMam_4", "Calor", {960, 360, 840, 285}, "FraPielD"},
    {K::CheckBox, "ChkMam_5", "Naranja", {1800, 360, 840, 285}, "FraPielD"},
    {K::Frame, "FraDerrameD", "Derrame de pezón ", {3120, 1560, 2775, 1095}, "FraMam_3"},
    {K::Option, "Optdpd_0", "Seroso", {120, 360, 1440, 285}, "FraDerrameD"},
    {K::Option, "Optdpd_1", "Purulento", {1560, 360, 1155, 285}, "FraDerrameD"},
    {K::Option, "Optdpd_2", "Sanguinolento", {120, 720, 1440, 285}, "FraDerrameD"},
    {K::Option, "Optdpd_3", "Lechoso", {1560, 720, 1155, 285}, "FraDerrameD"},
    {K::Frame, "FraTumorD", "", {3120, 2640, 2775, 2175}, "FraMam_3"},
    {K::CheckBox, "ChktD", "Tumor", {120, 360, 840, 285}, "FraTumorD"},
    {K::Combo, "CmbMam_2", "", {960, 360, 1695, 315}, "FraTumorD"},
    {K::FixedLabel, "", "Tamaño", {120, 840, 1300, 285}, "FraTumorD"},
    {K::TextBox, "txtmatd_0", "", {1440, 840, 1215, 285}, "FraTumorD"},
    {K::FixedLabel, "", "Estadío", {120, 1200, 1300, 285}, "FraTumorD"},
    {K::TextBox, "txtmatd_1", "", {1440, 1200, 1215, 285}, "FraTumorD"},
    {K::FixedLabel, "", "Ganglios en Axila", {120, 1680, 1300, 285}, "FraTumorD"},
    {K::TextBox, "txtmatd_2", "", {1440, 1680, 1215, 285}, "FraTumorD"},
    // The hidden number of a new examination, and the two diagram buttons in one place.
    {K::TextBox, "Text1", "", {9960, 5400, 495, 285}},
    {K::Button, "Command1", "Realizar Esquema ", {4800, 6000, 1455, 375}},
    {K::Button, "Command5", "Ver Esquema ", {4800, 6000, 1455, 375}},
};

// The inputs in the order of the row display: the tumour boxes first, whose Click empties their
// texts.
constexpr std::pair<const char*, const char*> kInputs[] = {
    {"ChktD", "TumorD"},       {"ChktI", "TumorI"},         {"TxtMam_0", "NumLact"},    {"TxtMam_1", "TrauMama"},
    {"TxtMam_2", "OtroProbl"}, {"TxtMam_3", "InspecEstat"}, {"TxtMam_4", "InspecDina"}, {"TxtMam_5", "Palpado"},
    {"TxtMam_6", "PapilaAlv"}, {"TxtMam_7", "Axilas"},      {"TxtMam_8", "Observ"},     {"txtmati_0", "TamañoI"},
    {"txtmati_1", "EstadioI"}, {"txtmati_2", "GangloiAxI"}, {"txtmatd_0", "TamañoD"},   {"txtmatd_1", "EstadioD"},
    {"txtmatd_2", "GangAxD"},  {"CmbMam_0", "Duracion"},    {"CmbMam_1", "TipoI"},      {"CmbMam_2", "TipoD"},
    {"ChkMam_0", "RuborI"},    {"ChkMam_1", "CalorI"},      {"ChkMam_2", "NaranjaI"},   {"ChkMam_3", "RuborD"},
    {"ChkMam_4", "CalorD"},    {"ChkMam_5", "NaranjaD"},
};

// An option index read from a column; none for no value or one that is no number.
std::optional<std::int16_t> optionIndex(const QVariant& v)
{
    // A missing or null column leaves ok false and gives none, and so does text that does not
    // parse or a value that is not finite. Otherwise the value is rounded and clamped: 2.6 gives
    // 3, -1 stays -1 and 1e9 gives 32767.
    bool ok = false;
    const double d = v.isValid() && !v.isNull() ? v.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return std::int16_t(std::clamp(std::round(d), -32768.0, 32767.0));
}

QVariant optionValue(const std::optional<std::int16_t>& v)
{
    // None is written back as a null column value, and an index as an int.
    return v ? QVariant(int(*v)) : QVariant();
}

}  // namespace

FrmMamas::FrmMamas(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral(" Examen de Mamas"), 4155, 8040, mamasParams(),
                     mamasStyle()),
      m_layout(detailFrame(), kControls)
{
    // The observations box is a multi-line editor made apart from the table, inside FraMam_1. It
    // is created before kBreasts is added, so it comes ahead of the breast controls in creation
    // order and focus chain.
    m_observ = win::make<QPlainTextEdit>(m_layout[QStringLiteral("FraMam_1")], QStringLiteral("TxtMam_8"), {},
                                         {120, 2400, 3735, 1005});
    for (const win::ControlDef& def : kBreasts)
        m_layout.add(def);
    // The labels' texts get a smaller face where they do not fit.
    for (QLabel* label : detailFrame()->findChildren<QLabel*>())
        MarkDiagram::fitLabel(label);
    auto named = [](const char* array, int i) { return win::arrayName(QString::fromUtf8(array), i); };
    // m_txt holds TxtMam_0 to TxtMam_7; TxtMam_8 is m_observ, which is a different widget type.
    for (int i = 0; i < 8; ++i)
        m_txt[i] = m_layout.get<QLineEdit>(named("TxtMam", i));
    for (int i = 0; i < 3; ++i) {
        m_cmb[i] = m_layout.get<win::ComboBox>(named("CmbMam", i));
        m_tumI[i] = m_layout.get<QLineEdit>(named("txtmati", i));
        m_tumD[i] = m_layout.get<QLineEdit>(named("txtmatd", i));
    }
    m_cmb[0]->setList({QStringLiteral("Médica"), QStringLiteral("Espontánea")});
    for (int i : {1, 2})
        m_cmb[i]->setList({QStringLiteral("Fijo a la pared"), QStringLiteral("Fijo a la piel")});
    for (int i = 0; i < 6; ++i)
        m_chk[i] = m_layout.get<win::CheckBox>(named("ChkMam", i));
    m_chktI = m_layout.get<win::CheckBox>(QStringLiteral("ChktI"));
    m_chktD = m_layout.get<win::CheckBox>(QStringLiteral("ChktD"));
    // Each tumour box's Click runs tumorClick for its own side: true for the left box (ChktI),
    // false for the right box (ChktD).
    connect(m_chktI, &win::CheckBox::Click, this, [this] { tumorClick(true); });
    connect(m_chktD, &win::CheckBox::Click, this, [this] { tumorClick(false); });

    // The three option groups, each with its window variable.
    Memory& memory = context.memory<FrmMamas>();
    // Each option's Click stores its own index in the group's memory variable; for example,
    // clicking Optdpi_2 sets memory.dpi to 2. writeInputs saves these variables, not the buttons'
    // state. The lambda keeps a reference to the context's memory, not a copy.
    auto group = [&](const char* array, int count, std::optional<std::int16_t> Memory::*variable) {
        auto* g = new win::OptionGroup(this);
        for (int i = 0; i < count; ++i) {
            win::OptionButton* option = g->add(m_layout.get<win::OptionButton>(named(array, i)));
            connect(option, &win::OptionButton::Click, this,
                    [&memory, variable, i] { memory.*variable = std::int16_t(i); });
        }
        return g;
    };
    m_inLac = group("OptInLac", 2, &Memory::inlac);
    m_dpi = group("Optdpi", 4, &Memory::dpi);
    m_dpd = group("Optdpd", 4, &Memory::dpd);

    m_text1 = m_layout.get<QLineEdit>(QStringLiteral("Text1"));
    win::keepDataOnly(m_text1);
    // The two tumour combos stand beside the same caption: each is named with its breast.
    m_layout[QStringLiteral("CmbMam_1")]->setAccessibleName(QStringLiteral("Tumor – Mama Izquierda"));
    m_layout[QStringLiteral("CmbMam_2")]->setAccessibleName(QStringLiteral("Tumor – Mama Derecha"));
    m_command1 = m_layout.get<QPushButton>(QStringLiteral("Command1"));
    m_command5 = m_layout.get<QPushButton>(QStringLiteral("Command5"));
    connect(m_command1, &QPushButton::clicked, this, &FrmMamas::drawDiagram);
    connect(m_command5, &QPushButton::clicked, this, &FrmMamas::viewDiagram);

    // Each named control in kInputs is paired with its column and handed to the base form. The
    // option groups are not in this table; showInputs and writeInputs handle them instead.
    for (const auto& [control, column] : kInputs) {
        Input input;
        input.control = detailFrame()->findChild<QWidget*>(QString::fromUtf8(control));
        input.column = QString::fromUtf8(column);
        addInput(input);
    }

    // Tload, once load switches it on, fires tloadTick. Tmam is the pause that viewDiagram waits
    // through before opening the diagram.
    m_tload = new win::OneShotTimer(300, this);
    m_tload->setObjectName(QStringLiteral("Tload"));
    connect(m_tload, &win::OneShotTimer::fired, this, &FrmMamas::tloadTick);
    m_tmam = new win::OneShotTimer(200, this);
    m_tmam->setObjectName(QStringLiteral("Tmam"));
    win::nameInputs(client());  // the inputs added after the layout's table
}

FrmMamas::~FrmMamas() = default;

// Only the list view; the data are bound at the Tload tick, and until then the list takes no input.
void FrmMamas::load()
{
    ChildWindow::load();
    setListView(std::nullopt);
    addButton()->setEnabled(false);
    deleteButton()->setEnabled(false);
    grid()->setEnabled(false);
    m_tload->switchOn();
}

// While the diagram window is open, showing this window brings the diagram forward instead.
void FrmMamas::setVisible(bool visible)
{
    if (visible) {
        // Hiding passes straight to the base. Only a show is redirected, and in that case the base
        // setVisible is not called, so a show while the diagram exists does not show this window.
        if (ChildWindow* diagram = context().windows().find<FrmExaMam>()) {
            diagram->show();
            diagram->raise();
            // A diagram that is not in an MDI area is only shown and raised.
            if (QMdiArea* area = diagram->mdiArea())
                area->setActiveSubWindow(diagram);
            return;
        }
    }
    ListDetailForm::setVisible(visible);
}

void FrmMamas::tloadTick()
{
    // Add is enabled whatever the row count, so a first examination can be started from an empty
    // list. With no rows, the detail inputs are put into their empty state.
    disableTree();
    bindData();
    addButton()->setEnabled(true);
    if (recordCount() < 1) {
        disableInputs();
        deleteButton()->setEnabled(false);
        grid()->setEnabled(false);
    } else {
        deleteButton()->setEnabled(true);
        grid()->setEnabled(true);
    }
}

void FrmMamas::tumorClick(bool left)
{
    // A nonzero box value enables that side's tumour combo and its three texts. The texts are
    // emptied on every Click, whether the box is ticked or not, while the combo keeps its text.
    const bool on = (left ? m_chktI : m_chktD)->value() != 0;
    m_cmb[left ? 1 : 2]->setEnabled(on);
    for (QLineEdit* t : left ? m_tumI : m_tumD) {
        t->setEnabled(on);
        t->setText(QString());
    }
}

// Returns button i of the lactation-inhibition group; Optdpi and Optdpd do the same for each
// side's discharge group.
win::OptionButton* FrmMamas::OptInLac(int i) const
{
    return m_inLac->button(i);
}
win::OptionButton* FrmMamas::Optdpi(int i) const
{
    return m_dpi->button(i);
}
win::OptionButton* FrmMamas::Optdpd(int i) const
{
    return m_dpd->button(i);
}

void FrmMamas::showInputs(jet::Recordset& rs)
{
    // The base fills the kInputs controls first; the three groups are then set from their own
    // columns.
    ListDetailForm::showInputs(rs);
    Memory& options = context().memory<FrmMamas>();
    struct Group {
        // Each entry binds a memory variable by reference, so the loop below writes straight into
        // the context's memory.
        std::optional<std::int16_t>& var;
        win::OptionGroup* options;
        const char* column;
    };
    const Group groups[3] = {
        {options.inlac, m_inLac, "InibiLact"}, {options.dpi, m_dpi, "DpI"}, {options.dpd, m_dpd, "DpD"}};
    for (const Group& g : groups) {
        // The variable takes the column as read, even when it is out of range. For example, a
        // stored 5 for the four-option DpI leaves every option cleared but memory.dpi at 5, which
        // writeInputs then writes back unchanged.
        g.var = optionIndex(rs.value(QString::fromUtf8(g.column)));
        // Clearing before choosing leaves no option selected when the column is null or
        // unreadable.
        g.options->clear();
        if (g.var && *g.var >= 0 && *g.var < g.options->count())
            g.options->choose(*g.var);
    }
}

void FrmMamas::writeInputs(jet::Recordset& rs)
{
    ListDetailForm::writeInputs(rs);
    const Memory& options = context().memory<FrmMamas>();
    // These are written after the base, so these three columns always come from the memory
    // variables.
    rs.setValue(QStringLiteral("InibiLact"), optionValue(options.inlac));
    rs.setValue(QStringLiteral("DpI"), optionValue(options.dpi));
    rs.setValue(QStringLiteral("DpD"), optionValue(options.dpd));
}

void FrmMamas::showCurrentRow()
{
    // With no current row, nothing is shown. In the list view only the base runs; once the detail
    // frame is visible, the grid is enabled and Ver Esquema replaces Realizar Esquema, because a
    // stored row's diagram lives in Mamas.
    if (!hasCurrentRow())
        return;
    ListDetailForm::showCurrentRow();
    if (!detailFrame()->isVisible())
        return;
    grid()->setEnabled(true);
    m_command1->hide();
    m_command5->show();
}

void FrmMamas::addEntry()
{
    // A new entry gets Realizar Esquema, whose diagram waits in esquema until the examination is
    // saved.
    ListDetailForm::addEntry();
    m_command1->show();
    m_command5->hide();
}

void FrmMamas::prepareNewEntry(bool noRows)
{
    // A new examination starts with no option chosen, and so do the variables.
    context().memory<FrmMamas>() = {std::nullopt, std::nullopt, std::nullopt};
    // With rows present, only contents are reset: texts, observations, combos, boxes and options
    // are emptied, and the tumour combos are disabled until a tumour box is ticked.
    if (!noRows) {
        m_cmb[0]->setText(QString());
        for (QLineEdit* t : m_txt)
            t->clear();
        m_observ->clear();
        m_chktD->setValue(0);
        m_chktI->setValue(0);
        for (int i : {1, 2}) {
            m_cmb[i]->setEnabled(false);
            m_cmb[i]->setText(QString());
        }
        for (win::OptionGroup* group : {m_inLac, m_dpi, m_dpd})
            group->clear();
        for (win::CheckBox* c : m_chk)
            c->setValue(0);
        return;
    }
    // With no rows, the texts, observations, duration combo, options and boxes are enabled again,
    // and "No" (index 1) is pre-chosen for lactation inhibition. The tumour combos and texts are
    // not enabled here; tumorClick enables them.
    for (QLineEdit* t : m_txt)
        t->setEnabled(true);
    m_observ->setEnabled(true);
    m_cmb[0]->setEnabled(true);
    m_cmb[0]->setText(QString());
    m_inLac->clear();
    m_inLac->choose(1);
    for (win::OptionButton* o : m_inLac->buttons())
        o->setEnabled(true);
    for (win::OptionGroup* group : {m_dpd, m_dpi}) {
        for (win::OptionButton* o : group->buttons()) {
            o->setEnabled(true);
            o->setValue(false);
        }
    }
    for (win::CheckBox* c : m_chk) {
        c->setEnabled(true);
        c->setValue(0);
    }
    for (win::CheckBox* c : {m_chktI, m_chktD}) {
        c->setValue(0);
        c->setEnabled(true);
    }
}

// The empty state at the Tload tick and after a detail Salir without rows: every input disabled
// with its text kept, but the combos emptied, the boxes unticked and the options cleared.
void FrmMamas::disableInputs()
{
    ListDetailForm::disableInputs();
    for (win::ComboBox* c : m_cmb)
        c->setText(QString());
    for (win::OptionGroup* group : {m_inLac, m_dpd, m_dpi}) {
        for (win::OptionButton* o : group->buttons()) {
            o->setEnabled(false);
            o->setValue(false);
        }
    }
    for (win::CheckBox* c : m_chk)
        c->setValue(0);
    for (win::CheckBox* c : {m_chktI, m_chktD})
        c->setValue(0);
}

// The empty state after the last examination was deleted.
void FrmMamas::blankInputs()
{
    // Texts and combos are set to a single space rather than emptied. The lactation options are
    // disabled but keep their choice, unlike the discharge options, which are cleared.
    for (QLineEdit* t : m_txt) {
        t->setEnabled(false);
        t->setText(QStringLiteral(" "));
    }
    m_observ->setEnabled(false);
    m_observ->setPlainText(QStringLiteral(" "));
    for (win::OptionGroup* group : {m_dpd, m_dpi}) {
        for (win::OptionButton* o : group->buttons()) {
            o->setEnabled(false);
            o->setValue(false);
        }
    }
    for (win::CheckBox* c : m_chk) {
        c->setValue(0);
        c->setEnabled(false);
    }
    for (win::ComboBox* c : m_cmb) {
        c->setEnabled(false);
        c->setText(QStringLiteral(" "));
    }
    for (win::OptionButton* o : m_inLac->buttons())
        o->setEnabled(false);
    for (win::CheckBox* c : {m_chktI, m_chktD}) {
        c->setEnabled(false);
        c->setValue(0);
    }
}

// A new examination's diagram, kept in esquema, written under the number the examination was given
// (carried in Text1). The edit leaves the stored diagram to FrmExaMam.
void FrmMamas::saveDependentRows(jet::Recordset& exam)
{
    if (exam.editMode() != jet::Recordset::EditMode::AddNew)
        return;
    // NumExa is read from the examination row being saved and kept as text in Text1, which
    // addMarkRows receives as the key value.
    m_text1->setText(columnText(exam.value(QStringLiteral("NumExa"))));
    std::vector<MarkDiagram::Mark> marks;
    // Only slots with a positive Alto become marks. Each mark carries its slot (Icono), top
    // (Alto), left (Izq) and picture (Imagen).
    for (const BreastMark& e : context().esquema) {
        if (e.Alto > 0)
            marks.push_back({e.Icono, float(e.Alto), float(e.Izq), e.Imagen});
    }
    MarkDiagram::addMarkRows(data2().recordset(), context().numpaciente, QStringLiteral("NumExa"), m_text1->text(),
                             marks);
}

// Leaving the detail view, saved or not, drops the pending diagram.
void FrmMamas::setDetailShown(bool shown)
{
    // Clearing comes before the base call, so the next new examination's FrmExaMam::load finds no
    // marks left over from this one.
    if (!shown)
        context().esquema.fill(BreastMark{});
    ListDetailForm::setDetailShown(shown);
}

void FrmMamas::returnToListView()
{
    ListDetailForm::returnToListView();
    // The base's return to the list view leaves the shown row's Guardar visible, so it is hidden
    // here.
    saveShownButton()->hide();
}

void FrmMamas::drawDiagram()
{
    // Cerrar is shown and Guardar hidden, so closing the diagram keeps the marks in esquema
    // instead of writing them. This window hides itself, and while the diagram exists setVisible
    // redirects any show to it.
    auto* diagram = context().windows().load<FrmExaMam>();
    diagram->cmdacep()->setVisible(true);
    diagram->cmdguardar()->setVisible(false);
    hide();
    diagram->show();
}

void FrmMamas::viewDiagram()
{
    std::optional<qint32> n;
    // NumExa must be a number that fits in qint32. A null value, text or 3000000000 throws,
    // tryDatabase reports the failure, and nothing opens.
    if (!tryDatabase(QStringLiteral("No se pudo leer el examen"), [&] {
            const QVariant v = data().recordset().value(QStringLiteral("NumExa"));
            bool ok = false;
            const qlonglong k = v.toLongLong(&ok);
            if (!v.isValid() || v.isNull() || !ok || k < std::numeric_limits<qint32>::min()
                || k > std::numeric_limits<qint32>::max())
                throw jet::Error(jet::ErrorKind::InvalidState, QStringLiteral("El examen no tiene número"));
            n = qint32(k);
        }))
        return;
    // The number is kept for saveStoredDiagram, and data2 is pointed at this examination's Mamas
    // rows before it is refreshed.
    m_examNumber = n;
    data2().setRecordSource(QStringLiteral("Select * FROM Mamas WHERE NumExa =") + QString::number(*n));
    if (!tryDatabase(QStringLiteral("No se pudo leer el esquema"), [this] { data2().refresh(); }))
        return;

    // The pause is guarded by a QPointer: if this window is destroyed or starts unloading during
    // the pause, nothing opens.
    QPointer<FrmMamas> self(this);
    win::pauseWithoutInput(*m_tmam, this);
    if (!self || isUnloading())
        return;

    auto* diagram = context().windows().load<FrmExaMam>();
    // If data2 is not open, no marks are placed and the diagram opens empty.
    if (data2().isOpen())
        diagram->diagram()->placeStoredMarks(data2().recordset());
    // Ver Esquema stays disabled until FrmExaMam's Guardar succeeds or its close box leads back
    // here.
    m_command5->setEnabled(false);
    diagram->cmdguardar()->setVisible(true);
    diagram->cmdacep()->setVisible(false);
    hide();
    diagram->show();
}

bool FrmMamas::saveStoredDiagram(const MarkDiagram& diagram)
{
    // Without an examination number, which only viewDiagram sets, the answer is false, and
    // FrmExaMam then adds its close box.
    if (!m_examNumber)
        return false;
    return tryDatabase(QStringLiteral("No se pudo guardar el esquema"), [&] {
        jet::Recordset& marks = data2().recordset();
        // The marks are written inside one transaction. commit is reached only if saveStoredMarks
        // returns without throwing, and tryDatabase's result is the answer returned.
        jet::Transaction transaction(*data2().database());
        diagram.saveStoredMarks(marks, QStringLiteral("NumExa"), *m_examNumber);
        transaction.commit();
    });
}
