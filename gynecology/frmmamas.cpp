#include "frmmamas.h"

#include "frmexamam.h"
#include "records/markdiagram.h"
#include "shell/state.h"
#include "shell/windows.h"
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
    p.rowAfterLoad = ListDetailForm::RowAfterLoad::First;
    p.rowPickTimerMs = 100;
    p.rowPickTimerName = QStringLiteral("Timer1");
    p.detail = {10995, 7665, std::nullopt, 700, false};
    p.newRowDateFormat = QStringLiteral("dd,MM,yyyy");
    p.editRewritesFecha = true;
    p.reread = ListDetailForm::Reread::Requery;
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar este examen?");
    p.saveFailure = QStringLiteral("No se pudo guardar el examen");
    p.salirBlanksInputs = false;
    p.dependentQueryHead = QStringLiteral("Select * FROM Mamas WHERE ID = ");
    p.listFrameName = QStringLiteral("Frame1");
    p.listFrame = {120, 0, 3855, 7455};
    p.detailFrameName = win::arrayName(QStringLiteral("FraMam"), 0);
    p.detailFrameCaption = QStringLiteral("Mamas ");
    p.detailFrame = {120, 0, 10695, 7095};
    p.grid = {QStringLiteral("DBGrid1"), {600, 360, 2535, 5295}, QStringLiteral("Exámenes Previos"),
              QStringLiteral("Fecha Examen"), jet::RecordsetModel::DateFormat::Default};
    p.agregar = {QStringLiteral("cmdnue"), QStringLiteral("Agregar"), {1080, 5880, 1715, 375}, C::ListFrame};
    p.eliminar = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1695, 375}, C::ListFrame};
    p.listSalir = {win::arrayName(QStringLiteral("cmdsalir"), 0), QStringLiteral("Salir"),
                   {1080, 6840, 1695, 375}, C::ListFrame};
    p.newGuardar = {win::arrayName(QStringLiteral("cmdsalir"), 1), QStringLiteral("Guardar"),
                    {6960, 6000, 1455, 375}, C::DetailFrame};
    p.editGuardar = {QStringLiteral("cmdGuardar"), QStringLiteral("Guardar"), {6960, 6000, 1455, 375},
                     C::DetailFrame};
    p.detailSalir = {QStringLiteral("cmdcancel"), QStringLiteral("Salir"), {9000, 6000, 1455, 375},
                     C::DetailFrame};
    return p;
}

ChildWindow::Style mamasStyle()
{
    ChildWindow::Style s;
    s.disableTreeOnLoad = false;  // at the Tload tick
    return s;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent, double left, double top,
                 double width, double height, bool bold = false)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    if (bold)  // the caption only, not the controls inside
        box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    twips::setGeometry(box, left, top, width, height);
    return box;
}

QLabel* label(const QString& text, QWidget* parent, double left, double top, double width, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    twips::setGeometry(l, left, top, width, 285);
    MarkDiagram::fitLabel(l);
    return l;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent, double left, double top, double width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    twips::setGeometry(e, left, top, width, 285);
    return e;
}

// An option index read from a column; none for no value or one that is no number.
std::optional<std::int16_t> optionIndex(const QVariant& v)
{
    bool ok = false;
    const double d = v.isValid() && !v.isNull() ? v.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return std::int16_t(std::clamp(std::round(d), -32768.0, 32767.0));
}

QVariant optionValue(const std::optional<std::int16_t>& v)
{
    return v ? QVariant(int(*v)) : QVariant();
}

}  // namespace

std::optional<std::int16_t>& FrmMamas::inlac()
{
    static std::optional<std::int16_t> v = 0;
    return v;
}
std::optional<std::int16_t>& FrmMamas::dpi()
{
    static std::optional<std::int16_t> v = 0;
    return v;
}
std::optional<std::int16_t>& FrmMamas::dpd()
{
    static std::optional<std::int16_t> v = 0;
    return v;
}

