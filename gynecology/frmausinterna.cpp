#include "frmausinterna.h"

#include "win/controls.h"
#include "win/timers.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

// The editor's variables live for the whole run, also while the window is closed.
MarkDiagram::Vars& editorVars()
{
    static MarkDiagram::Vars vars;
    return vars;
}

struct Finding {
    const char* column;
    const char* label;
};
const Finding kFindingDefs[FrmAusInterna::kFindings] = {
    {"Vagina", "Vagina"}, {"Colo", "Colon"}, {"MucoCervical", "Muco cervical"},
    {"Vagina2", "Vagina"}, {"Colon2", "Colon"}, {"AnexDer", "Anexo Derecho"},
    {"AnexIzq", "Anexo Izquierdo"}, {"Recto", "Recto"}, {"Parametros", "Parametrios"},
};

struct PaletteEntry {
    const char* label;  // nullptr: TxtOtro stands in its place
    int column, row;    // 1-based column, row 0..9
};
const PaletteEntry kPaletteDefs[FrmAusInterna::kSymbols] = {
    {"Angioma", 1, 0}, {"Colpitis", 1, 1}, {"Ectopía", 1, 2}, {"Ectropión", 1, 3},
    {"Epitelio blanco", 1, 4}, {"Erosión", 1, 5}, {"Granuloma", 1, 6},
    {"Hiper vascularización", 1, 7}, {"Imagen en anillo", 1, 8}, {"Petequia", 1, 9},
    {"Pólipo", 2, 0}, {"Imagen en gota", 2, 1}, {"Leucoplaquia", 2, 2}, {"Mosaico", 2, 3},
    {"Mucosa artrófica", 2, 4}, {"Puntilleo", 2, 5}, {"SECG", 2, 6}, {"Carcinoma", 2, 7},
    {"Toma de biopsia", 2, 8}, {"Ulceración", 2, 9}, {"Vasos anómalos", 3, 0}, {nullptr, 3, 4},
    {"Quistes Naboth", 3, 2}, {"Zona iodonegativa", 3, 1}, {"Condiloma", 3, 3},
};
constexpr double kSymbolLeft[] = {360, 2760, 4920};
constexpr double kLabelLeft[] = {840, 3240, 5400};
constexpr double kLabelWidth[] = {1860, 1620, 1380};
double paletteTop(int row) { return 3360 + 360 * row; }

ListDetailForm::Params ausInternaParams()
{
    using C = ListDetailForm::Container;
    ListDetailForm::Params p;
    p.queryHead = QStringLiteral("Select * from AscultaIn  WHERE ID = ");
    p.queryTail = QStringLiteral(" order by Fecha asc");
    p.rowAfterLoad = ListDetailForm::RowAfterLoad::First;
    p.rowPickTimerMs = 100;
    p.rowPickTimerName = QStringLiteral("Timer1");
    p.detail = {11370, 8040, std::nullopt, 380, false};
    p.newRowDateFormat = QStringLiteral("dd,MM,yyyy");
    p.editRewritesFecha = false;
    p.reread = ListDetailForm::Reread::Requery;
    p.deleteQuestion = QStringLiteral("¿Realmente desea eliminar esta auscultación?");
    p.saveFailure = QStringLiteral("No se pudo guardar la auscultación");
    p.dependentQueryHead = QStringLiteral("Select * from IconoAscultacion WHERE ID = ");
    p.listFrameName = QStringLiteral("Frame1");
    p.listFrame = {120, 0, 3855, 7455};
    p.detailFrameName = win::arrayName(QStringLiteral("FraAusInt"), 0);
    p.detailFrame = {120, 0, 11055, 7455};
    p.grid = {QStringLiteral("DBGrid1"), {600, 360, 2535, 5295}, QStringLiteral("Auscultaciones Internas"),
              QStringLiteral("Fecha Auscult."), jet::RecordsetModel::DateFormat::Default};
    p.agregar = {QStringLiteral("CmdNue"), QStringLiteral("Agregar"), {1080, 5880, 1575, 375}, C::ListFrame};
    p.eliminar = {QStringLiteral("cmdEliminar"), QStringLiteral("Eliminar"), {1080, 6360, 1575, 375}, C::ListFrame};
    p.listSalir = {win::arrayName(QStringLiteral("cmdsalir"), 0), QStringLiteral("Salir"),
                   {1080, 6840, 1575, 375}, C::ListFrame};
    p.newGuardar = {win::arrayName(QStringLiteral("cmdsalir"), 1), QStringLiteral("Guardar"),
                    {600, 6120, 1335, 495}, C::DetailFrame};
    p.editGuardar = {QStringLiteral("cmdguardar"), QStringLiteral("Guardar"), {600, 6120, 1335, 495},
                     C::DetailFrame};
    p.detailSalir = {QStringLiteral("cmdCancel"), QStringLiteral("Salir"), {2400, 6120, 1335, 495},
                     C::DetailFrame};
    return p;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent, double left, double top,
                 double width, double height)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    twips::setGeometry(box, left, top, width, height);
    return box;
}

}  // namespace

