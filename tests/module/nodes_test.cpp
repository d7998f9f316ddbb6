#include "module/nodes.h"

#include "shell/childwindow.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QTreeWidget>

namespace {

// Every node of the tree that is no group opens the window of the class its table gives, made with
// the module's context, and every entry of the table is a node of the tree.
using ModuleNodes = WindowTest;

TEST_F(ModuleNodes, EveryTreeNodeOpensItsWindow)
{
    const QSet<QString> groups = {"Menu", "Antece", "Control", "Auscultacion", "ControlO", "Ecografias"};
    QSet<QString> bound;
    for (const Frmmenuopt::NodeWindow& entry : moduleNodes())
        bound.insert(QString::fromUtf8(entry.key));
    QSet<QString> nodes;
    for (QTreeWidgetItemIterator it(menu->tree()->TreeView1()); *it; ++it) {
        const QString key = (*it)->data(0, Qt::UserRole).toString();
        nodes.insert(key);
        EXPECT_EQ(bound.contains(key), !groups.contains(key)) << key.toStdString();
    }
    for (const QString& key : bound)
        EXPECT_TRUE(nodes.contains(key)) << key.toStdString();

    for (const Frmmenuopt::NodeWindow& entry : moduleNodes()) {
        const QString name = QString::fromUtf8(entry.window);
        SCOPED_TRACE(name.toStdString());
        menu->tree()->nodeClick(QString::fromUtf8(entry.key));
        ChildWindow* window = menu->context().windows().find(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(&window->context(), &menu->context());
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
