// The windows the tree opens for demo patient 1, each seen in its first state and after the paths
// that show its hidden controls: every check box shown ticked (the cascades it shows), and in a
// list/detail window the detail view of "Agregar", its boxes ticked too.
#pragma once

#include "module/nodes.h"
#include "records/listdetailform.h"
#include "shell/childwindow.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

// A node of the tree by its key and window, in the names of the cases.
inline void PrintTo(const Frmmenuopt::NodeWindow& entry, std::ostream* os)
{
    *os << entry.key << " -> " << entry.window;
}

namespace looks {

// The controls a check inspects: the named widgets a window's code made, not the inner parts of
// composite controls (a combo's list, a text area's scroll bars, a date picker's edit).
inline bool isControl(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Whether the controls inside w belong to the window's layout rather than to w itself.
inline bool holdsControls(const QWidget* w)
{
    const QByteArray cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QGroupBox" || cls == "QFrame" || cls.endsWith("Frame") || cls.endsWith("Shapes");
}

// Every shown control under root (its descendants, through the containers), with its parent.
inline void forEachShownControl(QWidget* root, const std::function<void(QWidget*)>& visit)
{
    for (QObject* object : root->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (isControl(w))
            visit(w);
        if (holdsControls(w))
            forEachShownControl(w, visit);
    }
}

// Ticks every shown, enabled, unticked check box of the window with a click on its square, until
// no new one shows.
inline void tickEveryBox(ChildWindow* window)
{
    QSet<QCheckBox*> ticked;
    for (int pass = 0; pass < 4; ++pass) {
        bool more = false;
        for (QCheckBox* box : window->client()->findChildren<QCheckBox*>()) {
            if (ticked.contains(box) || !box->isVisible() || !box->isEnabled() || box->isChecked())
                continue;
            ticked.insert(box);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(std::min(8, box->width() / 2), box->height() / 2));
            more = true;
        }
        if (!more)
            break;
    }
}

// One case for each window of the tree: walk() opens the case's window from its node and hands
// each of its states to check, with a name for the state.
class WindowWalk : public WindowTestWithParam<Frmmenuopt::NodeWindow> {
protected:
    void walk(const std::function<void(ChildWindow*, const QString&)>& check)
    {
        menu->show();
        menu->tree()->setEnabled(true);
        menu->tree()->nodeClick(QString::fromUtf8(GetParam().key));
        ChildWindow* window = menu->context().windows().find(QString::fromUtf8(GetParam().window));
        ASSERT_NE(window, nullptr);
        window->show();
        QCoreApplication::processEvents();
        check(window, QStringLiteral("first state"));
        tickEveryBox(window);
        check(window, QStringLiteral("every box ticked"));
        if (auto* form = qobject_cast<ListDetailForm*>(window)) {
            QAbstractButton* agregar = form->addButton();
            if (agregar->isVisible() && agregar->isEnabled()) {
                QTest::mouseClick(agregar, Qt::LeftButton);
                check(window, QStringLiteral("detail view of \"Agregar\""));
                tickEveryBox(window);
                check(window, QStringLiteral("detail view, every box ticked"));
            }
        }
    }
};

// The cases by the window they walk.
inline std::string windowName(const ::testing::TestParamInfo<Frmmenuopt::NodeWindow>& info)
{
    return info.param.window;
}

}  // namespace looks