FrmMamas::FrmMamas()
    : ListDetailForm(QStringLiteral("FrmMamas"), QStringLiteral(" Examen de Mamas"), 4155, 8040, mamasParams(),
                     mamasStyle())
{
    QGroupBox* detail = detailFrame();
    QGroupBox* fra2 = frame(win::arrayName(QStringLiteral("FraMam"), 2), {}, detail, 120, 240, 4095, 2295);
    QGroupBox* fra1 = frame(win::arrayName(QStringLiteral("FraMam"), 1), QStringLiteral("Examen Mamario "), detail,
                            120, 2640, 4095, 3615, true);
    QGroupBox* fra3 = frame(win::arrayName(QStringLiteral("FraMam"), 3), {}, detail, 4560, 240, 6015, 5055);

    auto txtName = [](int i) { return win::arrayName(QStringLiteral("TxtMam"), i); };
    // FraMam(2): the lactation history.
    label(QStringLiteral("No. de lactancias"), fra2, 120, 360, 2000);
    m_txt[0] = lineEdit(txtName(0), fra2, 2160, 360, 1815);
    label(QStringLiteral("Duración"), fra2, 120, 720, 2000);
    m_cmb[0] = new win::ComboBox(true, fra2);
    m_cmb[0]->setList({QStringLiteral("Médica"), QStringLiteral("Espontánea")});
    twips::setGeometry(m_cmb[0], 2160, 720, 1815, 315);
    label(QStringLiteral("Inhibición de lactancia"), fra2, 120, 1080, 2000);
    const char* const yesNo[2] = {"Si", "No"};
    for (int i = 0; i < 2; ++i) {
        m_optInLac[i] = new win::OptionButton(QString::fromUtf8(yesNo[i]), fra2);
        m_optInLac[i]->setObjectName(win::arrayName(QStringLiteral("OptInLac"), i));
        twips::setGeometry(m_optInLac[i], i == 0 ? 2280 : 2880, 1080, 555, 285);
        connect(m_optInLac[i], &win::OptionButton::Click, this, [i] { inlac() = std::int16_t(i); });
    }
    label(QStringLiteral("Traumatismos mamarios"), fra2, 120, 1440, 2000);
    m_txt[1] = lineEdit(txtName(1), fra2, 2160, 1440, 1815);
    label(QStringLiteral("Otros problemas mamarios"), fra2, 120, 1800, 2000);
    m_txt[2] = lineEdit(txtName(2), fra2, 2160, 1800, 1815);

    // FraMam(1): the general findings.
    const char* const findings[5] = {"Inspección estática", "Inspección dinámica", "Palpado", "Papila y Areóla",
                                     "Axilas"};
    for (int k = 0; k < 5; ++k) {
        label(QString::fromUtf8(findings[k]), fra1, 120, 360 + 360 * k, 2000);
        m_txt[3 + k] = lineEdit(txtName(3 + k), fra1, 2160, 360 + 360 * k, 1815);
    }
    label(QStringLiteral("Observaciones:"), fra1, 120, 2160, 2000);
    m_observ = new QPlainTextEdit(fra1);
    m_observ->setObjectName(txtName(8));
    twips::setGeometry(m_observ, 120, 2400, 3735, 1005);

    // FraMam(3): each breast.
    label(QStringLiteral("Mama Izquierda"), fra3, 720, 360, 2000, true);
    label(QStringLiteral("Mama Derecha"), fra3, 3720, 360, 2000, true);
    const char* const skin[3] = {"Rubor", "Calor", "Naranja"};
    const char* const discharge[4] = {"Seroso", "Purulento", "Sanguinolento", "Lechoso"};
    const double dischargeAt[4][2] = {{120, 360}, {1560, 360}, {120, 720}, {1560, 720}};
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const double x = left ? 120 : 3120;
        const QString suffix = left ? QStringLiteral("I") : QStringLiteral("D");
        QGroupBox* piel = frame(QStringLiteral("FraPiel") + suffix, QStringLiteral("Piel"), fra3, x, 720, 2775, 735);
        for (int k = 0; k < 3; ++k) {
            auto* box = new win::CheckBox(QString::fromUtf8(skin[k]), piel);
            box->setObjectName(win::arrayName(QStringLiteral("ChkMam"), side * 3 + k));
            twips::setGeometry(box, 120 + 840 * k, 360, 840, 285);
            m_chk[side * 3 + k] = box;
        }
        // The captions were laid out for a narrower face.
        QFont small = piel->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        for (win::CheckBox* c : {m_chk[side * 3], m_chk[side * 3 + 1], m_chk[side * 3 + 2]})
            c->setFont(small);
        QGroupBox* derrame = frame(QStringLiteral("FraDerrame") + suffix, QStringLiteral("Derrame de pezón "), fra3, x,
                                   1560, 2775, 1095);
        auto& group = left ? m_optDpi : m_optDpd;
        for (int k = 0; k < 4; ++k) {
            auto* opt = new win::OptionButton(QString::fromUtf8(discharge[k]), derrame);
            opt->setObjectName(win::arrayName(left ? QStringLiteral("Optdpi") : QStringLiteral("Optdpd"), k));
            twips::setGeometry(opt, dischargeAt[k][0], dischargeAt[k][1], k % 2 ? 1155 : 1440, 285);
            opt->setFont(small);
            group[k] = opt;
            connect(opt, &win::OptionButton::Click, this, [left, k] { (left ? dpi() : dpd()) = std::int16_t(k); });
        }
        QGroupBox* tumor = frame(QStringLiteral("FraTumor") + suffix, {}, fra3, x, 2640, 2775, 2175);
        auto* chkt = new win::CheckBox(QStringLiteral("Tumor"), tumor);
        chkt->setObjectName(QStringLiteral("Chkt") + suffix);
        twips::setGeometry(chkt, 120, 360, 840, 285);
        (left ? m_chktI : m_chktD) = chkt;
        connect(chkt, &win::CheckBox::Click, this, [this, left] { tumorClick(left); });
        auto* tipo = new win::ComboBox(true, tumor);
        tipo->setObjectName(win::arrayName(QStringLiteral("CmbMam"), left ? 1 : 2));
        tipo->setList({QStringLiteral("Fijo a la pared"), QStringLiteral("Fijo a la piel")});
        twips::setGeometry(tipo, 960, 360, 1695, 315);
        m_cmb[left ? 1 : 2] = tipo;
        const char* const rows[3] = {"Tamaño", "Estadío", "Ganglios en Axila"};
        const double rowTop[3] = {840, 1200, 1680};
        auto& texts = left ? m_tumI : m_tumD;
        for (int k = 0; k < 3; ++k) {
            label(QString::fromUtf8(rows[k]), tumor, 120, rowTop[k], 1300);
            texts[k] = lineEdit(win::arrayName(left ? QStringLiteral("txtmati") : QStringLiteral("txtmatd"), k),
                                tumor, 1440, rowTop[k], 1215);
        }
    }
    m_cmb[0]->setObjectName(win::arrayName(QStringLiteral("CmbMam"), 0));

    m_text1 = new QLineEdit(detail);
    m_text1->setObjectName(QStringLiteral("Text1"));
    twips::setGeometry(m_text1, 9960, 5400, 495, 285);
    m_text1->hide();
    m_command1 = new QPushButton(QStringLiteral("Realizar Esquema "), detail);
    m_command1->setObjectName(QStringLiteral("Command1"));
    twips::setGeometry(m_command1, 4800, 6000, 1455, 375);
    m_command5 = new QPushButton(QStringLiteral("Ver Esquema "), detail);
    m_command5->setObjectName(QStringLiteral("Command5"));
    twips::setGeometry(m_command5, 4800, 6000, 1455, 375);
    connect(m_command1, &QPushButton::clicked, this, &FrmMamas::realizarEsquema);
    connect(m_command5, &QPushButton::clicked, this, &FrmMamas::verEsquema);

    // The inputs in the order of the row display: the tumour boxes first, whose Click empties
    // their texts.
    auto add = [this](QWidget* control, const char* column) {
        Input input;
        input.control = control;
        input.column = QString::fromUtf8(column);
        addInput(input);
    };
    add(m_chktD, "TumorD");
    add(m_chktI, "TumorI");
    const char* const txtColumns[8] = {"NumLact", "TrauMama", "OtroProbl", "InspecEstat", "InspecDina",
                                       "Palpado", "PapilaAlv", "Axilas"};
    for (int i = 0; i < 8; ++i)
        add(m_txt[i], txtColumns[i]);
    add(m_observ, "Observ");
    add(m_tumI[0], "TamañoI");
    add(m_tumI[1], "EstadioI");
    add(m_tumI[2], "GangloiAxI");
    add(m_tumD[0], "TamañoD");
    add(m_tumD[1], "EstadioD");
    add(m_tumD[2], "GangAxD");
    add(m_cmb[0], "Duracion");
    add(m_cmb[1], "TipoI");
    add(m_cmb[2], "TipoD");
    const char* const chkColumns[6] = {"RuborI", "CalorI", "NaranjaI", "RuborD", "CalorD", "NaranjaD"};
    for (int i = 0; i < 6; ++i)
        add(m_chk[i], chkColumns[i]);

    m_tload = new win::OneShotTimer(300, this);
    m_tload->setObjectName(QStringLiteral("Tload"));
    connect(m_tload, &win::OneShotTimer::fired, this, &FrmMamas::tloadTick);
    m_tmam = new win::OneShotTimer(200, this);
    m_tmam->setObjectName(QStringLiteral("Tmam"));
}

