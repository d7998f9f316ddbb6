/*
 * Builds the pregnancy-routine sheet: a ruled grid of 17 rows, each with exam and week labels, a
 * free-text date field and a read-only result cell. Through SingleRecordForm it binds those fields
 * to the columns of one Rutina row. A click on a result cell disables the sheet, puts the row
 * number into the shared context and opens FrmResumen on that cell's text; the editor then writes
 * the text back. The buttons save the row, leave, or delete the stored routine and blank the
 * sheet.
 */
#include "frmrutinaemb.h"

#include "frmresumen.h"
#include "jet/jet.h"
#include "shell/context.h"
#include "win/controls.h"
#include "win/dates.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QAccessible>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace {

// Handed to SingleRecordForm: the start of the row query and, of the rows it returns, the choice
// of the last one to show.
const SingleRecordForm::Params kParams{.rowQuery = QStringLiteral("SELECT * from Rutina where ID="),
                                       .shownRow = SingleRecordForm::ShownRow::Last};

struct RowDef {
    const char* exam;
    const char* week;
    const char* column;  // the date column; the result column adds an R
    int weekLabel;       // index in LblRut
};

// One entry per sheet row, in display order. The week labels take LblRut indices 26 to 36 for the
// first eleven rows, then 25 down to 20. Together with the exam labels (3 to 19) and the titles
// (0, 1, 2, 37), every LblRut index from 0 to 37 is used once.
constexpr RowDef kRowDefs[FrmRutinaEmb::kRows] = {
    {"Hgb/Hto", "7", "Hgb", 26},
    {"Glucema", "7", "Gluce", 27},
    {"Urinemia", "8", "Urine", 28},
    {"VDRL", "8", "VDRL", 29},
    {"Toxoplasmosis", "8", "Toxo", 30},
    {"Grupo y Factor Sanguíneo", "8", "Grupo", 31},
    {"Rubeola", "8", "Rubeola", 32},
    {"Chagas", "8", "Chagas", 33},
    {"Sereología pata HIV", "8", "Sereolo", 34},
    {"Hepatitis B", "8", "Hepatitis", 35},
    {"1ra. Ecografía fetal ó ultrasonido", "11 a14", "Eco1", 36},
    {"2da. Ecografía fetal ó ultrasonido", "18 a 24", "Eco2", 25},
    {"Curso psicoprofiláctico", "30", "Curso", 24},
    {"3ra Ecografía ó ultrasonido", "30 a 34", "Eco3", 23},
    {"2do Monitoreo fetal", "38", "Segundo", 22},
    {"3er. Monitoreo fetal", "39", "Tercero", 21},
    {"4to. Monitoreo fetal", "40", "Cuarto", 20},
};

// A captioned control of the sheet: its index in its control array, its caption, its left and
// right edges.
struct CaptionDef {
    int index;
    const char* caption;
    double left, right;
};

// The ultrasound rows stand out in pale lilac.
bool ultrasoundRow(int row)
{
    // Rows 10, 11 and 13 are the three ultrasound exams (Eco1, Eco2, Eco3); both their band and
    // their date field are tinted.
    return row == 10 || row == 11 || row == 13;
}

const QColor kLilac(254, 233, 250);
const QColor kHeaderBand(194, 216, 248);
const QColor kHeaderText(0, 0, 128);

constexpr double kRowTop = 720;
constexpr double kRowStep = 360;
constexpr double kRowHeight = 375;

double rowTop(int row)
{
    // Row 0 starts at 720 twips, under the header band at 360. Row 16 starts at 720 + 360 × 16 =
    // 6480 and ends at 6855, above the buttons at 6960.
    return kRowTop + kRowStep * row;
}

QFrame* filledShape(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setFrameShape(QFrame::NoFrame);
    // A frameless frame filled with its palette's Window colour. It serves both for the row bands
    // and, one pixel thick, for the ruling lines.
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, colour);
    shape->setPalette(palette);
    return shape;
}

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

ResultCell::ResultCell(QWidget* parent) : QPlainTextEdit(parent)
{
    // Read-only, so the user changes the text only through the result editor. Tab moves focus
    // instead of inserting a tab.
    setReadOnly(true);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);  // one line shows in a cell of one row's height
}

void ResultCell::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first. Click is then raised only for the left button released over the
    // viewport, so a press dragged out of the cell and released elsewhere opens nothing.
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
        emit Click();
}

