/*
 * Tests the mark diagram editor: the zone geometry alone, then a live editor in a host widget,
 * driven by scripted drags, hand-built drag events and scripted message boxes, and finally its
 * load and save against a Jet marks table. The fixture installs the scripted drag before each
 * editor is built. Each press that starts a drag stays open until release or endDrag closes it, so
 * a test must end every drag it starts before starting the next. Positions are in twips at 15 per
 * pixel, and a mark is 240 twips, which is 16 pixels.
 */
#include "records/markdiagram.h"

#include "jet/jet.h"
#include "shell/context.h"
#include "win/msgbox.h"

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using Zone = MarkDiagram::Zone;
using Mark = MarkDiagram::Mark;

// A single disc with centre (2557.5, 1357.5) and radius 997.5 twips; with no cut line, the whole
// disc counts.
Zone discZone()
{
    return {{{2557.5, 1357.5, 997.5}}, std::nullopt};
}
// Two discs of the same radius whose centres lie on y = 1597.5, with that same y as a cut line:
// only points strictly below it count, as the table cases at that y show.
Zone breastZone()
{
    return {{{1957.5, 1597.5, 997.5}, {4237.5, 1597.5, 997.5}}, 1597.5};
}

QPixmap plain(int index)
{
    // Gives every symbol index its own 16 by 16 colour, so a drag picture or a slot picture can be
    // matched back to the symbol that made it; the 25 disc symbols get 25 different hues.
    QPixmap p(16, 16);
    p.fill(QColor::fromHsv(index * 13 % 360, 200, 200));
    return p;
}

// The two configurations the windows use, reduced to what the editor needs.
MarkDiagram::Config discConfig()
{
    MarkDiagram::Config c;
    c.frameName = "Frame3";
    c.frameCaption = "Plano";
    c.frameWidth = 4935;
    c.frameHeight = 2535;
    c.zone = discZone();
    c.drawing = {MarkDiagram::Shape::oval("ShpAusInt_0", 1560, 360, 1995, 1995)};
    c.paletteName = "imgimagen";
    c.labelName = "lblimagen";
    // Twenty-five palette symbols, captioned S0 to S24, which the control test finds on labels
    // named lblimagen_0 onward.
    for (int i = 0; i < 25; ++i)
        c.palette.push_back({0, 3000.0 + 300 * i, QString("S%1").arg(i), 300, 3000.0 + 300 * i, 1400});
    c.picture = plain;
    c.noDropName = "imgimagen_25";
    // Twelve mark slots; palette drops fill slots 0 through lastSearched, so with lastSearched 11
    // every slot can take a drop.
    c.slotCount = 12;
    c.lastSearched = 11;
    // 240 twips is 16 pixels, the size of the plain pictures, so half a mark is 120 twips, the
    // centring offset the drop tests subtract.
    c.markSize = 240;
    c.menuName = "Eliminar";
    return c;
}

MarkDiagram::Config breastConfig()
{
    MarkDiagram::Config c;
    c.frameName = "FraExa_10";
    c.frameWidth = 6615;
    c.frameHeight = 3495;
    c.zone = breastZone();
    // A borderless rectangle, filled with the background and drawn in front of the oval, hides the
    // oval's upper part, in the same place where the zone's cut line rejects drops.
    MarkDiagram::Shape cover = MarkDiagram::Shape::rectangle("Shape1", 600, 600, 5295, 855);
    cover.fillWithBackground = true;
    cover.outline = false;
    cover.inFront = true;
    c.drawing = {MarkDiagram::Shape::oval("ShpMam_0", 960, 600, 1995, 2175), cover};
    c.paletteName = "Imgmam";
    c.labelName = "LblExa";
    for (int i = 0; i < 3; ++i)
        c.palette.push_back({600.0 + 2000 * i, 4080, QString("B%1").arg(i), 1320.0 + 2000 * i, 4200, 1200});
    c.picture = plain;
    c.noDropName = "Image1";
    c.slotCount = 13;
    // With lastSearched 8, palette drops use slots 0 to 8 only, so nine marks fit even though the
    // diagram has 13 slots (0 to 12).
    c.lastSearched = 8;
    c.menuName = "MenuE";
    return c;
}