FrmMamas::~FrmMamas() = default;

// Only the list view; the data are bound at the Tload tick, and until then the list takes no input.
void FrmMamas::load()
{
    ChildWindow::load();
    setListView(std::nullopt);
    agregarButton()->setEnabled(false);
    eliminarButton()->setEnabled(false);
    grid()->setEnabled(false);
    m_tload->switchOn();
}

// While the diagram window is open, showing this window brings the diagram forward instead.
void FrmMamas::setVisible(bool visible)
{
    if (visible) {
        if (ChildWindow* diagram = windows::find(QStringLiteral("FrmExaMam"))) {
            diagram->show();
            diagram->raise();
            if (QMdiArea* area = diagram->mdiArea())
                area->setActiveSubWindow(diagram);
            return;
        }
    }
    ListDetailForm::setVisible(visible);
}

void FrmMamas::tloadTick()
{
    disableTree();
    bindData();
    agregarButton()->setEnabled(true);
    if (recordCount() < 1) {
        disableInputs();
        eliminarButton()->setEnabled(false);
        grid()->setEnabled(false);
    } else {
        eliminarButton()->setEnabled(true);
        grid()->setEnabled(true);
    }
}

void FrmMamas::tumorClick(bool left)
{
    const bool on = (left ? m_chktI : m_chktD)->value() != 0;
    m_cmb[left ? 1 : 2]->setEnabled(on);
    for (QLineEdit* t : left ? m_tumI : m_tumD) {
        t->setEnabled(on);
        t->setText(QString());
    }
}

