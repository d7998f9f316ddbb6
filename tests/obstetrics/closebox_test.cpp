// The close box as the user meets it: a real mouse click on the frame's close button, Ctrl+F4,
// and a drag on the title band, for every obstetric window with a close box and those without.
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmalgorit.h"
#include "obstetrics/frmcalcindice.h"
#include "obstetrics/frmcalcovulacion.h"
#include "obstetrics/frmcalculana.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmecografia1.h"
#include "obstetrics/frmecografia2.h"
#include "obstetrics/frmecografia3.h"
#include "obstetrics/frmgraficos.h"
#include "obstetrics/frmriesgogest.h"
#include "obstetrics/frmrutinaemb.h"

#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "titlebar.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <functional>

namespace {

using titlebar::clickAt;
using titlebar::dragFrom;
using titlebar::onCaption;
// The rect titlebar::closeButton gives for the window's close button, in the subwindow's own
// coordinates; the tests click its centre and check it lies inside w->rect().
QRect closeButtonRect(const QMdiSubWindow* w)
{
    return titlebar::closeButton(w);
}
// The same rect, worked out for the given flags instead of the window's own; the no-close-box test
// adds the close and system-menu hints to find where a box would sit.
QRect closeButtonRect(const QMdiSubWindow* w, Qt::WindowFlags flags)
{
    return titlebar::closeButton(w, flags);
}

// Drives each close path with real mouse and key events through QTest, so the frame's own handling
// decides what closes or moves.
class CloseBox : public WindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base setup leaves no usable menu, so activation is skipped.
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Real clicks and Ctrl+F4 reach a subwindow only once the menu is the active top-level
        // window, so setup waits for that before any test runs.
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }
    void TearDown() override
    {
        // Unloads every child window still shown, including a chooser left open when a test stops
        // early on a failed ASSERT.
        for (ChildWindow* w : menu->findChildren<ChildWindow*>()) {
            if (w->isVisible())
                w->unload();
        }
    }

    // Opens a window as the user does; the window opened and the chooser when it is its opener.
    ChildWindow* open(const QString& name)
    {
        // The chooser is looked up first so the tree node is clicked only when it is not already
        // open; a second click is never sent while it shows.
        auto* chooser = window<FrmDatGraf>();
        if (name == "FrmAgregMed" || name == "frmgraficos") {
            if (!chooser) {
                menu->tree()->nodeClick("Grafic");
            }
            // Read again because the node click above may just have made it.
            chooser = window<FrmDatGraf>();
            EXPECT_NE(chooser, nullptr);
            // An EXPECT, not an ASSERT, so the caller gets nullptr and stops on its own ASSERT_NE.
            if (!chooser)
                return nullptr;
            // Command1 opens the entry window FrmAgregMed and Command2 the chart window
            // frmgraficos.
            QTest::mouseClick(control<QPushButton>(chooser, name == "FrmAgregMed" ? "Command1" : "Command2"),
                              Qt::LeftButton);
            if (auto* chart = window<FrmGraficos>()) {
                // The chart builds after it is shown, so the wait keeps later clicks from landing
                // on a half-built window.
                EXPECT_TRUE(QTest::qWaitFor([&] { return chart->isBuilt(); }));
            }
        } else {
            // at() throws for a name missing from the map, so every window reached this way must
            // have an entry there.
            menu->tree()->nodeClick(kNodeOf.at(name));
        }
        ChildWindow* w = menu->context().windows().find(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            // Lets pending show and layout events settle so that rects and positions read
            // afterwards are final.
            QCoreApplication::processEvents();
        }
        return w;
    }

    // Window name to tree node key for each window opened straight from the tree. FrmAgregMed and
    // frmgraficos have no key because open() reaches them through the chooser; the no-close-box
    // test walks this map and skips frmdatgraf and frmAlgorit, leaving eight windows.
    static inline const std::map<QString, QString> kNodeOf = {
        {"frmdatgraf", "Grafic"},          {"frmAlgorit", "Algo"},         {"FrmRutinaEmb", "Rutina"},
        {"FrmEcografia1", "Primera"},      {"FrmEcografia2", "Segunda"},   {"FrmEcografia3", "Tercera"},
        {"FrmCalcOvulacion", "Ovulacion"}, {"FrmCalculaNa", "Nacimiento"}, {"frmriesgogest", "RiesgoGest"},
        {"FrmCalcIndice", "Indice Cef"},
    };
};

