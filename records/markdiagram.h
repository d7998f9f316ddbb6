// The mark-diagram editor: a drawing in a drop frame, a palette of labelled symbols beside it and
// a fixed number of mark slots. The user drags a symbol onto the drawing (a mark), drags a mark to
// move it, and removes a mark by dragging it off the drawing or with its pop-up menu. A window
// builds it from a Config and its module's context; it writes nothing to the database by itself.
#pragma once

#include "shell/context.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QDrag;
class QGroupBox;
class QLabel;
class QMenu;
class QWidget;
namespace jet {
class Recordset;
}

class MarkDiagram : public QObject {
    Q_OBJECT
public:
    // Where drops are taken, in twips in the drop frame: inside any disc, and, when yAbove is
    // given, only where Y - yAbove > 0.
    struct Disc {
        double cx = 0, cy = 0, radius = 0;
    };
    struct Zone {
        std::vector<Disc> discs;
        std::optional<double> yAbove;
    };

    // A shape of the drawing, in twips in the drop frame. Ovals and rectangles by their box
    // (left, top, width, height); lines from (x1, y1) to (x2, y2).
    struct Shape {
        enum class Kind { Oval, Rectangle, Line };
        QString name;
        Kind kind = Kind::Oval;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::optional<QColor> fill;       // none: not filled
        bool fillWithBackground = false;  // filled with the frame's own background colour
        bool outline = true;
        bool inFront = false;  // drawn in front of the marks

        static Shape oval(QString name, double left, double top, double width, double height)
        {
            return make(std::move(name), Kind::Oval, left, top, width, height);
        }
        static Shape rectangle(QString name, double left, double top, double width, double height)
        {
            return make(std::move(name), Kind::Rectangle, left, top, width, height);
        }
        static Shape line(QString name, double x1, double y1, double x2, double y2)
        {
            return make(std::move(name), Kind::Line, x1, y1, x2, y2);
        }

    private:
        static Shape make(QString name, Kind kind, double a, double b, double c, double d)
        {
            Shape s;
            s.name = std::move(name);
            s.kind = kind;
            s.x1 = a, s.y1 = b, s.x2 = c, s.y2 = d;
            return s;
        }
    };

    struct Symbol {
        double left = 0, top = 0;      // in the palette's container
        std::optional<QString> label;  // none: the window puts its own control there
        double labelLeft = 0, labelTop = 0, labelWidth = 1400;
    };

    struct Config {
        QString frameName;
        QString frameCaption;
        double frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0;  // in the container
        Zone zone;
        std::vector<Shape> drawing;  // back to front
        QString paletteName;         // control array of the symbols ("imgimagen")
        QString labelName;           // control array of their labels
        std::vector<Symbol> palette;
        std::function<QPixmap(int)> picture;  // the picture of a palette symbol
        QString noDropName;                   // hidden image holding the no-drop picture
        QString slotName = QStringLiteral("icono");
        int slotCount = 0;
        int lastSearched = 0;            // a drop looks for a free slot in 0..lastSearched
        std::optional<double> markSize;  // twips, picture stretched; none: the picture's own size
        QString menuName;                // the pop-up menu, with "Borrar" and "Cancelar"
    };

    // The editor's variables. They belong to the window and outlive its controls, so the window
    // keeps them in its memory in the module's context.
    struct Memory {
        std::int16_t sig = 0;        // slot found by the last free-slot search
        std::int16_t imgsel = 0;     // symbol being dragged
        double difalto = 0;          // vertical grab offset of the last press on a mark
        double difizq = 0;           // horizontal grab offset
        std::int16_t indborrar = 0;  // slot whose pop-up menu was opened
    };

    // A visible mark: its slot, its top and left edge in twips in the drop frame, its symbol.
    struct Mark {
        int slot = 0;
        float top = 0, left = 0;
        std::int16_t symbol = 0;
        bool operator==(const Mark&) const = default;
    };

    enum class DragPicture { Own, NoDrop };

    // How drags run once started: the toolkit's own drag, which returns when the button is
    // released, unless a ScriptedDrags lives (a test's). Then each drag is handed to its runner,
    // and the test delivers the drag events itself.
    class ScriptedDrags {
    public:
        using Runner = std::function<void(MarkDiagram& editor, QWidget* source, const QPixmap& picture)>;
        explicit ScriptedDrags(Runner runner = {});
        ~ScriptedDrags();
        ScriptedDrags(const ScriptedDrags&) = delete;
        ScriptedDrags& operator=(const ScriptedDrags&) = delete;

