// The two mark diagrams open at once: the internal examination's and the breast diagram (the
// breast diagram's close enables the tree while its examination window stays open). Each keeps the
// symbols of its own marks.
#include "gynecology/frmausinterna.h"
#include "gynecology/frmexamam.h"
#include "gynecology/frmmamas.h"

#include "jet/jet.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

using Mark = MarkDiagram::Mark;

// A stored mark: the examination's number, the slot and the symbol.
struct Stored {
    int number, slot, symbol;
    bool operator==(const Stored&) const = default;
};
void PrintTo(const Stored& s, std::ostream* os)
{
    *os << "{n " << s.number << ", slot " << s.slot << ", sym " << s.symbol << "}";
}

class Diagrams : public WindowTest {
protected:
    // The tests deliver the drag events themselves.
    MarkDiagram::ScriptedDrags drags;

    // An examination of patient 1; returns its number.
    int addRow(const QString& table, const QString& key)
    {
        return WindowTest::addRow(table, {{"ID", 1}, {"Fecha", "05,01,2024"}}, key);
    }
    void addMark(const QString& table, const QString& key, int number, int slot, float top, float left, int symbol)
    {
        WindowTest::addRow(
            table, {{"ID", 1}, {key, number}, {"Icono", slot}, {"Alto", top}, {"Izq", left}, {"Imagen", symbol}});
    }
    std::vector<Stored> stored(const QString& table, const QString& key)
    {
        std::vector<Stored> all;
        for (const support::Values& row : rows("SELECT * FROM " + table + " ORDER BY Icono"))
            all.push_back({row.at(key).toInt(), row.at("Icono").toInt(), row.at("Imagen").toInt()});
        return all;
    }

    FrmAusInterna* interna() { return window<FrmAusInterna>(); }
    FrmMamas* mamas() { return window<FrmMamas>(); }
    FrmExaMam* exaMam() { return window<FrmExaMam>(); }

    void pick(ListDetailForm* w, int row)
    {
        pickRow(w->grid()->view(), row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->detailFrame()->isVisible(); }));
    }
    void viewDiagram()
    {
        click(mamas(), "Command5");
        ASSERT_TRUE(QTest::qWaitFor([&] { return exaMam() && exaMam()->isVisible(); }));
    }
    // A palette symbol dragged onto a diagram and released at a pixel of its drop frame.
    static void drop(MarkDiagram* d, int symbol, QPoint px)
    {
        QTest::mousePress(d->symbol(symbol), Qt::LeftButton, {}, QPoint(8, 8));
        QMimeData mime;
        mime.setData(MarkDiagram::mimeType(), {});
        QDragEnterEvent enter(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &enter);
        QDragMoveEvent move(px, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent dropped(QPointF(px), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(d->frame(), &dropped);
        d->endDrag();
    }
};

TEST_F(Diagrams, BothOpenAtOnceEachSavesItsOwnSymbols)
{
    // A breast examination with a "Nódulo" in slot 0, an internal one with "Erosión" and
    // "Carcinoma" in slots 0 and 1.
    const int exa = addRow("ExaMamas", "NumExa");
    addMark("Mamas", "NumExa", exa, 0, 1800, 1200, 1);
    const int asc = addRow("AscultaIn", "NumAscult");
    addMark("IconoAscultacion", "NumAscult", asc, 0, 1000, 2400, 5);
    addMark("IconoAscultacion", "NumAscult", asc, 1, 1200, 2200, 17);

    // The breast examination, its diagram saved once: its close enables the tree.
    menu->tree()->nodeClick("Examen");
    ASSERT_NE(mamas(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control<win::OneShotTimer>(mamas(), "Tload")->isActive(); }));
    pick(mamas(), 0);
    viewDiagram();
    click(exaMam(), "cmdguardar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return exaMam() == nullptr; }));
    ASSERT_TRUE(menu->tree()->isEnabled());

    // The internal examination shows its marks; then the breast diagram opens beside it.
    menu->tree()->nodeClick("Interna");
    ASSERT_NE(interna(), nullptr);
    pick(interna(), 0);
    EXPECT_EQ(interna()->diagram()->visibleMarks(), (std::vector<Mark>{{0, 1000, 2400, 5}, {1, 1200, 2200, 17}}));
    viewDiagram();
    ASSERT_NE(interna(), nullptr);
    EXPECT_TRUE(interna()->isVisible());
    EXPECT_EQ(exaMam()->diagram()->visibleMarks(), (std::vector<Mark>{{0, 1800, 1200, 1}}));

    // Each diagram gets a new mark; the internal examination is saved first, with its symbols.
    drop(interna()->diagram(), 24, QPoint(170, 90));
    drop(exaMam()->diagram(), 2, QPoint(282, 133));
    click(interna(), "cmdguardar");
    ASSERT_TRUE(interna()->listFrame()->isVisible());
    EXPECT_EQ(stored("IconoAscultacion", "NumAscult"), (std::vector<Stored>{{asc, 0, 5}, {asc, 1, 17}, {asc, 2, 24}}));

    // Showing the internal examination again places its marks while the breast diagram is open.
    pick(interna(), 0);
    EXPECT_EQ(interna()->diagram()->visibleMarks().size(), 3u);
    EXPECT_EQ(exaMam()->diagram()->visibleMarks(),
              (std::vector<Mark>{
                  {0, 1800, 1200, 1},
                  {1, exaMam()->diagram()->visibleMarks()[1].top, exaMam()->diagram()->visibleMarks()[1].left, 2}}));
    click(exaMam(), "cmdguardar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return exaMam() == nullptr; }));
    EXPECT_EQ(stored("Mamas", "NumExa"), (std::vector<Stored>{{exa, 0, 1}, {exa, 1, 2}}));
    EXPECT_EQ(boxes.unexpected(), 0);
}

}  // namespace
