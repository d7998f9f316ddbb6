// The navigation window with the tree of the chart's sections, and the background window.
#pragma once

#include <QMdiSubWindow>

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

class Frmmenuopt : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit Frmmenuopt(QWidget* parent = nullptr);

    QTreeWidget* TreeView1() const { return m_tree; }
    QTreeWidgetItem* node(const QString& key) const;
    void setRootText(const QString& text);
    QString rootText() const;

    // Opens the window of the node with this key, as the node-to-window table says.
    void nodeClick(const QString& key);
    // Shows the tree window again and brings it to the front.
    void bringForward();

private:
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
