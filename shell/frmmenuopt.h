// The navigation window with the tree of the chart's sections, and the background window.
#pragma once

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
        const char* window;  // the window's name (its class's kName)
        int top;
        int left;  // -1: the window's own
        bool showFirst;
    };
    static const std::vector<NodeWindow>& nodeWindows();

    // The tree opens the windows of the module whose context it is handed.
    explicit Frmmenuopt(ModuleContext& context, QWidget* parent = nullptr);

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
