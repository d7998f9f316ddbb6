#include "frmausinterna.h"

#include "shell/context.h"
#include "shell/failurereason.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <limits>

namespace {

struct Finding {
    const char* column;
    const char* label;
};
const Finding kFindingDefs[FrmAusInterna::kFindings] = {
    {"Vagina", "Vagina"},           {"Colo", "Colon"},   {"MucoCervical", "Muco cervical"},
    {"Vagina2", "Vagina"},          {"Colon2", "Colon"}, {"AnexDer", "Anexo Derecho"},
    {"AnexIzq", "Anexo Izquierdo"}, {"Recto", "Recto"},  {"Parametros", "Parametrios"},
};

struct PaletteEntry {
    const char* label;  // nullptr: TxtOtro stands in its place
    int column, row;    // 1-based column, row 0..9
};
const PaletteEntry kPaletteDefs[FrmAusInterna::kSymbols] = {
    {"Angioma", 1, 0},
    {"Colpitis", 1, 1},
    {"Ectopía", 1, 2},
    {"Ectropión", 1, 3},
    {"Epitelio blanco", 1, 4},
    {"Erosión", 1, 5},
    {"Granuloma", 1, 6},
    {"Hiper vascularización", 1, 7},
    {"Imagen en anillo", 1, 8},
    {"Petequia", 1, 9},
    {"Pólipo", 2, 0},
    {"Imagen en gota", 2, 1},
    {"Leucoplaquia", 2, 2},
    {"Mosaico", 2, 3},
    {"Mucosa artrófica", 2, 4},
    {"Puntilleo", 2, 5},
    {"SECG", 2, 6},
    {"Carcinoma", 2, 7},
    {"Toma de biopsia", 2, 8},
    {"Ulceración", 2, 9},
    {"Vasos anómalos", 3, 0},
    {nullptr, 3, 4},
    {"Quistes Naboth", 3, 2},
    {"Zona iodonegativa", 3, 1},
    {"Condiloma", 3, 3},
};
constexpr double kSymbolLeft[] = {360, 2760, 4920};
constexpr double kLabelLeft[] = {840, 3240, 5400};
constexpr double kLabelWidth[] = {1860, 1620, 1380};
double paletteTop(int row)
{
    return 3360 + 360 * row;
}

ListDetailForm::Params ausInternaParams()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * from AscultaIn  WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha asc");
    p.rowPickTimerMs = 100;
    p.detail = {11370, 8040, std::nullopt, 380, false};
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar esta auscultación?");
    p.saveFailure = QStringLiteral("No se pudo guardar la auscultación");
    p.dependentQueryHead = QStringLiteral("Select * from IconoAscultacion WHERE ID = ");
    p.detailFrameName = win::arrayName(QStringLiteral("FraAusInt"), 0);
    p.detailFrame = {120, 0, 11055, 7455};
    p.grid = {QStringLiteral("DBGrid1"),
              {600, 360, 2535, 5295},
              QStringLiteral("Auscultaciones Internas"),
              QStringLiteral("Fecha Auscult."),
              jet::RecordsetModel::DateFormat::Default};
    p.addButton = {QStringLiteral("CmdNue"), QStringLiteral("Agregar"), {1080, 5880, 1575, 375}, C::ListFrame};
    p.deleteButton = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1575, 375}, C::ListFrame};
    p.closeButton = {
        win::arrayName(QStringLiteral("cmdsalir"), 0), QStringLiteral("Salir"), {1080, 6840, 1575, 375}, C::ListFrame};
    p.saveNewButton = {win::arrayName(QStringLiteral("cmdsalir"), 1),
                       QStringLiteral("Guardar"),
                       {600, 6120, 1335, 495},
                       C::DetailFrame};
    p.saveShownButton = {
        QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {600, 6120, 1335, 495}, C::DetailFrame};
    p.leaveDetailButton = {
        QStringLiteral("cmdCancel"), QStringLiteral("Salir"), {2400, 6120, 1335, 495}, C::DetailFrame};
    return p;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent, double left, double top, double width,
                 double height)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    twips::setGeometry(box, left, top, width, height);
    return box;
}

}  // namespace