FrmAusInterna::FrmAusInterna()
    : ListDetailForm(QStringLiteral("FrmAusInterna"), QStringLiteral("Auscultación Internas"), 11370, 8040,
                     ausInternaParams())
{
    QGroupBox* detail = detailFrame();
    QGroupBox* especular = frame(win::arrayName(QStringLiteral("FraAusInt"), 1), QStringLiteral("Examen Especular"),
                                 detail, 120, 240, 3855, 1935);
    QGroupBox* tacto = frame(QStringLiteral("Frame2"), QStringLiteral("Toco/Tacto"), detail, 120, 2640, 3855, 3015);
    QGroupBox* esquema = frame(win::arrayName(QStringLiteral("FraAusInt"), 3),
                               QStringLiteral("Esquema de patología vazarilógica en útero y cuello"), detail,
                               4080, 120, 6855, 7095);
    for (int i = 0; i < kFindings; ++i) {
        const bool speculum = i < 3;
        QGroupBox* box = speculum ? especular : tacto;
        const double top = speculum ? 360 + 360 * i : 600 + 360 * (i - 3);
        auto* label = new QLabel(QString::fromUtf8(kFindingDefs[i].label), box);
        twips::setGeometry(label, 240, top, 1185, 285);
        MarkDiagram::fitLabel(label);
        auto* text = new QLineEdit(box);
        text->setObjectName(win::arrayName(QStringLiteral("TxtAusInt"), i));
        twips::setGeometry(text, 1440, top, 2295, 285);
        m_txt[i] = text;
        Input input;
        input.control = text;
        input.column = QString::fromUtf8(kFindingDefs[i].column);
        addInput(input);
    }

    m_diagram = new MarkDiagram(diagramConfig(), esquema, editorVars());
    m_otro = new QLineEdit(esquema);
    m_otro->setObjectName(QStringLiteral("TxtOtro"));
    m_otro->setMaxLength(50);  // the size of Otro
    twips::setGeometry(m_otro, kLabelLeft[2], paletteTop(4) - 15, 1335, 285);
    m_text2 = new QLineEdit(esquema);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->hide();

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
    c.picture = &FrmAusInterna::symbolPicture;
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
    editGuardarButton()->show();
}