// The windows whose close box closes them: the chooser, its entry and chart windows and the
// algorithm viewer.
const char* const kWithCloseBox[] = {"frmdatgraf", "FrmAgregMed", "frmgraficos", "frmAlgorit"};

TEST_F(CloseBox, AClickOnTheCloseBoxClosesTheWindow)
{
    for (const char* name : kWithCloseBox) {
        SCOPED_TRACE(name);
        // A QPointer because the click may delete the window; it then reads null instead of
        // dangling.
        QPointer<ChildWindow> w = open(name);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        const QRect box = closeButtonRect(w);
        ASSERT_TRUE(box.isValid() && !box.isEmpty());
        ASSERT_TRUE(w->rect().contains(box));
        // Each of these windows disables the tree while it is open; the check after the click
        // shows closing enables it again.
        EXPECT_FALSE(menu->tree()->isEnabled());

        clickAt(w, box.center());
        // Deletion may be deferred, so an unloading window counts as closed here; the wait below
        // confirms it leaves the registry.
        EXPECT_TRUE(w.isNull() || w->isUnloading());
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->context().windows().find(name) == nullptr; }));
        EXPECT_TRUE(menu->tree()->isEnabled());  // also while the chooser stays open
        const bool fromChooser = QString(name) == "FrmAgregMed" || QString(name) == "frmgraficos";
        // The chooser survives only when the closed window was one it opened, and is gone once it
        // closes itself.
        EXPECT_EQ(window<FrmDatGraf>() != nullptr, fromChooser);
        if (fromChooser) {
            // The window it came from comes back to the front, not the tree.
            auto* area = menu->findChild<QMdiArea*>();
            EXPECT_EQ(area->activeSubWindow(), window<FrmDatGraf>());
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), window<FrmDatGraf>());
            // Unloaded so the next name starts from no open windows and open() clicks the tree
            // node again.
            window<FrmDatGraf>()->unload();
        }
    }
    // None of the closes may pop a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CloseBox, APressBesideTheCloseBoxOrAMoveOffItBeforeReleasingClosesNothing)
{
    ChildWindow* w = open("frmdatgraf");
    ASSERT_NE(w, nullptr);
    const QRect box = closeButtonRect(w);
    // Three gestures that must not close: a click on the caption, a click 3 px left of the box,
    // and a press on the box released three box widths to its left.
    clickAt(w, onCaption(w));
    clickAt(w, QPoint(box.left() - 3, box.center().y()));
    dragFrom(w, box.center(), QPoint(-box.width() * 3, 0));  // pressed on it, released off it
    QCoreApplication::processEvents();
    EXPECT_EQ(window<FrmDatGraf>(), w);
    EXPECT_FALSE(w->isUnloading());
}

TEST_F(CloseBox, CtrlF4ClosesAWindowWithACloseBox)
{
    for (const char* name : kWithCloseBox) {
        SCOPED_TRACE(name);
        ChildWindow* w = open(name);
        ASSERT_NE(w, nullptr);
        // Ctrl+F4 goes to whatever has focus, so the window is activated and the test waits until
        // focus is on it or inside it.
        menu->mdiArea()->setActiveSubWindow(w);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()); })
            || QApplication::focusWidget() == w);
        ASSERT_NE(w->closeAction(), nullptr);
        // The window's close action carries the Ctrl+F4 shortcut; a window without a close box has
        // none.
        EXPECT_EQ(w->closeAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->context().windows().find(name) == nullptr; }));
        EXPECT_TRUE(menu->tree()->isEnabled());
        // After an entry or chart window closes the chooser is still open, and it is unloaded so
        // the next name starts fresh.
        if (ChildWindow* chooser = window<FrmDatGraf>())
            chooser->unload();
    }
}