FrmAusInterna::FrmAusInterna(ModuleContext& context)
    : ListDetailForm(context, QString::fromUtf8(kName), QStringLiteral("Auscultación Internas"), 11370, 8040,
                     ausInternaParams())
{
    QGroupBox* detail = detailFrame();
    QGroupBox* especular = frame(win::arrayName(QStringLiteral("FraAusInt"), 1), QStringLiteral("Examen Especular"),
                                 detail, 120, 240, 3855, 1935);
    QGroupBox* tacto = frame(QStringLiteral("Frame2"), QStringLiteral("Toco/Tacto"), detail, 120, 2640, 3855, 3015);
    QGroupBox* esquema =
        frame(win::arrayName(QStringLiteral("FraAusInt"), 3),
              QStringLiteral("Esquema de patología vazarilógica en útero y cuello"), detail, 4080, 120, 6855, 7095);
    for (int i = 0; i < kFindings; ++i) {
        const bool speculum = i < 3;
        QGroupBox* box = speculum ? especular : tacto;
        const double top = speculum ? 360 + 360 * i : 600 + 360 * (i - 3);
        auto* label = new QLabel(QString::fromUtf8(kFindingDefs[i].label), box);
        twips::setGeometry(label, 240, top, 1185, 285);
        auto* text = new QLineEdit(box);
        text->setObjectName(win::arrayName(QStringLiteral("TxtAusInt"), i));
        twips::setGeometry(text, 1440, top, 2295, 285);
        m_txt[i] = text;
        Input input;
        input.control = text;
        input.column = QString::fromUtf8(kFindingDefs[i].column);
        addInput(input);
    }

    m_diagram = new MarkDiagram(diagramConfig(), esquema, context, context.memory<FrmAusInterna>());
    m_otro = new QLineEdit(esquema);
    m_otro->setObjectName(QStringLiteral("TxtOtro"));
    m_otro->setMaxLength(50);  // the size of Otro
    twips::setGeometry(m_otro, kLabelLeft[2], paletteTop(4) - 15, 1335, 285);
    m_text2 = new QLineEdit(esquema);
    m_text2->setObjectName(QStringLiteral("Text2"));
    win::keepDataOnly(m_text2);
    // Each symbol of the palette is named by its label; symbol 21 by the box that stands in its
    // label's place, which takes that name.
    m_otro->setAccessibleName(QStringLiteral("Otro"));
    for (int i = 0; i < kSymbols; ++i) {
        const char* label = kPaletteDefs[i].label;
        if (auto* symbol = esquema->findChild<QWidget*>(win::arrayName(QStringLiteral("imgimagen"), i)))
            symbol->setAccessibleName(label ? QString::fromUtf8(label) : m_otro->accessibleName());
    }

    m_twait = new win::OneShotTimer(200, this);
    m_twait->setObjectName(QStringLiteral("Twait"));
}

FrmAusInterna::~FrmAusInterna() = default;

MarkDiagram::Config FrmAusInterna::diagramConfig()
{
    using Shape = MarkDiagram::Shape;
    MarkDiagram::Config c;
    c.frameName = QStringLiteral("Frame3");
    c.frameCaption = QStringLiteral("Plano");
    c.frameLeft = 240;
    c.frameTop = 600;
    c.frameWidth = 4935;
    c.frameHeight = 2535;
    c.zone.discs = {{2557.5, 1357.5, 997.5}};
    c.drawing = {
        Shape::oval(QStringLiteral("ShpAusInt_0"), 1560, 360, 1995, 1995),
        // A circle of 735 centred in its box of 975 x 735.
        Shape::oval(QStringLiteral("ShpAusInt_1"), 2100 + (975 - 735) / 2.0, 960, 735, 735),
        Shape::line(QStringLiteral("Line1"), 1560, 1320, 3600, 1320),
        Shape::line(QStringLiteral("Line2"), 2595, 360, 2595, 2400),
    };
    c.paletteName = QStringLiteral("imgimagen");
    c.labelName = QStringLiteral("lblimagen");
    for (const PaletteEntry& e : kPaletteDefs) {
        MarkDiagram::Symbol s;
        s.left = kSymbolLeft[e.column - 1];
        s.top = paletteTop(e.row);
        if (e.label)
            s.label = QString::fromUtf8(e.label);
        s.labelLeft = kLabelLeft[e.column - 1];
        s.labelTop = s.top;
        s.labelWidth = kLabelWidth[e.column - 1];
        c.palette.push_back(s);
    }
    c.picture = [](int index) { return symbols::picture(symbols::Palette::Interna, index); };
    c.noDropName = win::arrayName(QStringLiteral("imgimagen"), kSymbols);
    c.slotCount = 12;
    c.lastSearched = 11;
    c.markSize = 240;
    c.menuName = QStringLiteral("Eliminar");
    return c;
}

