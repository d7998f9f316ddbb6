// The module from the keyboard alone, over every window the tree opens: the focus starts on the
// tree, Enter and Space on a node open its window, Tab from a window's first input reaches every
// input and button in the order of the layout and changes no text, and Enter presses each push
// button. Keys go to the top-level window, as the window system delivers them.
#include "module/nodes.h"
#include "obstetrics/frmecografia2.h"
#include "records/listdetailform.h"
#include "shell/frmmenuopt.h"

#include "userinput.h"
#include "wait.h"
#include "windows_walk.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <map>

namespace {

using NodeWindow = Frmmenuopt::NodeWindow;

// What takes the focus from Tab: shown, enabled, a Tab stop, and not a part of another control
// that does (a combo's edit).
bool isTabStop(const QWidget* w, const QWidget* root)
{
    if (w->isWindow() || !w->isVisibleTo(root) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    return !qobject_cast<const QComboBox*>(w->parentWidget())
        && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
}

bool holdsTabStops(const QWidget* w, const QWidget* root)
{
    const QList<QWidget*> inside = w->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [root](const QWidget* c) { return isTabStop(c, root); });
}

// The layout's order: within a container, row by row from the top, left to right within a row
// (a row: what starts above the middle of its first control); a frame takes its place as one
// control, its own controls in their order.
void layoutOrder(QWidget* container, const QWidget* root, QList<QWidget*>& order)
{
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->isVisibleTo(root) && (isTabStop(w, root) || holdsTabStops(w, root)))
            children << w;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (qsizetype first = 0; first < children.size();) {
        const QWidget* head = children[first];
        qsizetype end = first + 1;
        while (end < children.size() && children[end]->y() <= head->y() + head->height() / 2)
            ++end;
        std::stable_sort(children.begin() + first, children.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        for (qsizetype i = first; i < end; ++i) {
            if (isTabStop(children[i], root))
                order << children[i];
            else
                layoutOrder(children[i], root, order);
        }
        first = end;
    }
}

QString describe(const QWidget* w)
{
    return w ? w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')'
             : QStringLiteral("(none)");
}

// The texts of every text control of the window.
std::map<const QWidget*, QString> texts(const QWidget* root)
{
    std::map<const QWidget*, QString> all;
    for (const QLineEdit* edit : root->findChildren<QLineEdit*>())
        all[edit] = edit->text();
    for (const QPlainTextEdit* edit : root->findChildren<QPlainTextEdit*>())
        all[edit] = edit->toPlainText();
    return all;
}

class Keyboard : public WindowTestWithParam<NodeWindow> {
protected:
    void SetUp() override { WindowTestWithParam<NodeWindow>::SetUp(); }

    ChildWindow* openByTree()
    {
        menu->tree()->setEnabled(true);
        menu->tree()->nodeClick(QString::fromUtf8(GetParam().key));
        ChildWindow* w = menu->context().windows().find(QString::fromUtf8(GetParam().window));
        EXPECT_NE(w, nullptr);
        if (w)
            QCoreApplication::processEvents();
        return w;
    }

    // The window's detail view of a new entry, when it has one.
    bool showAddedEntry(ChildWindow* window)
    {
        auto* form = qobject_cast<ListDetailForm*>(window);
        if (!form)
            return false;
        QAbstractButton* agregar = form->addButton();
        if (!QTest::qWaitFor([agregar] { return agregar->isVisible() && agregar->isEnabled(); }, 1000))
            return false;
        userinput::click(agregar);
        QCoreApplication::processEvents();
        return true;
    }

    // The focus from the first control, once round the window with Tab.
    void expectTabRound(ChildWindow* window, const QString& state)
    {
        SCOPED_TRACE(state.toStdString());
        QList<QWidget*> expected;
        layoutOrder(window->client(), window, expected);
        ASSERT_FALSE(expected.isEmpty());
        // The window's first control has the focus.
        EXPECT_EVENTUALLY(QApplication::focusWidget() == expected.first())
            << describe(QApplication::focusWidget()).toStdString();
        const auto before = texts(window->client());
        expected.first()->setFocus(Qt::OtherFocusReason);
        QStringList reached{describe(QApplication::focusWidget())};
        for (qsizetype i = 1; i <= expected.size(); ++i) {
            userinput::key(window, Qt::Key_Tab);
            reached << describe(QApplication::focusWidget());
        }
        QStringList wanted;
        for (const QWidget* w : expected)
            wanted << describe(w);
        wanted << describe(expected.first());  // round to the first again
        EXPECT_EQ(reached.join(u' ').toStdString(), wanted.join(u' ').toStdString());
        EXPECT_TRUE(texts(window->client()) == before) << "a Tab changed a text";
    }