TEST(MarkDiagramZone, DiscAndBreastTables)
{
    struct Case {
        const char* zone;
        float x, y;
        bool inside;
    };
    // Inside means at most the radius from a centre: 3555.0 is exactly 997.5 from 2557.5 and
    // counts, while 3555.5 is 998 away and does not.
    const Case cases[] = {
        {"disc", 2557.5f, 1357.5f, true},    {"disc", 3555.0f, 1357.5f, true},  // exactly the radius away
        {"disc", 2557.5f, 360.0f, true},     {"disc", 3555.5f, 1357.5f, false},
        {"disc", 2557.5f, 2355.5f, false},   {"disc", 3260.0f, 2060.0f, true},    // 994.2 away, on the diagonal
        {"disc", 3265.0f, 2065.0f, false},                                        // 1001.3 away
        {"disc", 150.0f, 150.0f, false},     {"breast", 1957.5f, 2595.0f, true},  // the left disc's lowest point
        {"breast", 1957.5f, 1597.5f, false},  // on the line: outside however central
        {"breast", 1957.5f, 1597.6f, true},  {"breast", 4237.5f, 1597.5f, false},
        {"breast", 4237.5f, 1598.0f, true},  {"breast", 1957.5f, 1000.0f, false},  // upper half
        {"breast", 5234.0f, 1620.0f, true},                                        // 996.75 from the right centre
        {"breast", 5240.0f, 1600.0f, false},  // the outer right part of the right oval
        {"breast", 5300.0f, 2000.0f, false}, {"breast", 3300.0f, 1700.0f, true},   // just left of the right oval
        {"breast", 3250.0f, 1650.0f, true},  {"breast", 3100.0f, 1700.0f, false},  // between the discs
        {"breast", 955.0f, 1600.0f, false},                                        // 1002.5 left of the left centre
        {"breast", 961.0f, 1620.0f, true},
    };
    for (const Case& c : cases) {
        // The zone is chosen by its name in the case, so both zones share one table.
        const Zone zone = QString(c.zone) == "disc" ? discZone() : breastZone();
        EXPECT_EQ(MarkDiagram::inZone(zone, c.x, c.y), c.inside) << c.zone << " " << c.x << ", " << c.y;
    }
}

class MarkDiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // While this callback is installed, starting a drag calls it instead of the toolkit's drag
        // loop; it counts drags and keeps the picture, and the drag stays open until a test ends
        // it.
        scripted.emplace([this](MarkDiagram&, QWidget*, const QPixmap& picture) {
            ++drags;
            dragged = picture;
        });
    }

    MarkDiagram* make(MarkDiagram::Config config)
    {
        host = std::make_unique<QWidget>();
        host->resize(600, 600);
        // Each call replaces the host, so a loop over configurations starts every case from an
        // empty diagram.
        editor = new MarkDiagram(std::move(config), host.get(), context, vars);
        host->show();
        return editor;
    }

    // What the drag events deliver: the target the toolkit picks at a point of the drop frame
    // (the nearest widget that takes drops), enter and move there, then the drop when the move was
    // taken. Returns whether the drop was taken.
    bool release(QPoint px, bool drop = true)
    {
        QWidget* frame = editor->frame();
        QWidget* target = frame->childAt(px);
        // Climbs from the widget under the point to the nearest one that takes drops, stopping at
        // the frame, as the toolkit does when it picks a drop target.
        while (target && target != frame && !target->acceptDrops())
            target = target->parentWidget();
        // childAt gives null over bare frame area, and then the frame itself is the target.
        if (!target)
            target = frame;
        const QPoint local = target->mapFrom(frame, px);
        QMimeData mime;
        // Only the format matters for acceptance, so the payload can be empty; text data is
        // refused, as the zone test shows.
        mime.setData(MarkDiagram::mimeType(), {});
        QDragEnterEvent enter(local, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(local, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        // A drop is only delivered when both enter and move were accepted, like a real drag, where
        // a refused move leaves the no-drop cursor.
        const bool taken = enter.isAccepted() && move.isAccepted();
        if (taken && drop) {
            QDropEvent dropped(QPointF(local), Qt::MoveAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &dropped);
        }
        // Ends the drag even when it was refused, as the toolkit does on any release; a dragged
        // mark that got no accepted drop is gone after this.
        editor->endDrag();
        return taken;
    }
    // A palette symbol dragged and released at a pixel of the drop frame.
    bool dropSymbol(int index, QPoint px, Qt::MouseButton button = Qt::LeftButton)
    {
        // Any button starts a palette drag. The press point inside the symbol plays no part in
        // where the mark lands: the offsets come from the last mark press, or from half the mark
        // before any.
        QTest::mousePress(editor->symbol(index), button, {}, QPoint(8, 8));
        return release(px);
    }
    void pressMark(int slot, Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(editor->slot(slot), button, {}, at);
    }
    std::vector<int> shownSlots() const
    {
        std::vector<int> used;
        // Lists slot numbers in the order visibleMarks gives them, which is by slot, as the
        // stored-marks test shows.
        for (const Mark& m : editor->visibleMarks())
            used.push_back(m.slot);
        return used;
    }

    std::optional<MarkDiagram::ScriptedDrags> scripted;
    ModuleContext context;
    MarkDiagram::Memory vars;
    std::unique_ptr<QWidget> host;
    MarkDiagram* editor = nullptr;
    // Records each message box instead of showing it, and answers it in a way that sets the
    // context's respuesta to "1".
    win::ScriptedMessageBoxes boxes;
    int drags = 0;
    QPixmap dragged;
};

TEST_F(MarkDiagramTest, ControlsOfTheConfiguration)
{
    make(discConfig());
    EXPECT_EQ(editor->frame()->objectName(), "Frame3");
    EXPECT_EQ(editor->frame()->title(), "Plano");
    for (int i = 0; i < 12; ++i) {
        // Slot labels are named icono_0 to icono_11 and start hidden until a mark is placed in
        // them.
        ASSERT_NE(host->findChild<QLabel*>(QString("icono_%1").arg(i)), nullptr) << i;
        EXPECT_TRUE(editor->slot(i)->isHidden());
    }
    EXPECT_EQ(host->findChild<QLabel*>("icono_12"), nullptr);
    EXPECT_EQ(host->findChild<QLabel*>("lblimagen_7")->text(), "S7");
    QLabel* noDrop = host->findChild<QLabel*>("imgimagen_25");
    ASSERT_NE(noDrop, nullptr);
    EXPECT_TRUE(noDrop->isHidden());
    // The no-drop picture is 32 by 32, unlike the 16 by 16 symbol pictures.
    EXPECT_EQ(noDrop->pixmap().size(), QSize(32, 32));
    QMenu* menu = host->findChild<QMenu*>("Eliminar");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Eliminar");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Borrar");
    EXPECT_EQ(menu->actions()[1]->text(), "Cancelar");
}