// Load: with rows, TxtOtro starts empty; the empty state leaves it as it is.
void FrmAusInterna::bindData()
{
    ListDetailForm::bindData();
    if (recordCount() > 0)
        m_otro->setText(QString());
}

void FrmAusInterna::rowPick()
{
    ListDetailForm::rowPick();
    saveShownButton()->show();
}

// The row display. Every step that fails is passed over and the next one runs.
void FrmAusInterna::showCurrentRow()
{
    if (!hasCurrentRow())
        return;
    m_diagram->clear();
    jet::Recordset& rs = data().recordset();
    for (const Input& input : inputs())
        attempt([&] { input.show(rs.value(input.column)); });
    m_otro->setText(QString());
    attempt([&] { m_otro->setText(columnText(rs.value(QStringLiteral("Otro")))); });

    m_examNumber.reset();
    m_marksRead = false;
    attempt([&] {
        const QVariant n = rs.value(QStringLiteral("NumAscult"));
        bool ok = false;
        const qlonglong v = n.toLongLong(&ok);
        if (n.isValid() && !n.isNull() && ok && v >= std::numeric_limits<qint32>::min()
            && v <= std::numeric_limits<qint32>::max())
            m_examNumber = qint32(v);
    });
    keepShownRow();
    if (m_examNumber) {
        data3().setRecordSource(QStringLiteral("Select * from IconoAscultacion WHERE NumAscult = ")
                                + QString::number(*m_examNumber));
        attempt([&] {
            data3().refresh();
            m_marksRead = true;
        });
    }

    QPointer<FrmAusInterna> self(this);
    win::pauseWithoutInput(*m_twait, this);
    if (!self || isUnloading())
        return;
    if (m_marksRead && data3().isOpen())
        m_diagram->placeStoredMarks(data3().recordset());
    showStoredRowView();
}

// Agregar: at the top edge, on an empty diagram; with rows, TxtOtro is emptied with the findings.
void FrmAusInterna::addEntry()
{
    setTopTw(0);
    m_diagram->clear();
    ListDetailForm::addEntry();
    if (recordCount() != 0)
        m_otro->setText(QString());
}

void FrmAusInterna::writeInputs(jet::Recordset& rs)
{
    ListDetailForm::writeInputs(rs);
    rs.setValue(QStringLiteral("Otro"), m_otro->text());
}

// The marks, in the examination's transaction: a new examination's under the number it was given
// (carried in Text2), a stored one's brought in line with the diagram. Only the marks of the
// examination shown, read from its own number.
void FrmAusInterna::saveDependentRows(jet::Recordset& exam)
{
    const QString key = QStringLiteral("NumAscult");
    if (exam.editMode() == jet::Recordset::EditMode::AddNew) {
        m_text2->setText(columnText(exam.value(key)));
        const std::vector<MarkDiagram::Mark> marks = m_diagram->visibleMarks();
        if (!marks.empty())
            MarkDiagram::addMarkRows(data3().recordset(), context().numpaciente, key, m_text2->text(), marks);
    } else if (m_examNumber && m_marksRead) {
        m_diagram->saveStoredMarks(data3().recordset(), key, *m_examNumber);
    }
}

// Every way back to the list view leaves an empty diagram and hides the edit Guardar.
void FrmAusInterna::setDetailShown(bool shown)
{
    if (!shown) {
        saveShownButton()->hide();
        m_diagram->clear();
    }
    ListDetailForm::setDetailShown(shown);
}
