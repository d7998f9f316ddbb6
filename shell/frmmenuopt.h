// The navigation window with the tree of the chart's sections, and the background window.
#pragma once

#include "windows.h"

#include <QMdiSubWindow>

#include <vector>

class ModuleContext;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

class Frmmenuopt : public QMdiSubWindow {
    Q_OBJECT
public:
    // The node-to-window table: which window a node opens and where. A window is shown first and
    // moved after (showFirst), or loaded, placed and then shown.
    struct NodeWindow {
        const char* key;
        const char* window;                     // the window's name (its class's kName)
        ChildWindow* (*open)(windows::Table&);  // opens the window of that class
        int top;
        int left;  // -1: the window's own
        bool showFirst;
    };
    using Nodes = std::vector<NodeWindow>;
    // The entry of a node that opens a window of class W.
    template <typename W> static NodeWindow opens(const char* key, int top, int left = -1, bool showFirst = false)
    {
        return {key, W::kName, &windows::open<W>, top, left, showFirst};
    }

    // The tree opens the windows of the module whose context it is handed, as its node table says;
    // a node without an entry opens nothing.
    Frmmenuopt(ModuleContext& context, Nodes nodes, QWidget* parent = nullptr);

    const Nodes& nodeWindows() const { return m_nodes; }

    QTreeWidget* TreeView1() const { return m_tree; }
    QTreeWidgetItem* node(const QString& key) const;
    void setRootText(const QString& text);
    QString rootText() const;

    // Opens the window of the node with this key, as the node-to-window table says.
    void nodeClick(const QString& key);
    // Shows the tree window again and brings it to the front.
    void bringForward();

private:
    ModuleContext& m_context;
    Nodes m_nodes;
    QTreeWidget* m_tree;
};

class Fondo : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit Fondo(QWidget* parent = nullptr);
    QLabel* Image1() const { return m_image; }

private:
    QLabel* m_image;
};