// The row display. Every step that fails is passed over and the next one runs.
void FrmAusInterna::showCurrentRow()
{
    if (!hasCurrentRow())
        return;
    m_diagram->clear();
    jet::Recordset& rs = data().recordset();
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    for (const Input& input : inputs())
        guarded([&] { input.show(rs.value(input.column)); });
    m_otro->setText(QString());
    guarded([&] { m_otro->setText(columnText(rs.value(QStringLiteral("Otro")))); });

    m_numascult.reset();
    m_marksRead = false;
    guarded([&] {
        const QVariant n = rs.value(QStringLiteral("NumAscult"));
        bool ok = false;
        const qlonglong v = n.toLongLong(&ok);
        if (n.isValid() && !n.isNull() && ok && v >= std::numeric_limits<qint32>::min()
            && v <= std::numeric_limits<qint32>::max())
            m_numascult = qint32(v);
    });
    keepShownRow();
    if (m_numascult) {
        data3().setRecordSource(QStringLiteral("Select * from IconoAscultacion WHERE NumAscult = ")
                                + QString::number(*m_numascult));
        guarded([&] {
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
void FrmAusInterna::agregar()
{
    setTopTw(0);
    m_diagram->clear();
    ListDetailForm::agregar();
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
            MarkDiagram::addMarkRows(data3().recordset(), key, m_text2->text(), marks);
    } else if (m_numascult && m_marksRead) {
        m_diagram->saveStoredMarks(data3().recordset(), key, *m_numascult);
    }
}

// Every way back to the list view leaves an empty diagram and hides the edit Guardar.
void FrmAusInterna::setDetailShown(bool shown)
{
    if (!shown) {
        editGuardarButton()->hide();
        m_diagram->clear();
    }
    ListDetailForm::setDetailShown(shown);
}

// The palette's symbols, 16 x 16 pixels each, drawn in simple clinical signs.
QPixmap FrmAusInterna::symbolPicture(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 20, 30), dark(40, 40, 40), pink(240, 150, 160);
    auto pen = [&](const QColor& c, double w) { p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap)); };
    auto dots = [&](const QColor& c, std::initializer_list<QPointF> at, double r) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        for (const QPointF& d : at)
            p.drawEllipse(d, r, r);
    };
    switch (index) {
    case 0:  // Angioma: a red spot
        pen(QColor(120, 0, 10), 1);
        p.setBrush(red);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        break;
    case 1:  // Colpitis: red dots on pink
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 215));
        p.drawRect(QRectF(1, 1, 14, 14));
        dots(red, {{4, 4}, {11, 4}, {8, 8}, {4, 12}, {11, 12}}, 1.6);
        break;
    case 2:  // Ectopía: the lower half of a red disc
        pen(red, 1.2);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setBrush(red);
        p.drawChord(QRectF(2, 2, 12, 12), 180 * 16, 180 * 16);
        break;
    case 3:  // Ectropión: a thick red ring
        pen(red, 3);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case 4:  // Epitelio blanco: a white patch
        pen(dark, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        break;
    case 5: {  // Erosión: a ragged orange patch
        pen(QColor(170, 80, 0), 1);
        p.setBrush(QColor(250, 150, 40));
        p.drawPolygon(QPolygonF({{2, 6}, {6, 2}, {9, 4}, {14, 3}, {13, 9}, {14, 13}, {8, 12}, {3, 14}}));
        break;
    }
    case 6:  // Granuloma: a pink knob of three lobes
        pen(QColor(160, 60, 90), 1);
        p.setBrush(pink);
        p.drawEllipse(QRectF(1, 5, 8, 8));
        p.drawEllipse(QRectF(7, 5, 8, 8));
        p.drawEllipse(QRectF(4, 1, 8, 8));
        break;
    case 7:  // Hiper vascularización: branching vessels
        pen(red, 1.5);
        p.drawLine(QPointF(8, 15), QPointF(8, 8));
        p.drawLine(QPointF(8, 8), QPointF(3, 2));
        p.drawLine(QPointF(8, 8), QPointF(13, 2));
        p.drawLine(QPointF(8, 11), QPointF(2, 9));
        p.drawLine(QPointF(8, 11), QPointF(14, 9));
        break;
    case 8:  // Imagen en anillo: a dark ring around a white centre
        pen(dark, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        break;
    case 9:  // Petequia: scattered pinpoints
        dots(red, {{3, 3}, {12, 5}, {6, 9}, {11, 12}, {3, 13}, {8, 3}}, 1.1);
        break;
    case 10:  // Pólipo: a head on a stalk
        pen(QColor(110, 40, 130), 1.6);
        p.drawLine(QPointF(8, 15), QPointF(8, 9));
        p.setBrush(QColor(180, 110, 200));
        p.drawEllipse(QRectF(3.5, 1.5, 9, 8));
        break;
    case 11: {  // Imagen en gota: a drop
        QPainterPath drop(QPointF(8, 1));
        drop.cubicTo(QPointF(12, 7), QPointF(14, 10), QPointF(8, 15));
        drop.cubicTo(QPointF(2, 10), QPointF(4, 7), QPointF(8, 1));
        pen(QColor(20, 60, 160), 1);
        p.setBrush(QColor(90, 150, 230));
        p.drawPath(drop);
        break;
    }
    case 12: {  // Leucoplaquia: a white plaque with a rough edge
        pen(Qt::black, 1.2);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{2, 4}, {5, 2}, {8, 4}, {12, 2}, {14, 7}, {12, 13}, {7, 12}, {3, 14}, {1, 9}}));
        break;
    }
    case 13:  // Mosaico: a grid of tiles
        pen(QColor(120, 70, 20), 1);
        p.setBrush(QColor(230, 190, 140));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(1.5 + c * 4.5, 1.5 + r * 4.5, 4, 4));
        break;
    case 14: {  // Mucosa artrófica: thin pale waves
        pen(QColor(200, 120, 140), 1.2);
        for (double y : {4.0, 8.0, 12.0}) {
            QPainterPath wave(QPointF(1, y));
            wave.cubicTo(QPointF(4, y - 3), QPointF(6, y + 3), QPointF(8, y));
            wave.cubicTo(QPointF(10, y - 3), QPointF(12, y + 3), QPointF(15, y));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
        break;
    }
    case 15:  // Puntilleo: a regular stipple
        dots(Qt::black, {{3, 3}, {8, 3}, {13, 3}, {3, 8}, {8, 8}, {13, 8}, {3, 13}, {8, 13}, {13, 13}}, 1.2);
        break;
    case 16: {  // SECG: the letter S in a green box
        pen(QColor(0, 110, 50), 1);
        p.setBrush(QColor(200, 240, 210));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("S"));
        break;
    }
    case 17: {  // Carcinoma: a black spiked mass
        QPolygonF star;
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8, r = (k % 2) ? 3.2 : 7.2;
            star << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(star);
        break;
    }
    case 18:  // Toma de biopsia: a target with a cross
        pen(QColor(0, 70, 200), 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        break;
    case 19:  // Ulceración: a crater
        pen(QColor(90, 40, 10), 1);
        p.setBrush(QColor(150, 80, 30));
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(240, 200, 150));
        p.drawEllipse(QRectF(5, 5.5, 6, 5));
        break;
    case 20: {  // Vasos anómalos: a twisted vessel
        pen(QColor(150, 0, 60), 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{1, 12}, {4, 4}, {7, 12}, {10, 4}, {13, 12}, {15, 6}}));
        break;
    }
    case 21: {  // the symbol the user names: a question mark
        pen(QColor(90, 0, 140), 1);
        p.setBrush(QColor(235, 215, 250));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 22:  // Quistes Naboth: small yellow cysts
        pen(QColor(150, 120, 0), 1);
        p.setBrush(QColor(250, 220, 60));
        p.drawEllipse(QRectF(1.5, 2, 7, 7));
        p.drawEllipse(QRectF(8, 7.5, 6.5, 6.5));
        break;
    case 23:  // Zona iodonegativa: a hatched yellow field
        pen(QColor(160, 130, 0), 1);
        p.setBrush(QColor(255, 240, 150));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setClipRect(QRectF(1.5, 1.5, 13, 13));
        for (double k = -8; k <= 8; k += 4)
            p.drawLine(QPointF(2 + k, 14), QPointF(14 + k, 2));
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        break;
    case 24:  // Condiloma: a green cauliflower
        pen(QColor(20, 100, 20), 1);
        p.setBrush(QColor(110, 190, 90));
        for (const QPointF& c : {QPointF(5, 6), QPointF(11, 6), QPointF(8, 3.5), QPointF(5, 11), QPointF(11, 11),
                                 QPointF(8, 9)})
            p.drawEllipse(c, 3.2, 3.2);
        break;
    default: break;
    }
    return pixmap;
}
