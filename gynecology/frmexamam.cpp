/*
 * Builds the breast-diagram window around a MarkDiagram editor that diagramConfig configures with
 * skin ovals, nipples, a cover shape and a three-symbol palette. On load it places the marks kept
 * in the context's esquema. Its two buttons share one place, and FrmMamas makes one of them
 * visible before showing the window. "Cerrar" copies the shown marks back into esquema for an
 * examination not yet saved, while "Guardar" hands the diagram to FrmMamas::saveStoredDiagram.
 * m_closedByButton tells onUnload whether the window left through a button or through the close
 * box that a refused save adds.
 */
#include "frmexamam.h"

#include "frmmamas.h"
#include "shell/context.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The window is fixed in place, with no caption buttons and no close box; load does the
// positioning.
ChildWindow::Style examamStyle()
{
    ChildWindow::Style s;
    s.closeBox = false;
    s.captionButtons = false;
    s.movable = false;
    s.disableTreeOnLoad = false;
    s.centreOnLoad = false;
    return s;
}

// A place in twips as esquema keeps it: rounded to the nearest integer, halves to the even one.
std::int16_t rounded(float twips)
{
    // nearbyint follows the current rounding mode, which is round-half-to-even by default: 2.5
    // gives 2, 3.5 gives 4 and 1234.6 gives 1235. Values beyond the int16 range are clamped, so
    // 40000.0 becomes 32767.
    const double r = std::nearbyint(double(twips));
    return std::int16_t(std::clamp(r, double(std::numeric_limits<std::int16_t>::min()),
                                   double(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

FrmExaMam::FrmExaMam(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Examen Mamas"), 7035, 5700, examamStyle())
{
    m_frame = new QGroupBox(client());
    m_frame->setObjectName(QStringLiteral("Frame1"));
    twips::setGeometry(m_frame, 0, 0, 6975, 5655);
    // The editor's variables come from the context's memory for this window, which the header
    // describes as what is kept while the window is closed.
    m_diagram = new MarkDiagram(diagramConfig(), m_frame, context, context.memory<FrmExaMam>());
    // Each symbol of the palette is named by its label.
    for (int i = 0; i < kSymbols; ++i) {
        auto* symbol = m_frame->findChild<QWidget*>(win::arrayName(QStringLiteral("Imgmam"), i));
        auto* label = m_frame->findChild<QLabel*>(win::arrayName(QStringLiteral("LblExa"), i));
        if (symbol && label)
            symbol->setAccessibleName(label->text());
    }

    m_cmdacep = new QPushButton(QStringLiteral("Cerrar"), m_frame);
    m_cmdacep->setObjectName(QStringLiteral("cmdacep"));
    // Cerrar and Guardar share the same rectangle. cmdguardar starts hidden, and FrmMamas sets
    // which button is visible before it shows this window.
    twips::setGeometry(m_cmdacep, 4200, 5040, 1215, 375);
    m_cmdguardar = new QPushButton(QStringLiteral("Guardar"), m_frame);
    m_cmdguardar->setObjectName(QStringLiteral("cmdguardar"));
    twips::setGeometry(m_cmdguardar, 4200, 5040, 1215, 375);
    m_cmdguardar->hide();
    connect(m_cmdacep, &QPushButton::clicked, this, &FrmExaMam::cmdacep_Click);
    connect(m_cmdguardar, &QPushButton::clicked, this, &FrmExaMam::cmdguardar_Click);
}

void FrmExaMam::load()
{
    ChildWindow::load();
    setTopTw(500);
    centre();
    for (int i = 0; i < kSlots; ++i) {
        // A slot whose Alto is zero or less counts as empty. Any other slot, such as one written
        // by Cerrar, is placed back, so reopening the diagram of an unsaved examination shows the
        // marks kept earlier.
        const BreastMark& e = context().esquema[i];
        if (e.Alto > 0)
            m_diagram->placeStoredMark(i, e.Alto, e.Izq, e.Imagen);
    }
}

MarkDiagram::Config FrmExaMam::diagramConfig()
{
    using Shape = MarkDiagram::Shape;
    MarkDiagram::Config c;
    c.frameName = win::arrayName(QStringLiteral("FraExa"), 10);
    c.frameLeft = 120;
    c.frameTop = 360;
    c.frameWidth = 6615;
    c.frameHeight = 3495;
    c.zone.discs = {{1957.5, 1597.5, 997.5}, {4237.5, 1597.5, 997.5}};
    c.zone.yAbove = 1597.5;
    auto filled = [](Shape s, QColor colour) {
        s.fill = colour;
        s.outline = false;
        return s;
    };
    const QColor skin(255, 224, 192), nipple(255, 192, 128);
    // Back to front.
    c.drawing = {
        filled(Shape::oval(QStringLiteral("ShpMam_2"), 1800, 2280, 255, 135), nipple),
        filled(Shape::oval(QStringLiteral("ShpMam_0"), 960, 600, 1995, 2175), skin),
        filled(Shape::oval(QStringLiteral("ShpMam_4"), 1800, 2280, 255, 135), nipple),
        filled(Shape::oval(QStringLiteral("ShpMam_1"), 3360, 600, 1995, 2175), skin),
        filled(Shape::oval(QStringLiteral("ShpMam_3"), 4200, 2280, 255, 135), nipple),
    };
    // Unlike the ovals, the cover is painted with the background colour and stays in front of
    // them.
    Shape cover = Shape::rectangle(QStringLiteral("Shape1"), 600, 600, 5295, 855);
    cover.fillWithBackground = true;
    cover.outline = false;
    cover.inFront = true;
    c.drawing.push_back(cover);
    c.paletteName = QStringLiteral("Imgmam");
    c.labelName = QStringLiteral("LblExa");
    // Palette index i pairs labels[i] with symbolLeft[i] and labelLeft[i]. The symbols sit at top
    // 4080 and their labels at 4200, 120 twips lower.
    const char* const labels[kSymbols] = {"Retracción", "Nódulo", "Úlcera"};
    const double symbolLeft[kSymbols] = {600, 2640, 4920};
    const double labelLeft[kSymbols] = {1320, 3360, 5520};
    for (int i = 0; i < kSymbols; ++i) {
        MarkDiagram::Symbol s;
        s.left = symbolLeft[i];
        s.top = 4080;
        s.label = QString::fromUtf8(labels[i]);
        s.labelLeft = labelLeft[i];
        s.labelTop = 4200;
        s.labelWidth = 1200;
        c.palette.push_back(s);
    }
    c.picture = [](int index) { return symbols::picture(symbols::Palette::Mamas, index); };
    c.noDropName = QStringLiteral("Image1");
    c.slotCount = kSlots;
    c.lastSearched = 8;
    c.menuName = QStringLiteral("MenuE");
    return c;
}

// "Cerrar": the diagram shown into esquema, slot by slot.
void FrmExaMam::cmdacep_Click()
{
    std::array<BreastMark, kSlots>& esquema = context().esquema;
    // Every slot is emptied first, so a mark removed in the diagram does not survive from an
    // earlier Cerrar.
    esquema.fill(BreastMark{});
    for (const MarkDiagram::Mark& m : m_diagram->visibleMarks()) {
        // A mark whose slot lies outside 0..12 has no place in esquema and is dropped.
        if (m.slot < 0 || m.slot >= kSlots)
            continue;
        esquema[m.slot] = {std::int16_t(m.slot), rounded(m.top), rounded(m.left), m.symbol};
    }
    m_diagram->clear();
    // FrmMamas is looked up before unload so it can be shown afterwards. m_closedByButton is set
    // before unload so that onUnload does not treat this as a close-box exit.
    FrmMamas* mamas = context().windows().find<FrmMamas>();
    m_closedByButton = true;
    unload();
    if (mamas)
        mamas->show();
}

// "Guardar": the marks of the stored examination written at once. A refused save keeps the window
// open with the diagram as it is, and gives it a close box: a database that keeps refusing never
// traps the user, who leaves without the marks (the box said they were not saved).
void FrmExaMam::cmdguardar_Click()
{
    FrmMamas* mamas = context().windows().find<FrmMamas>();
    // With no FrmMamas open, the save is skipped and the window simply closes.
    if (mamas && !mamas->saveStoredDiagram(*m_diagram)) {
        addCloseBox();
        return;
    }
    m_closedByButton = true;
    unload();
    if (mamas) {
        mamas->show();
        // viewDiagram disabled Ver Esquema before opening this window; it is enabled again here.
        mamas->command5()->setEnabled(true);
    }
}

// Left by the close box after a refused "Guardar": back to the examination, as "Guardar" goes.
void FrmExaMam::onUnload()
{
    ChildWindow::onUnload();
    // examamStyle starts with no close box, so this path runs only once the style reports one and
    // the window was not left through a button.
    if (m_closedByButton || !style().closeBox)
        return;
    // An examination window that is itself unloading is not shown again.
    if (FrmMamas* mamas = context().windows().find<FrmMamas>(); mamas && !mamas->isUnloading()) {
        mamas->show();
        mamas->command5()->setEnabled(true);
    }
}