    // Enter on each shown push button presses it; what the buttons do is kept from happening.
    void expectEnterPresses(ChildWindow* window, const QString& state)
    {
        SCOPED_TRACE(state.toStdString());
        for (QPushButton* button : window->client()->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(window) || !button->isEnabled())
                continue;
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            button->setFocus(Qt::OtherFocusReason);
            userinput::key(window, Qt::Key_Return);
            EXPECT_EQ(pressed.count(), 1) << button->objectName().toStdString();
        }
    }
};

TEST_P(Keyboard, EnterAndSpaceOnTheNodeOpenItsWindowFromTheFocusedTree)
{
    QTreeWidget* tree = menu->tree()->TreeView1();
    ASSERT_EVENTUALLY(QApplication::focusWidget() == tree);
    QTreeWidgetItem* node = menu->tree()->node(QString::fromUtf8(GetParam().key));
    ASSERT_NE(node, nullptr);
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        tree->setCurrentItem(node);
        userinput::key(tree, key);
        ChildWindow* window = menu->context().windows().find(QString::fromUtf8(GetParam().window));
        ASSERT_NE(window, nullptr);
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu->tree()->setEnabled(true);
        tree->setFocus();
    }
}

TEST_P(Keyboard, TabGoesRoundEveryControlInLayoutOrderChangingNoText)
{
    ChildWindow* window = openByTree();
    ASSERT_NE(window, nullptr);
    expectTabRound(window, QStringLiteral("first state"));
    if (showAddedEntry(window))
        expectTabRound(window, QStringLiteral("detail view of \"Agregar\""));
}

TEST_P(Keyboard, EnterPressesEveryPushButton)
{
    ChildWindow* window = openByTree();
    ASSERT_NE(window, nullptr);
    expectEnterPresses(window, QStringLiteral("first state"));
    window->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = openByTree();
    ASSERT_NE(window, nullptr);
    if (showAddedEntry(window))
        expectEnterPresses(window, QStringLiteral("detail view of \"Agregar\""));
}

std::string nodeName(const ::testing::TestParamInfo<NodeWindow>& info)
{
    std::string name = info.param.window;
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowOfTheTree, Keyboard, ::testing::ValuesIn(moduleNodes()), nodeName);

// The 2nd ultrasound's tab rows after a click on a tab: the arrows go to the neighbouring tab,
// across rows too, and Ctrl+Tab and Ctrl+Shift+Tab round all the tabs.
class TabRows : public WindowTest {
protected:
    void SetUp() override { WindowTest::SetUp(); }
};

TEST_F(TabRows, TakeTheArrowsAndCtrlTabAfterAClick)
{
    auto* window = open<FrmEcografia2>(QStringLiteral("Segunda"));
    ASSERT_NE(window, nullptr);
    click(window->addButton()->objectName());
    auto* tabs = window->findChild<TabControl*>(QStringLiteral("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->isVisible());
    const auto clickTab = [&](int index) { userinput::click(tabs, tabs->tabRect(index).center()); };

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    const Step afterFirstRow[] = {
        {Qt::Key_Right, Qt::NoModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 3},
        {Qt::Key_Tab, Qt::ControlModifier, 4},
        {Qt::Key_Left, Qt::NoModifier, 3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    clickTab(1);
    ASSERT_EQ(tabs->tab(), 1);
    EXPECT_EQ(QApplication::focusWidget(), tabs->row(0));
    for (const Step& step : afterFirstRow) {
        userinput::key(window, step.key, step.modifiers);
        EXPECT_EQ(tabs->tab(), step.tab);
        EXPECT_EQ(QApplication::focusWidget(), tabs->row(tabs->rowOf(step.tab)));
    }
    // From the second row, the last tab goes round to the first.
    clickTab(7);
    ASSERT_EQ(tabs->tab(), 7);
    EXPECT_EQ(QApplication::focusWidget(), tabs->row(1));
    userinput::key(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->tab(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tabs->row(0));
}

}  // namespace