TEST_F(MarkDiagramTest, AnyButtonOnThePaletteDragsAndAnAcceptedDropPlacesTheMark)
{
    make(discConfig());
    struct Case {
        Qt::MouseButton button;
        int symbol;
        QPoint at;
    };
    const Case cases[] = {
        {Qt::LeftButton, 4, {150, 90}}, {Qt::RightButton, 17, {190, 90}}, {Qt::MiddleButton, 24, {170, 120}}};
    // Each accepted drop takes the lowest free slot, so the three drops fill slots 0, 1 and 2 in
    // turn.
    int slot = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(dropSymbol(c.symbol, c.at, c.button));
        EXPECT_EQ(vars.imgsel, c.symbol);
        EXPECT_EQ(dragged.toImage(), plain(c.symbol).toImage());
        // Centred on the pointer: its twips less half the mark.
        const auto marks = editor->visibleMarks();
        ASSERT_EQ(int(marks.size()), slot + 1);
        // For the first case at pixel (150, 90): top 90*15-120 = 1230 and left 150*15-120 = 2130
        // twips.
        EXPECT_EQ(marks.back(), (Mark{slot, c.at.y() * 15.0f - 120, c.at.x() * 15.0f - 120, std::int16_t(c.symbol)}));
        // The slot label sits at the pointer less 8 pixels, which is the same half mark as the 120
        // twips.
        EXPECT_EQ(editor->slot(slot)->geometry(), QRect(c.at - QPoint(8, 8), QSize(16, 16)));
        ++slot;
    }
    EXPECT_EQ(drags, 3);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarkDiagramTest, DragPictureFollowsTheZoneAndRefusedDropsPlaceNothing)
{
    make(discConfig());
    QTest::mousePress(editor->symbol(2), Qt::LeftButton);
    EXPECT_TRUE(editor->dragging());
    // dragOverFrame takes twips, and the centre of the disc is inside the zone.
    EXPECT_TRUE(editor->dragOverFrame(2557.5f, 1357.5f));
    EXPECT_EQ(editor->dragPicture(), MarkDiagram::DragPicture::Own);
    EXPECT_FALSE(editor->dragOverFrame(150, 150));
    // Over the frame but off the zone, the drag shows the no-drop picture and dragOverFrame
    // answers false.
    EXPECT_EQ(editor->dragPicture(), MarkDiagram::DragPicture::NoDrop);
    // The last position over the frame decides.
    editor->dropOnFrame(2557.5f, 1357.5f);
    EXPECT_TRUE(editor->visibleMarks().empty());
    editor->endDrag();

    // Pixel (10, 20) is (150, 300) twips, more than a radius from the disc centre.
    EXPECT_FALSE(dropSymbol(2, QPoint(10, 20)));  // in the frame, off the disc
    EXPECT_TRUE(editor->visibleMarks().empty());

    // Anything but the editor's own drags is refused.
    QMimeData text;
    text.setText("x");
    QDragEnterEvent enter(QPoint(170, 90), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor->frame(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarkDiagramTest, TheThirteenthAndTheTenthDropAreRefusedWithTheMessage)
{
    // Places in the zone 20 px apart, so no drop lands on an earlier mark, and one more place.
    struct Case {
        MarkDiagram::Config config;
        std::vector<int> xs, ys;
        QPoint spare;
        int placed;
    };
    // The disc grid is 4 by 3, giving 12 drops, and the breast grid is 3 by 3, giving 9. Each case
    // then has one spare drop that finds no free slot.
    const Case cases[] = {{discConfig(), {130, 150, 170, 190}, {60, 80, 100}, {170, 140}, 12},
                          {breastConfig(), {100, 120, 140}, {115, 135, 155}, {130, 170}, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.frameName.toStdString());
        boxes.clear();
        make(c.config);
        for (int y : c.ys)
            for (int x : c.xs)
                EXPECT_TRUE(dropSymbol(int(editor->visibleMarks().size()) % 3, QPoint(x, y))) << x << "," << y;
        EXPECT_EQ(int(editor->visibleMarks().size()), c.placed);
        EXPECT_TRUE(boxes.shown().empty());
        // The spare drop is still taken, so release returns true; the editor then shows the
        // message box instead of placing a mark.
        EXPECT_TRUE(dropSymbol(1, c.spare));
        EXPECT_EQ(int(editor->visibleMarks().size()), c.placed);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "¡Ya no hay controles disponibles!");
        EXPECT_EQ(boxes.shown()[0].style, 0);
        EXPECT_EQ(boxes.shown()[0].title, "");
        EXPECT_EQ(context.respuesta, "1");
    }
    // The breast diagram's slots 9 to 12 stay unused.
    for (int i = 9; i < 13; ++i)
        EXPECT_TRUE(editor->slot(i)->isHidden()) << i;
}

TEST_F(MarkDiagramTest, AMovedMarkLandsInTheLowestFreeSlotUnderTheGrabbedPoint)
{
    make(discConfig());
    // placeStoredMark takes slot, top, left and symbol, in the same order as a Mark.
    editor->placeStoredMark(0, 500, 2000, 5);
    editor->placeStoredMark(3, 1000, 2500, 9);
    // Pressed 3 px right and 2 px down of its corner: (45, 30) twips into the mark.
    pressMark(3, Qt::LeftButton, QPoint(3, 2));
    EXPECT_TRUE(editor->slot(3)->isHidden());
    EXPECT_EQ(vars.imgsel, 9);
    // The offsets stored are half a mark less the press offset: 120-30 = 90 down and 120-45 = 75
    // across.
    EXPECT_DOUBLE_EQ(vars.difalto, 120 - 30);
    EXPECT_DOUBLE_EQ(vars.difizq, 120 - 45);
    EXPECT_EQ(dragged.toImage(), plain(9).toImage());
    // The release point (170, 90) is (2550, 1350) twips; the top comes out as 1350-120+90 = 1320,
    // so the pressed point ends up under the pointer.
    EXPECT_TRUE(release(QPoint(170, 90)));
    // Slot 1 was free: the mark moves there, keeping its symbol; its pressed point is under the pointer.
    EXPECT_EQ(editor->visibleMarks(), (std::vector<Mark>{{0, 500, 2000, 5}, {1, 1350 - 30, 2550 - 45, 9}}));

    // A palette drop now uses the offsets of that press.
    EXPECT_TRUE(dropSymbol(7, QPoint(120, 100)));
    // Release at (120, 100) is (1800, 1500) twips, so the top is 1500-120+90 = 1470 and the left
    // is 1800-120+75 = 1755, in the next free slot, 2.
    EXPECT_EQ(editor->visibleMarks().back(), (Mark{2, 1500 - 120 + 90, 1800 - 120 + 75, 7}));
}

TEST_F(MarkDiagramTest, AMarkReleasedOffTheDrawingIsRemoved)
{
    make(discConfig());
    struct Case {
        const char* where;
        QPoint at;
    };
    const Case cases[] = {{"off the disc", {10, 20}}, {"onto another mark", {136, 70}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Clears before each case so that the same two stored marks are set up again.
        editor->clear();
        editor->placeStoredMark(0, 1200, 2400, 1);
        // Left 2040/15 = 136 and top 1050/15 = 70 pixels, with a mark 16 pixels wide and high.
        editor->placeStoredMark(1, 1050, 2040, 2);  // covers pixels 136..151, 70..85
        pressMark(0, Qt::LeftButton, QPoint(8, 8));
        // Either release is refused, and mark 0 is gone afterwards, not put back.
        EXPECT_FALSE(release(c.at));
        EXPECT_EQ(shownSlots(), std::vector<int>{1});
    }
    // Released outside the drop frame: no drag event reaches the frame at all.
    editor->placeStoredMark(0, 1200, 2400, 1);
    pressMark(0, Qt::LeftButton, QPoint(8, 8));
    // Ending the drag with no drop event at all also removes the mark that was being dragged.
    editor->endDrag();
    EXPECT_EQ(shownSlots(), std::vector<int>{1});
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(MarkDiagramTest, PopUpMenuBorrarRemovesThatMarkAndCancelarNothing)
{
    make(discConfig());
    editor->placeStoredMark(2, 1200, 2400, 1);
    editor->placeStoredMark(4, 800, 2000, 3);
    QMenu* menu = editor->menu();
    for (const char* item : {"Cancelar", "Borrar"}) {
        SCOPED_TRACE(item);
        // A right press on a mark opens the menu instead of starting a drag. It records the
        // pressed slot in indborrar and leaves the mark visible.
        pressMark(4, Qt::RightButton, QPoint(5, 5));
        EXPECT_EQ(drags, 0);
        EXPECT_EQ(vars.indborrar, 4);
        EXPECT_FALSE(editor->slot(4)->isHidden());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* action = menu->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr);
        // Cancelar is clicked first and leaves slot 4 in place; Borrar on the second round removes
        // it.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    }
    EXPECT_EQ(shownSlots(), std::vector<int>{2});
    // The offsets of a right press count too.
    EXPECT_DOUBLE_EQ(vars.difalto, 120 - 75);
}

TEST_F(MarkDiagramTest, StoredMarksClearAndOddRows)
{
    make(breastConfig());
    EXPECT_TRUE(editor->placeStoredMark(12, 100.25f, 200.5f, 2));
    // Slot 13 is past the 13 slots (0 to 12) and -1 is below them, so both are refused with false.
    EXPECT_FALSE(editor->placeStoredMark(13, 0, 0, 1));
    EXPECT_FALSE(editor->placeStoredMark(-1, 0, 0, 1));
    // A symbol the palette does not have: shown with the no-drop picture, kept as it is.
    EXPECT_TRUE(editor->placeStoredMark(3, 1e30f, -5, 40));
    EXPECT_EQ(editor->slot(3)->pixmap().toImage(), MarkDiagram::noDropPicture().toImage());
    EXPECT_EQ(editor->visibleMarks(), (std::vector<Mark>{{3, 1e30f, -5, 40}, {12, 100.25f, 200.5f, 2}}));
    // Natural size of the picture.
    EXPECT_EQ(editor->slot(12)->size(), QSize(16, 16));
    editor->clear();
    EXPECT_TRUE(editor->visibleMarks().empty());
}

TEST_F(MarkDiagramTest, TheDefaultDragEndsWhenTheToolkitsDragEnds)
{
    // Without the scripted drag, the press runs the toolkit's own drag, which is already over when
    // mousePress returns; it places nothing and leaves no drag open.
    scripted.reset();
    make(discConfig());
    QTest::mousePress(editor->symbol(0), Qt::LeftButton);
    EXPECT_FALSE(editor->dragging());
    EXPECT_TRUE(editor->visibleMarks().empty());
}

// The save of a stored examination's marks, against a marks table.
class MarkDiagramSave : public MarkDiagramTest {
protected:
    void SetUp() override
    {
        MarkDiagramTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("marks.gio");
        // A fresh database file in the temporary directory for each test, holding one table that
        // uses the same column names the editor reads and writes.
        jet::Database::create(path);
        db = jet::Database::open(path);
        jet::TableDef t("Mamas");
        t.appendField(jet::Field("ID", jet::FieldType::Integer));
        t.appendField(jet::Field("NumExa", jet::FieldType::Long));
        t.appendField(jet::Field("Icono", jet::FieldType::Integer));
        t.appendField(jet::Field("Alto", jet::FieldType::Single));
        t.appendField(jet::Field("Izq", jet::FieldType::Single));
        t.appendField(jet::Field("Imagen", jet::FieldType::Integer));
        db->appendTable(t);
        // Rows that the editor adds take this patient number in their ID column, as the save tests
        // check.
        context.numpaciente = 7;
    }
    void row(int number, int slot, float top, float left, int symbol)
    {
        auto rs = db->openRecordset("SELECT * FROM Mamas");
        rs->addNew();
        rs->setValue("ID", 7);
        rs->setValue("NumExa", number);
        rs->setValue("Icono", slot);
        rs->setValue("Alto", top);
        rs->setValue("Izq", left);
        rs->setValue("Imagen", symbol);
        rs->update();
    }
    struct Row {
        int number, slot;
        float top, left;
        int symbol;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows()
    {
        std::vector<Row> all;
        auto rs = db->openRecordset("SELECT * FROM Mamas");
        // Reads rows in table order, which shows where added rows end up relative to edited ones.
        for (; !rs->eof(); rs->moveNext())
            all.push_back({rs->value("NumExa").toInt(), rs->value("Icono").toInt(), rs->value("Alto").toFloat(),
                           rs->value("Izq").toFloat(), rs->value("Imagen").toInt()});
        return all;
    }

    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
};

TEST_F(MarkDiagramSave, EachSlotEditsAddsOrDeletesItsFirstRow)
{
    row(5, 0, 100, 100, 0);  // slot 0: still shown, moved
    row(5, 1, 200, 200, 1);  // slot 1: removed
    row(5, 2, 300, 300, 2);  // slot 2: emptied and refilled with another symbol
    row(5, 6, 600, 600, 0);  // slot 6: two rows, the first is deleted
    row(5, 6, 650, 650, 1);
    // Slot 20 is past the breast diagram's 13 slots, so its row is left as it is.
    row(5, 20, 1, 1, 1);     // no such slot: never looked at
    row(8, 0, 900, 900, 2);  // another examination
    make(breastConfig());
    editor->placeStoredMark(0, 1700.5f, 1800.25f, 0);
    editor->placeStoredMark(2, 1750, 1850, 1);
    editor->placeStoredMark(12, 2000, 4000, 2);  // the last slot is saved too

    // Only examination 5's rows are in the recordset, so the row of examination 8 is out of reach
    // of the save.
    auto rs = db->openRecordset("Select * FROM Mamas WHERE NumExa =5");
    // For each slot, the first matching row is updated if the slot shows a mark and deleted if it
    // does not. Shown slots with no row get a new row appended, which is why slot 12 comes last.
    editor->saveStoredMarks(*rs, "NumExa", 5);
    EXPECT_EQ(rows(),
              (std::vector<Row>{{5, 0, 1700.5f, 1800.25f, 0},
                                {5, 2, 1750, 1850, 1},
                                {5, 6, 650, 650, 1},
                                {5, 20, 1, 1, 1},
                                {8, 0, 900, 900, 2},
                                {5, 12, 2000, 4000, 2}}));
    auto added = db->openRecordset("SELECT * FROM Mamas WHERE Icono = 12");
    EXPECT_EQ(added->value("ID").toInt(), 7);

    // Saving again takes the second row of slot 6; an empty diagram deletes the rest of its slots.
    editor->saveStoredMarks(*rs, "NumExa", 5);
    EXPECT_EQ(rows().size(), 5u);
    editor->clear();
    // After clear, every slot is empty, so the rows of slots 0, 2 and 12 go, while slot 20 and
    // examination 8 stay.
    editor->saveStoredMarks(*rs, "NumExa", 5);
    EXPECT_EQ(rows(), (std::vector<Row>{{5, 20, 1, 1, 1}, {8, 0, 900, 900, 2}}));
}

// Rows written by other software may lack values or name slots the diagram does not have.
TEST_F(MarkDiagramSave, StoredRowsArePlacedAndOddOnesPassedOver)
{
    row(5, 0, 1700.5f, 1800.25f, 0);
    row(5, 20, 1, 1, 1);        // no such slot
    row(5, 3, 1800, 1900, 40);  // a symbol the palette lacks: kept as it is
    row(5, 5, 1000, 1100, 2);
    {
        auto rs = db->openRecordset("SELECT * FROM Mamas");
        // Adds three slot-7 rows, each with one of these columns left null, on top of Alto and
        // Izq, which are never set in these rows.
        for (const char* column : {"Icono", "Imagen", "Alto"}) {
            rs->addNew();
            rs->setValue("NumExa", 5);
            rs->setValue("Icono", 7);
            rs->setValue("Imagen", 1);
            rs->setValue(column, QVariant());
            rs->update();
        }
    }
    make(breastConfig());
    // placeStoredMarks adds to the marks already shown and keeps them, as slot 8 shows.
    editor->placeStoredMark(8, 10, 10, 1);  // placing adds to what the diagram shows
    auto rs = db->openRecordset("Select * FROM Mamas WHERE NumExa =5");
    editor->placeStoredMarks(*rs);
    // Of the three slot-7 rows, a single mark results. Its left reads 0 because Izq is null in
    // each of them.
    EXPECT_EQ(editor->visibleMarks(),
              (std::vector<Mark>{{0, 1700.5f, 1800.25f, 0},
                                 {3, 1800, 1900, 40},
                                 {5, 1000, 1100, 2},
                                 {7, 0, 0, 1},  // no Alto: top 0
                                 {8, 10, 10, 1}}));
    EXPECT_EQ(editor->slot(3)->pixmap().toImage(), MarkDiagram::noDropPicture().toImage());

    editor->clear();
    auto none = db->openRecordset("Select * FROM Mamas WHERE NumExa =99");
    // An empty recordset places nothing and leaves the diagram empty.
    editor->placeStoredMarks(*none);
    EXPECT_TRUE(editor->visibleMarks().empty());
}

TEST_F(MarkDiagramSave, ANewExaminationsMarksAreAddedUnderItsNumber)
{
    row(8, 0, 900, 900, 2);
    auto rs = db->openRecordset("Select * FROM Mamas WHERE ID = 7");
    // The key accepts a string or a number and is converted to the key column's type; each mark
    // becomes one row carrying ID 7 and number 12.
    MarkDiagram::addMarkRows(*rs, 7, "NumExa", QString("12"), {{0, 1700.5f, 1800.25f, 0}, {4, 1750, 1850, 2}});
    EXPECT_EQ(rows(), (std::vector<Row>{{8, 0, 900, 900, 2}, {12, 0, 1700.5f, 1800.25f, 0}, {12, 4, 1750, 1850, 2}}));
    auto added = db->openRecordset("SELECT * FROM Mamas WHERE NumExa = 12");
    EXPECT_EQ(added->value("ID").toInt(), 7);
    // With no marks, nothing is added.
    MarkDiagram::addMarkRows(*rs, 7, "NumExa", 13, {});
    EXPECT_EQ(rows().size(), 3u);
    // A number the key column cannot take is refused before its row is written.
    try {
        MarkDiagram::addMarkRows(*rs, 7, "NumExa", QString("doce"), {{1, 1, 1, 1}});
        ADD_FAILURE() << "a key that is no number was taken";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.kind(), jet::ErrorKind::Conversion);
    }
    // Drops any edit the failed call left pending on the shared recordset, so the count that
    // follows sees only rows that were written.
    rs->cancelUpdate();
    EXPECT_EQ(rows().size(), 3u);
}

}  // namespace