TEST_F(CloseBox, DraggingTheTitleBandMovesNoWindow)
{
    for (const char* name : kWithCloseBox) {
        SCOPED_TRACE(name);
        ChildWindow* w = open(name);
        ASSERT_NE(w, nullptr);
        const QPoint before = w->pos();
        // A drag by (90, 70) from the caption, the same gesture the movable-window test shows does
        // move a window.
        dragFrom(w, onCaption(w), QPoint(90, 70));
        EXPECT_EQ(w->pos(), before);
        // Nor from the frame's top or left edge: the border is fixed.
        const QSize size = w->size();
        // Drags starting 1 px inside the top and left edges, where a resizable frame would resize;
        // both pos and size must stay as they were.
        dragFrom(w, QPoint(w->width() / 2, 1), QPoint(0, 40));
        dragFrom(w, QPoint(1, w->height() / 2), QPoint(-50, 0));
        EXPECT_EQ(w->pos(), before);
        EXPECT_EQ(w->size(), size);
        EXPECT_EQ(menu->context().windows().find(name), w);
        w->unload();
        if (ChildWindow* chooser = window<FrmDatGraf>())
            chooser->unload();
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->context().windows().find(name) == nullptr; }));
    }
}

// The drag above is a real one: the same gesture moves a window that may be moved.
TEST_F(CloseBox, TheSameDragMovesAMovableWindow)
{
    // A plain ChildWindow made movable and with disableTreeOnLoad off, so it differs from the
    // obstetric windows only in being movable.
    ChildWindow::Style movable;
    movable.movable = true;
    movable.disableTreeOnLoad = false;
    auto* w = new ChildWindow(menu->context(), "Movible", "Movible", 4000, 3000, movable);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QPoint before = w->pos();
    dragFrom(w, onCaption(w), QPoint(90, 70));
    // The window moves by exactly the drag offset.
    EXPECT_EQ(w->pos(), before + QPoint(90, 70));
    w->close();
}

TEST_F(CloseBox, WindowsWithoutACloseBoxHaveNone)
{
    // Structured bindings over the map: name is the window, node its tree key, which open() looks
    // up itself.
    for (const auto& [name, node] : kNodeOf) {
        if (name == "frmdatgraf" || name == "frmAlgorit")
            continue;
        SCOPED_TRACE(name.toStdString());
        ChildWindow* w = open(name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        // No system-menu hint either, so the frame offers no other route to close.
        EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(w->systemMenu(), nullptr);
        EXPECT_EQ(w->closeAction(), nullptr);
        const QRect none = closeButtonRect(w);
        EXPECT_TRUE(!none.isValid() || none.isEmpty());
        // Where a close box would be, a click does nothing; nor does Ctrl+F4 or a drag.
        const QPoint before = w->pos();
        // Clicks where a close box would be if the window had the close and system-menu hints.
        clickAt(w,
                closeButtonRect(w, w->windowFlags() | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint).center());
        menu->mdiArea()->setActiveSubWindow(w);
        // Falls back to the window itself when nothing has focus, so the key is always sent.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F4, Qt::ControlModifier);
        dragFrom(w, onCaption(w), QPoint(90, 70));
        QCoreApplication::processEvents();
        // After the click, the key and the drag the window is still registered, not unloading and
        // not moved.
        EXPECT_EQ(menu->context().windows().find(name), w);
        EXPECT_FALSE(w->isUnloading());
        EXPECT_EQ(w->pos(), before);
        w->unload();
        // The explicit unload is the only thing that removes it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->context().windows().find(name) == nullptr; }));
    }
}

}  // namespace