FrmRutinaEmb::FrmRutinaEmb(ModuleContext& context)
    : SingleRecordForm(context, QString::fromUtf8(kName), QStringLiteral("Rutina de Embarazo"), 9660, 7560, kParams),
      FraRutina(new QFrame(client()))
{

    FraRutina->setObjectName(QStringLiteral("FraRutina"));
    FraRutina->setFrameShape(QFrame::NoFrame);
    twips::setGeometry(FraRutina, 0, 0, 9615, 7095);
    buildSheet();

    constexpr CaptionDef kButtons[] = {
        {3, "Nuevo Embarazo", 1080, 3015}, {1, "Guardar", 6720, 8055}, {0, "Salir", 8160, 9495}};
    // Only indices 0, 1 and 3 exist, hence the map. Each button's index is captured by value and
    // routed to Command1_Click.
    for (const CaptionDef& b : kButtons) {
        auto* button = win::make<QPushButton>(client(), win::arrayName(QStringLiteral("Command1"), b.index),
                                              QString::fromUtf8(b.caption), {b.left, 6960, b.right - b.left, 375});
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { Command1_Click(index); });
        m_command1[b.index] = button;
    }

    // Down the sheet, a row's date before its result, then the buttons from left to right.
    for (int i = 0; i < kRows; ++i) {
        // setTabOrder links pairs: row i's date follows row i−1's result, and row i's result
        // follows its date. This gives date, result, date, result down all 17 rows.
        if (i > 0)
            setTabOrder(m_txtRes[i - 1], m_text1[i]);
        setTabOrder(m_text1[i], m_txtRes[i]);
    }
    // From the last result on to "Nuevo Embarazo", "Guardar" and "Salir".
    win::setTabOrder({m_txtRes[kRows - 1], m_command1[3], m_command1[1], m_command1[0]});

    // Guardar writes the dates, the record date, then the results; the load reads the dates and
    // the results in the same order.
    std::vector<ColumnBinding> bindings;
    QStringList loadOrder;
    for (int i = 0; i < kRows; ++i) {
        const QString column = QString::fromUtf8(kRowDefs[i].column);
        bindings.push_back(bind::text(column, m_text1[i]));
        loadOrder << column;
    }
    // "Fecha" has a load step that does nothing and a save step that always gives today's date as
    // text in the form "dd,MM,yyyy". It is not in loadOrder, so it is written but never read back.
    bindings.push_back(bind::value(
        QStringLiteral("Fecha"), [](const QVariant&) {},
        []() -> std::optional<QVariant> { return win::today().toString(QStringLiteral("dd,MM,yyyy")); }));
    for (int i = 0; i < kRows; ++i) {
        // The result column is the date column with R added, e.g. "Hgb" and "HgbR".
        const QString column = QString::fromUtf8(kRowDefs[i].column) + QLatin1Char('R');
        // ResultCell is a QPlainTextEdit, so the plain-text binding serves it.
        bindings.push_back(bind::text(column, static_cast<QPlainTextEdit*>(m_txtRes[i])));
        loadOrder << column;
    }
    // loadOrder lists the 34 columns read on load: the 17 date columns, then the 17 result
    // columns.
    setBindings(std::move(bindings), loadOrder);
}

