/*
 * Builds and runs the mark-diagram editor. A DropFrame paints the back shapes under the slot
 * labels, and an optional FrontShapes overlay paints the front shapes above them. SlotImage and
 * SymbolImage presses reach pressMark and pressSymbol, which start a drag through startDrag. The
 * frame's drag events come back as dragOverFrame and dropOnFrame in twips, and the drop fills the
 * first free slot. The shared Memory carries the dragged symbol, the grab offsets and the slot of
 * the open menu from one call to the next, and stored marks go to and from rows with the columns
 * ID, Icono, Alto, Izq and Imagen.
 */
#include "markdiagram.h"

#include "jet/jet.h"
#include "shell/failurereason.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace {

// The innermost living ScriptedDrags, or null when drags run through the toolkit; each instance
// links to the one it replaced.
MarkDiagram::ScriptedDrags* g_scriptedDrags = nullptr;

bool isOurDrag(const QMimeData* mime)
{
    // Null mime data counts as foreign, so every target refuses it.
    return mime && mime->hasFormat(MarkDiagram::mimeType());
}

// A number read from a mark row; none for no value or one that is no number.
std::optional<double> number(const QVariant& v)
{
    // An invalid or null value, a text that is no number, an infinity and a NaN all give none;
    // callers then skip the row or fall back to 0.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

double pixelsToTwips(double pixels)
{
    // Widget event positions arrive in pixels, while the zone, the shapes and the marks are kept
    // in twips.
    return pixels * twips::kPerPixel;
}

// A widget at a place in twips; places far outside any window (stored by other software) are
// held to what the pixel coordinates can take.
void placeWidget(QWidget* widget, double left, double top, double width, double height)
{
    // A non-finite coordinate becomes 0 and any other is held to ±1e6 twips; the width and height
    // pass unchanged.
    auto tame = [](double v) { return std::isfinite(v) ? std::clamp(v, -1.0e6, 1.0e6) : 0.0; };
    twips::setGeometry(widget, tame(left), tame(top), width, height);
}

void paintShapes(QPainter& painter, const std::vector<MarkDiagram::Shape>& shapes, bool front, const QColor& background)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by 1/kPerPixel lets the shapes be drawn in their own twips; save and restore keep
    // this scale and the brush out of the widget's later painting.
    painter.scale(1.0 / twips::kPerPixel, 1.0 / twips::kPerPixel);
    for (const MarkDiagram::Shape& s : shapes) {
        // Each call paints one layer: DropFrame passes false under the marks, FrontShapes passes
        // true above them.
        if (s.inFront != front)
            continue;
        QPen pen(Qt::black);
        // A cosmetic pen keeps the outline 1.2 pixels wide whatever the twips scale.
        pen.setCosmetic(true);
        pen.setWidthF(1.2);
        painter.setPen(s.outline ? pen : QPen(Qt::NoPen));
        // fillWithBackground takes precedence over fill, so such a shape covers what lies under it
        // in the frame's inside colour.
        if (s.fillWithBackground)
            painter.setBrush(background);
        else if (s.fill)
            painter.setBrush(*s.fill);
        else
            painter.setBrush(Qt::NoBrush);
        // For ovals and rectangles the four fields hold left, top, width and height, which is the
        // order QRectF takes; lines read the same fields as two end points.
        const QRectF box(s.x1, s.y1, s.x2, s.y2);
        switch (s.kind) {
        case MarkDiagram::Shape::Kind::Oval: painter.drawEllipse(box); break;
        case MarkDiagram::Shape::Kind::Rectangle: painter.drawRect(box); break;
        case MarkDiagram::Shape::Kind::Line: painter.drawLine(QLineF(s.x1, s.y1, s.x2, s.y2)); break;
        }
    }
    painter.restore();
}