    private:
        friend class MarkDiagram;
        Runner m_runner;
        ScriptedDrags* m_previous;
    };

    MarkDiagram(Config config, QWidget* container, ModuleContext& context, Memory& memory);
    ~MarkDiagram() override;

    static bool inZone(const Zone& zone, float x, float y);
    // The format of the editor's drags; drags of anything else are refused.
    static QString mimeType();
    // The no-drop picture, 32 x 32 pixels, the same in every configuration.
    static QPixmap noDropPicture();
    // The layouts' font rule (win::fittingFont) for a label at its place: a text wider than the
    // label gets a smaller face.
    static void fitLabel(QLabel* label);

    // The free-slot search (buscasig): the first hidden slot of 0..lastSearched into sig; when all are in use,
    // the message "¡Ya no hay controles disponibles!" and false.
    bool findFreeSlot();
    // Every slot hidden.
    void clear();
    // A stored mark into its slot. False when the slot does not exist; a symbol the palette does not
    // have shows the no-drop picture and is kept as it is.
    bool placeStoredMark(int slot, float top, float left, int symbol);
    std::vector<Mark> visibleMarks() const;

    // The marks as an examination's mark rows hold them (Icono, Alto, Izq, Imagen): every row of
    // the set placed, from the first to the end. A row without a whole slot or a symbol is passed
    // over; a set that cannot be read further keeps the marks placed so far.
    void placeStoredMarks(jet::Recordset& rows);
    // The marks of a new examination: one row each, with the patient, the examination's number in
    // the key column (the database converts it), the slot, the place and the symbol. Throws jet::Error.
    static void addMarkRows(jet::Recordset& rows, std::int16_t patient, const QString& keyColumn,
                            const QVariant& number, const std::vector<Mark>& marks);
    // Brings a stored examination's mark rows in line with the slots: slot by slot, the first row
    // found by "<key>=<n> AND Icono=<i>" is edited or deleted, or a row is added. Throws jet::Error.
    void saveStoredMarks(jet::Recordset& rs, const QString& keyColumn, qint64 number) const;

    // The events, as the controls deliver them (positions in twips).
    void pressSymbol(int index);
    void pressMark(int slot, Qt::MouseButton button, double x, double y);
    bool dragOverFrame(float x, float y);  // true when a drop there would be taken
    void dropOnFrame(float x, float y);
    void eraseMark();  // "Borrar" of the mark's menu
    void endDrag();

    const Config& config() const { return m_config; }
    Memory& memory() const { return m_memory; }
    QGroupBox* frame() const { return m_frame; }
    QLabel* slot(int i) const { return m_slots.at(i).image; }
    QLabel* symbol(int i) const { return m_symbols.at(i); }
    QMenu* menu() const { return m_menu; }
    bool dragging() const { return m_drag.active; }
    DragPicture dragPicture() const { return m_drag.shown; }
    double markWidth(const QPixmap& picture) const;
    double markHeight(const QPixmap& picture) const;

private:
    struct Slot {
        QLabel* image = nullptr;
        QPixmap picture;  // as taken, before stretching
        float top = 0, left = 0;
        std::int16_t symbol = 0;  // the palette symbol the slot shows; this editor's own record
    };
    struct Drag {
        bool active = false;
        QPixmap picture;  // the dragged item's own picture
        DragPicture shown = DragPicture::Own;
        std::optional<QPointF> pendingDrop;  // taken during the toolkit's drag, placed after it
    };

    void build(QWidget* container);
    QPixmap pictureOf(int symbol) const;
    void setSlot(int i, const QPixmap& picture, float top, float left, std::int16_t symbol);
    void startDrag(const QPixmap& picture);
    void place(float x, float y);  // the drop steps from the free-slot search on

    Config m_config;
    ModuleContext& m_context;
    Memory& m_memory;
    QGroupBox* m_frame = nullptr;
    QWidget* m_front = nullptr;
    std::vector<Slot> m_slots;
    std::vector<QLabel*> m_symbols;
    QMenu* m_menu = nullptr;
    Drag m_drag;
    QPointer<QDrag> m_qdrag;
};