void FrmMamas::clearOptions(const std::array<win::OptionButton*, 4>& group, int count)
{
    for (int i = 0; i < count; ++i)
        group[i]->setValue(false);
}

void FrmMamas::showInputs(jet::Recordset& rs)
{
    ListDetailForm::showInputs(rs);
    struct Group {
        std::optional<std::int16_t>& var;
        const std::array<win::OptionButton*, 4>& options;
        int count;
        const char* column;
    };
    const Group groups[3] = {{inlac(), m_optInLac, 2, "InibiLact"}, {dpi(), m_optDpi, 4, "DpI"},
                             {dpd(), m_optDpd, 4, "DpD"}};
    for (const Group& g : groups) {
        g.var = optionIndex(rs.value(QString::fromUtf8(g.column)));
        clearOptions(g.options, g.count);
        if (g.var && *g.var >= 0 && *g.var < g.count)
            g.options[*g.var]->setValue(true);
    }
}

void FrmMamas::writeInputs(jet::Recordset& rs)
{
    ListDetailForm::writeInputs(rs);
    rs.setValue(QStringLiteral("InibiLact"), optionValue(inlac()));
    rs.setValue(QStringLiteral("DpI"), optionValue(dpi()));
    rs.setValue(QStringLiteral("DpD"), optionValue(dpd()));
}

void FrmMamas::showCurrentRow()
{
    if (!hasCurrentRow())
        return;
    ListDetailForm::showCurrentRow();
    if (!detailFrame()->isVisible())
        return;
    grid()->setEnabled(true);
    m_command1->hide();
    m_command5->show();
}