// The colour a frame's inside shows: the frame as the style draws it over what lies behind it,
// the inside of the frames that hold it or the window's background.
QColor insideColour(const QWidget* widget)
{
    const auto* frame = qobject_cast<const QGroupBox*>(widget);
    const QWidget* parent = widget->parentWidget();
    // A window, an auto-filled widget or an MDI sub-window paints its own ground and ends the
    // recursion with its palette's background role; any other widget asks its parent.
    const bool ground =
        widget->isWindow() || widget->autoFillBackground() || qobject_cast<const QMdiSubWindow*>(widget);
    const QColor behind = parent && !ground ? insideColour(parent) : widget->palette().color(widget->backgroundRole());
    // A widget that is no group box, or an empty one, shows just what lies behind it.
    if (!frame || frame->size().isEmpty())
        return behind;
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.textAlignment = frame->alignment();
    option.subControls =
        QStyle::SC_GroupBoxFrame | (frame->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    if (frame->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // The style draws the group box onto an image prefilled with the colour behind it, and the
    // pixel at the centre of the contents rect is what the style leaves inside.
    QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(behind);
    {
        QPainter painter(&image);
        frame->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, frame);
    }
    const QPoint centre = frame->contentsRect().center();
    return image.rect().contains(centre) ? image.pixelColor(centre) : behind;
}

// The drop frame: the drawing behind the marks, and the drag events in its twips.
class DropFrame : public QGroupBox {
public:
    DropFrame(MarkDiagram* editor, const QString& caption, QWidget* parent)
        : QGroupBox(caption, parent), m_editor(editor)
    {
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Border and title come first, then the back shapes; the mark labels are children, so they
        // show above both.
        QGroupBox::paintEvent(event);
        QPainter painter(this);
        paintShapes(painter, m_editor->config().drawing, false, interiorColour());
    }

public:
    // The colour the style fills the frame's inside with, which may differ from the window's
    // background: a shape filled with the background takes it, so that it hides what it covers
    // without showing a band of its own.
    QColor interiorColour() const { return insideColour(this); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Only the editor's own format is entered, and only while it has an active drag; an
        // ignored enter means the move and drop events never arrive.
        if (isOurDrag(event->mimeData()) && m_editor->dragging())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        const QPointF p = event->position();
        // The zone is judged at every move, so the cursor changes as the pointer crosses the
        // zone's edge, and a move outside it reports no drop target.
        if (isOurDrag(event->mimeData())
            && m_editor->dragOverFrame(float(pixelsToTwips(p.x())), float(pixelsToTwips(p.y()))))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (!isOurDrag(event->mimeData())) {
            event->ignore();
            return;
        }
        const QPointF p = event->position();
        // dropOnFrame checks the drag state and the last zone decision itself, so the drop is
        // accepted here even when the editor discards it.
        m_editor->dropOnFrame(float(pixelsToTwips(p.x())), float(pixelsToTwips(p.y())));
        event->acceptProposedAction();
    }

private:
    MarkDiagram* m_editor;
};

// The shapes that lie in front of the marks; mouse and drag events pass through.
class FrontShapes : public QWidget {
public:
    FrontShapes(MarkDiagram* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
    {
        // Presses pass through to the slot labels beneath, although the overlay spans the whole
        // frame.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The cast holds because build creates this overlay as a child of the DropFrame.
        paintShapes(painter, m_editor->config().drawing, true,
                    static_cast<const DropFrame*>(parentWidget())->interiorColour());
    }

private:
    MarkDiagram* m_editor;
};

// A mark slot: pressed, it is moved or offers its menu. A drag released over it is not a drop on
// the drawing, so it takes drag events and refuses them.
class SlotImage : public QLabel {
public:
    SlotImage(MarkDiagram* editor, int index, QWidget* parent) : QLabel(parent), m_editor(editor), m_index(index)
    {
        // Accepting the enter lets the label claim the drag; move and drop are then ignored, so a
        // release over a mark places nothing on top of it.
        setAcceptDrops(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        const QPointF p = event->position();
        // The position is relative to the slot, which pressMark turns into the grab offset.
        m_editor->pressMark(m_index, event->button(), pixelsToTwips(p.x()), pixelsToTwips(p.y()));
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (isOurDrag(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->ignore(); }
    void dropEvent(QDropEvent* event) override { event->ignore(); }

private:
    MarkDiagram* m_editor;
    int m_index;
};

// A palette symbol: any mouse button starts dragging it.
class SymbolImage : public QLabel {
public:
    SymbolImage(MarkDiagram* editor, int index, QWidget* parent) : QLabel(parent), m_editor(editor), m_index(index) { }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_editor->pressSymbol(m_index);
    }

private:
    MarkDiagram* m_editor;
    int m_index;
};

}  // namespace

QString MarkDiagram::mimeType()
{
    return QStringLiteral("application/x-vazari-mark");
}

// Becomes the current runner and remembers the one before it, which the destructor puts back;
// instances must therefore end in the reverse order of their construction.
MarkDiagram::ScriptedDrags::ScriptedDrags(Runner runner) : m_runner(std::move(runner)), m_previous(g_scriptedDrags)
{
    g_scriptedDrags = this;
}

MarkDiagram::ScriptedDrags::~ScriptedDrags()
{
    g_scriptedDrags = m_previous;
}

// The editor is a child of the container and is deleted with it; the context and Memory are held
// by reference and are not owned.
MarkDiagram::MarkDiagram(Config config, QWidget* container, ModuleContext& context, Memory& memory)
    : QObject(container), m_config(std::move(config)), m_context(context), m_memory(memory)
{
    build(container);
}

MarkDiagram::~MarkDiagram() = default;

void MarkDiagram::build(QWidget* container)
{
    const Config& c = m_config;
    m_frame = new DropFrame(this, c.frameCaption, container);
    m_frame->setObjectName(c.frameName);
    twips::setGeometry(m_frame, c.frameLeft, c.frameTop, c.frameWidth, c.frameHeight);

    // Every slot starts hidden, and a hidden slot is what findFreeSlot counts as free and
    // visibleMarks leaves out.
    for (int i = 0; i < c.slotCount; ++i) {
        Slot s;
        s.image = new SlotImage(this, i, m_frame);
        s.image->setObjectName(win::arrayName(c.slotName, i));
        s.image->setScaledContents(true);
        s.image->hide();
        m_slots.push_back(s);
    }
    // The overlay exists only when some shape is in front; raise puts it above the slot labels
    // created before it, its siblings.
    if (std::any_of(c.drawing.begin(), c.drawing.end(), [](const Shape& s) { return s.inFront; })) {
        m_front = new FrontShapes(this, m_frame);
        m_front->setGeometry(m_frame->rect());
        m_front->raise();
    }

    for (int i = 0; i < int(c.palette.size()); ++i) {
        const Symbol& sym = c.palette[i];
        auto* image = new SymbolImage(this, i, container);
        image->setObjectName(win::arrayName(c.paletteName, i));
        const QPixmap picture = pictureOf(i);
        image->setPixmap(picture);
        image->resize(picture.size());
        twips::move(image, sym.left, sym.top);
        m_symbols.push_back(image);
        if (sym.label) {
            auto* label = new QLabel(*sym.label, container);
            label->setObjectName(win::arrayName(c.labelName, i));
            // The label is as tall as its picture, so vertical centring lines its text up with the
            // symbol.
            twips::setGeometry(label, sym.labelLeft, sym.labelTop, sym.labelWidth, twips::fromPixels(picture.height()));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            fitLabel(label);
        }
    }
    // Kept hidden: it only holds the no-drop picture under its configured name.
    auto* noDrop = new QLabel(container);
    noDrop->setObjectName(c.noDropName);
    noDrop->setPixmap(noDropPicture());
    noDrop->hide();

    m_menu = new QMenu(QStringLiteral("Eliminar"), container);
    m_menu->setObjectName(c.menuName);
    QAction* borrarAction = m_menu->addAction(QStringLiteral("Borrar"));
    borrarAction->setObjectName(QStringLiteral("Borrar"));
    QAction* cancelar = m_menu->addAction(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    // Only Borrar is connected; Cancelar just lets the menu close.
    connect(borrarAction, &QAction::triggered, this, &MarkDiagram::eraseMark);
}

bool MarkDiagram::inZone(const Zone& zone, float x, float y)
{
    const double dx = x, dy = y;
    // Written as !(d > 0) so that a NaN difference also rejects. Example: yAbove 800 rejects y 800
    // and takes y 801.
    if (zone.yAbove && !(dy - *zone.yAbove > 0))
        return false;
    // With no discs nothing is inside. Example: a disc at (1000, 1000) of radius 500 takes (1300,
    // 1400), at distance exactly 500, because the bound is inclusive.
    return std::any_of(zone.discs.begin(), zone.discs.end(), [&](const Disc& d) {
        return std::sqrt((dx - d.cx) * (dx - d.cx) + (dy - d.cy) * (dy - d.cy)) <= d.radius;
    });
}

QPixmap MarkDiagram::noDropPicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.drawLine(QPointF(7.5, 7.5), QPointF(24.5, 24.5));
    return pixmap;
}

void MarkDiagram::fitLabel(QLabel* label)
{
    win::fitFixedLabel(label);
}

QPixmap MarkDiagram::pictureOf(int symbol) const
{
    // An index outside the palette, or no picture function, gives the no-drop picture, so a mark
    // with an unknown symbol still shows.
    if (symbol < 0 || symbol >= int(m_config.palette.size()) || !m_config.picture)
        return noDropPicture();
    return m_config.picture(symbol);
}

double MarkDiagram::markWidth(const QPixmap& picture) const
{
    // With markSize both sides take that size and the label stretches the picture; otherwise the
    // picture's own pixel width in twips.
    return m_config.markSize ? *m_config.markSize : twips::fromPixels(picture.width());
}

double MarkDiagram::markHeight(const QPixmap& picture) const
{
    return m_config.markSize ? *m_config.markSize : twips::fromPixels(picture.height());
}

void MarkDiagram::setSlot(int i, const QPixmap& picture, float top, float left, std::int16_t symbol)
{
    // The unstretched picture is kept, so a later press computes its offsets and drags with it.
    Slot& s = m_slots[i];
    s.picture = picture;
    s.symbol = symbol;
    s.top = top;
    s.left = left;
    s.image->setPixmap(picture);
    placeWidget(s.image, left, top, markWidth(picture), markHeight(picture));
    s.image->show();
}

bool MarkDiagram::findFreeSlot()
{
    // The search is capped at the last slot. Example: 20 slots and lastSearched 30 search 0..19;
    // with a negative lastSearched or no slots it finds nothing and shows the message.
    const int last = std::min(m_config.lastSearched, int(m_slots.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (m_slots[i].image->isHidden()) {
            m_memory.sig = std::int16_t(i);
            return true;
        }
    }
    // The button the message box returns is stored as text in the context's respuesta.
    const int answer = win::MsgBox(QStringLiteral("¡Ya no hay controles disponibles!"), win::vbOKOnly);
    m_context.respuesta = QString::number(answer);
    return false;
}

void MarkDiagram::clear()
{
    for (Slot& s : m_slots)
        s.image->hide();
}

bool MarkDiagram::placeStoredMark(int slot, float top, float left, int symbol)
{
    if (slot < 0 || slot >= int(m_slots.size()))
        return false;
    // The symbol is clamped to the int16 range, so an out-of-range value keeps its sign instead of
    // wrapping.
    setSlot(slot, pictureOf(symbol), top, left, std::int16_t(std::clamp(symbol, -32768, 32767)));
    return true;
}

std::vector<MarkDiagram::Mark> MarkDiagram::visibleMarks() const
{
    std::vector<Mark> marks;
    // Marks come out in slot order, so two lists of the same slots compare equal element by
    // element.
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const Slot& s = m_slots[i];
        if (!s.image->isHidden())
            marks.push_back({i, s.top, s.left, s.symbol});
    }
    return marks;
}

// A set that cannot be read further keeps the marks placed so far.
void MarkDiagram::placeStoredMarks(jet::Recordset& rows)
{
    attempt([&] {
        // An empty set, or one whose count is not positive, places nothing.
        if (rows.recordCount() <= 0)
            return;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const auto slot = number(rows.value(QStringLiteral("Icono")));
            const auto symbol = number(rows.value(QStringLiteral("Imagen")));
            // Example: Icono 3.0 passes and 3.5 is skipped; a missing Alto or Izq becomes 0, and
            // any negative slot is clamped to -1, which placeStoredMark refuses.
            if (slot && symbol && *slot == std::trunc(*slot))
                placeStoredMark(int(std::clamp(*slot, -1.0, 32767.0)),
                                float(number(rows.value(QStringLiteral("Alto"))).value_or(0)),
                                float(number(rows.value(QStringLiteral("Izq"))).value_or(0)),
                                int(std::clamp(*symbol, -1.0, 32767.0)));
        }
    });
}

void MarkDiagram::addMarkRows(jet::Recordset& rows, std::int16_t patient, const QString& keyColumn,
                              const QVariant& number, const std::vector<Mark>& marks)
{
    // Each mark gets its own AddNew edit finished by update; ID takes the patient widened to int.
    for (const Mark& m : marks) {
        jet::PendingEdit row(rows, jet::PendingEdit::AddNew);
        rows.setValue(QStringLiteral("ID"), int(patient));
        rows.setValue(keyColumn, number);
        rows.setValue(QStringLiteral("Icono"), m.slot);
        rows.setValue(QStringLiteral("Alto"), m.top);
        rows.setValue(QStringLiteral("Izq"), m.left);
        rows.setValue(QStringLiteral("Imagen"), int(m.symbol));
        row.update();
    }
}

void MarkDiagram::saveStoredMarks(jet::Recordset& rs, const QString& keyColumn, qint64 number) const
{
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const Slot& s = m_slots[i];
        // Every slot index, shown or hidden, is searched, so a row stored for a slot now hidden is
        // found. Example: number 12 and slot 3 give a criterion ending "=12 AND Icono=3".
        rs.findFirst(keyColumn + u'=' + QString::number(number) + QStringLiteral(" AND Icono=") + QString::number(i));
        const bool shown = !s.image->isHidden();
        // Four cases: shown without a row adds one; shown with a row edits its place and symbol;
        // hidden with a row deletes it; hidden without a row does nothing.
        if (shown && rs.noMatch()) {
            jet::PendingEdit row(rs, jet::PendingEdit::AddNew);
            // A new row takes the patient from the context, while addMarkRows is given it.
            rs.setValue(QStringLiteral("ID"), int(m_context.numpaciente));
            rs.setValue(keyColumn, number);
            rs.setValue(QStringLiteral("Icono"), i);
            rs.setValue(QStringLiteral("Alto"), s.top);
            rs.setValue(QStringLiteral("Izq"), s.left);
            rs.setValue(QStringLiteral("Imagen"), int(s.symbol));
            row.update();
        } else if (shown) {
            jet::PendingEdit row(rs, jet::PendingEdit::Edit);
            rs.setValue(QStringLiteral("Alto"), s.top);
            rs.setValue(QStringLiteral("Izq"), s.left);
            rs.setValue(QStringLiteral("Imagen"), int(s.symbol));
            row.update();
        } else if (!rs.noMatch()) {
            rs.deleteCurrent();
        }
    }
}

void MarkDiagram::pressSymbol(int index)
{
    m_memory.imgsel = std::int16_t(index);
    startDrag(pictureOf(index));
}

void MarkDiagram::pressMark(int slot, Qt::MouseButton button, double x, double y)
{
    if (slot < 0 || slot >= int(m_slots.size()))
        return;
    Slot& s = m_slots[slot];
    // The offsets run from the press point to the mark's centre, and place adds them back.
    // Example: a 300 by 300 mark pressed at (100, 50) gives difizq 50 and difalto 100.
    m_memory.difalto = markHeight(s.picture) / 2 - y;
    m_memory.difizq = markWidth(s.picture) / 2 - x;
    if (button == Qt::LeftButton) {
        // Hidden before the drag, so its slot is free again, and a drop outside the zone leaves
        // the mark removed.
        s.image->hide();
        m_memory.imgsel = s.symbol;
        startDrag(s.picture);
        return;
    }
    // Any other button opens the menu; eraseMark reads the slot back from indborrar.
    m_memory.indborrar = std::int16_t(slot);
    m_menu->popup(QCursor::pos());
}

void MarkDiagram::startDrag(const QPixmap& picture)
{
    // Any earlier drag state is dropped, pendingDrop included.
    m_drag = Drag{};
    m_drag.active = true;
    m_drag.picture = picture;
    // Under a ScriptedDrags the runner drives the events, and the drag stays active until
    // something calls endDrag.
    if (g_scriptedDrags) {
        if (g_scriptedDrags->m_runner)
            g_scriptedDrags->m_runner(*this, m_frame, picture);
        return;
    }
    // The drag picture is the pointer itself: the item's own picture where the drop is taken, and
    // elsewhere the picture that the last move over the drop frame chose.
    auto* mime = new QMimeData;
    mime->setData(mimeType(), QByteArray());
    // The drag pixmap is one transparent pixel; the picture travels as the cursor, which
    // dragOverFrame swaps for the no-drop picture on the ignore action.
    QPixmap nothing(1, 1);
    nothing.fill(Qt::transparent);
    // exec runs a nested event loop in which the editor may be deleted; the QPointer tells whether
    // it still exists.
    QPointer<MarkDiagram> self(this);
    m_qdrag = new QDrag(m_frame);
    m_qdrag->setMimeData(mime);
    m_qdrag->setPixmap(nothing);
    m_qdrag->setDragCursor(picture, Qt::MoveAction);
    m_qdrag->setDragCursor(picture, Qt::IgnoreAction);
    m_qdrag->exec(Qt::MoveAction, Qt::MoveAction);
    if (!self)
        return;
    // The drop is placed once the toolkit's drag has ended, so that the message of a full diagram
    // never opens inside the drag.
    m_qdrag.clear();
    // A drop outside the zone, or no drop at all, leaves pendingDrop empty and nothing is placed.
    if (m_drag.pendingDrop)
        place(float(m_drag.pendingDrop->x()), float(m_drag.pendingDrop->y()));
    // place may open a message box with its own event loop, hence the second check.
    if (self)
        endDrag();
}

bool MarkDiagram::dragOverFrame(float x, float y)
{
    if (!m_drag.active)
        return false;
    const bool inside = inZone(m_config.zone, x, y);
    const DragPicture wanted = inside ? DragPicture::Own : DragPicture::NoDrop;
    // The cursor is changed only when the choice flips, and only for the ignore action; inside the
    // zone the move is accepted and the item's picture shows.
    if (wanted != m_drag.shown) {
        m_drag.shown = wanted;
        if (m_qdrag)
            m_qdrag->setDragCursor(inside ? m_drag.picture : noDropPicture(), Qt::IgnoreAction);
    }
    return inside;
}

void MarkDiagram::dropOnFrame(float x, float y)
{
    // The decision of the last move counts, not the drop position itself.
    if (!m_drag.active || m_drag.shown == DragPicture::NoDrop)
        return;
    // During a toolkit drag the point is only stored; startDrag places it after exec returns.
    if (m_qdrag) {
        m_drag.pendingDrop = QPointF(x, y);
        return;
    }
    place(x, y);
}

void MarkDiagram::place(float x, float y)
{
    if (!findFreeSlot())
        return;
    const int i = m_memory.sig;
    const QPixmap picture = m_drag.picture;
    // Example: a 300 by 300 mark dropped at (2000, 1500) with difalto 100 and difizq 50 gets top
    // 1500 - 150 + 100 = 1450 and left 2000 - 150 + 50 = 1900.
    const double top = double(y) - markHeight(picture) / 2 + m_memory.difalto;
    const double left = double(x) - markWidth(picture) / 2 + m_memory.difizq;
    // The dragged picture and imgsel go in together, so a moved mark keeps its own and a palette
    // drag takes the symbol's.
    setSlot(i, picture, float(top), float(left), m_memory.imgsel);
}

void MarkDiagram::eraseMark()
{
    const int i = m_memory.indborrar;
    // Only hides the slot; its row goes when saveStoredMarks next runs.
    if (i >= 0 && i < int(m_slots.size()))
        m_slots[i].image->hide();
}

void MarkDiagram::endDrag()
{
    // With the state cleared, dragOverFrame and dropOnFrame refuse every event until the next
    // press.
    m_drag = Drag{};
    m_qdrag.clear();
}
