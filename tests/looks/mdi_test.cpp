// The main window as a multiple-document desktop: a click on a covered window, on its frame or
// on its inside, brings it to the front and makes it the active one; a window that reaches past
// the main window's inside can be scrolled into view, every part of it.
#include "module/nodes.h"
#include "obstetrics/frmrutinaemb.h"
#include "shell/frmmenuopt.h"

#include "titlebar.h"
#include "userinput.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>

#include <functional>

namespace {

QMdiSubWindow* frontmost(QMdiArea* area)
{
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

class Desktop : public WindowTest {
protected:
    void SetUp() override { WindowTest::SetUp(); }
};

struct Place {
    const char* what;
    std::function<void(ChildWindow*)> click;
};

// The routine under the tree after "Nuevo Embarazo" (answered No, then Sí): a click on its title
// bar, on its frame's border and on its inside each bring it back in front, and the date typed
// then goes into the cell clicked.
TEST_F(Desktop, AClickOnACoveredWindowsFrameOrInsideRaisesIt)
{
    const Place places[] = {
        {"title bar", [](ChildWindow* w) { titlebar::clickAt(w, titlebar::onCaption(w)); }},
        {"right border", [](ChildWindow* w) { titlebar::clickAt(w, QPoint(w->width() - 2, w->height() / 2)); }},
        {"inside", [](ChildWindow* w) { userinput::click(w->findChild<QLabel*>(QStringLiteral("LblRut_37"))); }},
    };
    auto* routine = open<FrmRutinaEmb>(QStringLiteral("Rutina"));
    ASSERT_NE(routine, nullptr);
    for (const int answer : {win::vbNo, win::vbYes}) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(place.what) + (answer == win::vbYes ? ", after Sí" : ", after No"));
            boxes.queue(answer);
            click(routine, QStringLiteral("Command1_3"));  // "Nuevo Embarazo"
            ASSERT_EQ(frontmost(menu->mdiArea()), menu->tree());
            place.click(routine);
            EXPECT_EQ(frontmost(menu->mdiArea()), routine);
            EXPECT_EQ(menu->mdiArea()->activeSubWindow(), routine);
            EXPECT_TRUE(routine->isAncestorOf(QApplication::focusWidget()));
        }
    }
    // Typed after the click, a date goes into the cell clicked, in view.
    userinput::click(routine->findChild<QLineEdit*>(QStringLiteral("Text1_2")));
    userinput::type(routine, QStringLiteral("01/05/2024"));
    EXPECT_EQ(routine->findChild<QLineEdit*>(QStringLiteral("Text1_2"))->text().trimmed(),
              QStringLiteral("01/05/2024"));
    EXPECT_EQ(frontmost(menu->mdiArea()), routine);
}

// Every window the tree opens can be brought whole into view with the main window's scroll bars.
TEST_F(Desktop, EveryPartOfAWindowCanBeScrolledIntoView)
{
    QMdiArea* area = menu->mdiArea();
    for (const Frmmenuopt::NodeWindow& entry : moduleNodes()) {
        SCOPED_TRACE(entry.window);
        menu->tree()->setEnabled(true);
        menu->tree()->nodeClick(QString::fromUtf8(entry.key));
        ChildWindow* window = menu->context().windows().find(QString::fromUtf8(entry.window));
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        const QRect inside = area->viewport()->rect();
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_LE(window->geometry().right(), inside.right()) << "its right edge stays out of reach";
        EXPECT_LE(window->geometry().bottom(), inside.bottom()) << "its lower edge stays out of reach";
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
        QCoreApplication::processEvents();
        EXPECT_GE(window->geometry().left(), inside.left());
        EXPECT_GE(window->geometry().top(), inside.top());
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