void FrmMamas::agregar()
{
    ListDetailForm::agregar();
    m_command1->show();
    m_command5->hide();
}

void FrmMamas::prepareNewEntry(bool noRows)
{
    // A new examination starts with no option chosen, and so do the variables.
    inlac().reset();
    dpi().reset();
    dpd().reset();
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
        clearOptions(m_optInLac, 2);
        clearOptions(m_optDpi, 4);
        clearOptions(m_optDpd, 4);
        for (win::CheckBox* c : m_chk)
            c->setValue(0);
        return;
    }
    for (QLineEdit* t : m_txt)
        t->setEnabled(true);
    m_observ->setEnabled(true);
    m_cmb[0]->setEnabled(true);
    m_cmb[0]->setText(QString());
    clearOptions(m_optInLac, 2);
    m_optInLac[1]->setValue(true);
    for (int i = 0; i < 2; ++i)
        m_optInLac[i]->setEnabled(true);
    for (const auto* group : {&m_optDpd, &m_optDpi}) {
        for (win::OptionButton* o : *group) {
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
    for (const auto* group : {&m_optInLac, &m_optDpd, &m_optDpi}) {
        for (win::OptionButton* o : *group) {
            if (!o)
                continue;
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
    for (QLineEdit* t : m_txt) {
        t->setEnabled(false);
        t->setText(QStringLiteral(" "));
    }
    m_observ->setEnabled(false);
    m_observ->setPlainText(QStringLiteral(" "));
    for (const auto* group : {&m_optDpd, &m_optDpi}) {
        for (win::OptionButton* o : *group) {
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
    for (int i = 0; i < 2; ++i)
        m_optInLac[i]->setEnabled(false);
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
    m_text1->setText(columnText(exam.value(QStringLiteral("NumExa"))));
    std::vector<MarkDiagram::Mark> marks;
    for (const marcaesq& e : state::esquema) {
        if (e.Alto > 0)
            marks.push_back({e.Icono, float(e.Alto), float(e.Izq), e.Imagen});
    }
    MarkDiagram::addMarkRows(data2().recordset(), QStringLiteral("NumExa"), m_text1->text(), marks);
}

// Leaving the detail view, saved or not, drops the pending diagram.
void FrmMamas::setDetailShown(bool shown)
{
    if (!shown) {
        for (marcaesq& e : state::esquema)
            e = {};
    }
    ListDetailForm::setDetailShown(shown);
}

void FrmMamas::returnToListView()
{
    ListDetailForm::returnToListView();
    editGuardarButton()->hide();
}

void FrmMamas::realizarEsquema()
{
    auto* diagram = windows::load<FrmExaMam>(QStringLiteral("FrmExaMam"));
    if (!diagram)
        return;
    diagram->cmdacep()->setVisible(true);
    diagram->cmdguardar()->setVisible(false);
    hide();
    diagram->show();
}

void FrmMamas::verEsquema()
{
    std::optional<qint32> n;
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
    m_numexa = n;
    data2().setRecordSource(QStringLiteral("Select * FROM Mamas WHERE NumExa =") + QString::number(*n));
    if (!tryDatabase(QStringLiteral("No se pudo leer el esquema"), [this] { data2().refresh(); }))
        return;

    QPointer<FrmMamas> self(this);
    win::pauseWithoutInput(*m_tmam, this);
    if (!self || isUnloading())
        return;

    auto* diagram = windows::load<FrmExaMam>(QStringLiteral("FrmExaMam"));
    if (!diagram)
        return;
    if (data2().isOpen())
        diagram->diagram()->placeStoredMarks(data2().recordset());
    m_command5->setEnabled(false);
    diagram->cmdguardar()->setVisible(true);
    diagram->cmdacep()->setVisible(false);
    hide();
    diagram->show();
}

bool FrmMamas::saveStoredDiagram(const MarkDiagram& diagram)
{
    if (!m_numexa)
        return false;
    return tryDatabase(QStringLiteral("No se pudo guardar el esquema"), [&] {
        jet::Recordset& marks = data2().recordset();
        jet::Transaction transaction(*data2().database());
        diagram.saveStoredMarks(marks, QStringLiteral("NumExa"), *m_numexa);
        transaction.commit();
    });
}