void FrmRutinaEmb::buildSheet()
{
    // Shapes first, the ruling over them, then the labels and the cells.
    twips::setGeometry(filledShape(FraRutina, QStringLiteral("ShpEncabezado"), kHeaderBand), 120, 360, 9375, 375);
    for (int i = 0; i < kRows; ++i) {
        QFrame* band = filledShape(FraRutina, win::arrayName(QStringLiteral("ShpRut"), i),
                                   ultrasoundRow(i) ? kLilac : QColor(Qt::white));
        twips::setGeometry(band, 120, rowTop(i), 3735, kRowHeight);
    }
    int line = 0;
    // Nineteen horizontal lines, from 360 to 6840 in steps of 360: one above the header and one
    // under each row. They take LnRut 0 to 18, and the five vertical lines that follow take 19 to
    // 23.
    for (double y = 360; y <= 6840; y += kRowStep)
        twips::setGeometry(filledShape(FraRutina, win::arrayName(QStringLiteral("LnRut"), line++), Qt::black), 120, y,
                           9360, twips::kPerPixel);
    for (double x : {120, 3000, 3840, 4920, 9480})
        twips::setGeometry(filledShape(FraRutina, win::arrayName(QStringLiteral("LnRut"), line++), Qt::black), x, 360,
                           twips::kPerPixel, 6480);

    auto label = [&](int index, const QString& caption, double left, double top, double right) {
        auto* l = new QLabel(caption, FraRutina);
        l->setObjectName(win::arrayName(QStringLiteral("LblRut"), index));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label is 15 twips narrower than its column, so the text stays clear of the ruling
        // line on its right.
        twips::setGeometry(l, left, top, right - left - 15, kRowHeight);
        return l;
    };

    QFont title(QStringLiteral("MS Sans Serif"));
    title.setPointSizeF(8.25);
    title.setBold(true);
    constexpr CaptionDef kTitles[] = {
        {0, "Examen", 1440, 3000}, {1, "Semana", 3120, 3960}, {2, "Fecha", 3960, 4920}, {37, "Resumen", 6720, 9480}};
    for (const CaptionDef& t : kTitles) {
        QLabel* l = label(t.index, QString::fromUtf8(t.caption), t.left, 360, t.right);
        l->setFont(title);
        // The WindowText role gives the title its navy text colour.
        setBackground(l, QPalette::WindowText, kHeaderText);
    }

    for (int i = 0; i < kRows; ++i) {
        const RowDef& r = kRowDefs[i];
        const double top = rowTop(i);
        label(3 + i, QString::fromUtf8(r.exam), 600, top, 3000);
        const QString week = QString::fromUtf8(r.week);
        // Week texts with a space, such as "11 a14", are ranges and start further left at 3120;
        // single weeks start at 3360.
        label(r.weekLabel, week, week.contains(u' ') ? 3120 : 3360, top, 3840);

        auto* date = new QLineEdit(FraRutina);
        date->setObjectName(win::arrayName(QStringLiteral("Text1"), i));
        twips::setGeometry(date, 3840, top, 1095, kRowHeight);
        if (ultrasoundRow(i))
            setBackground(date, QPalette::Base, kLilac);
        m_text1[i] = date;

        auto* result = new ResultCell(FraRutina);
        result->setObjectName(win::arrayName(QStringLiteral("txtRes"), i));
        twips::setGeometry(result, 4920, top, 4575, kRowHeight);
        // i is captured by value, so each cell reports its own row.
        connect(result, &ResultCell::Click, this, [this, i] { txtRes_Click(i); });
        m_txtRes[i] = result;
    }
    m_text1[0]->setToolTip(QStringLiteral("De doble click para ver resumen"));
}

void FrmRutinaEmb::ownLoadSteps()
{
    setTopTw(250);
    centre();
}

void FrmRutinaEmb::Command1_Click(int index)
{
    switch (index) {
    // Index 2 has no button and falls to the default like any other index.
    case 0: unloadAndShowTree(); break;
    case 1: saveRow(); break;
    case 3: newPregnancy(); break;
    default: break;
    }
}

void FrmRutinaEmb::newPregnancy()
{
    // Whatever the answer, showTree runs at the end; "No" only skips the delete and the blanking.
    if (win::MsgBox(QStringLiteral("¿Realmente desea borrar esta rutina?"), win::vbYesNo | win::vbQuestion)
        == win::vbYes) {
        bool deleted = true;
        if (!recordset()) {
            // The stored routine was never read, so it cannot be deleted and the sheet stays.
            reportFailure(QStringLiteral("No se pudo borrar la rutina"),
                          QStringLiteral("No se pudo leer el registro del paciente."));
            deleted = false;
        } else if (rowPresent()) {
            // Only a row still current: after a delete the next Guardar adds a new row.
            deleted =
                tryDatabase(QStringLiteral("No se pudo borrar la rutina"), [this] { recordset()->deleteCurrent(); });
        }
        if (deleted) {
            for (int i = 0; i < kRows; ++i) {
                // Dates become a single space and results become empty.
                m_text1[i]->setText(QStringLiteral(" "));
                m_txtRes[i]->setPlainText(QString());
            }
        }
    }
    showTree();
}

void FrmRutinaEmb::txtRes_Click(int row)
{
    // Keeps the index inside m_txtRes.
    if (row < 0 || row >= kRows)
        return;
    auto* editor = context().windows().load<FrmResumen>();
    // The sheet takes no input until the editor's "Cerrar".
    setEnabled(false);
    // FrmResumen's "Cerrar" finds the row in this text, e.g. "4" for the fifth row.
    context().indiceres = QString::number(row);
    editor->Text1()->setPlainText(m_txtRes[row]->toPlainText());
    // The editor's text is the cell's: it is named as the cell is.
    if (QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(m_txtRes[row]))
        editor->Text1()->setAccessibleName(cell->text(QAccessible::Name));
    editor->show();
    // Inside an MDI area the editor also becomes the active subwindow; raise alone covers the case
    // without one.
    if (QMdiArea* area = editor->mdiArea())
        area->setActiveSubWindow(editor);
    editor->raise();
    // Focus goes to the editor's text so typing lands there at once.
    editor->Text1()->setFocus();
}
