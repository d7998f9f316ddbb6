/*
 * Builds the navigation tree from the fixed node list. Each node's key is stored in its item, so
 * that a click, or Enter or Space, can map the item back to a key. nodeClick looks that key up in
 * the node-to-window table, then opens, places and activates the matching window. Fondo is a
 * frameless sub-window that never takes the focus and shows a scaled picture on white.
 */
#include "frmmenuopt.h"

#include "childwindow.h"
#include "context.h"
#include "win/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTreeWidget>

#include <functional>

namespace {

// One tree node, linked to its parent by the parent's key.
struct NodeDef {
    const char* key;
    const char* text;
    const char* parent;  // nullptr for the root
};

// Each parent must come before its children, because a child's parent item is found with node() at
// the moment the child is created. The last entry is the one scrolled into view.
constexpr NodeDef kNodes[] = {
    {"Menu", "Paciente:", nullptr},
    {"Antece", "Antecedentes", "Menu"},
    {"Generales", "Generales", "Antece"},
    {"Vazari", "Vazarilógicos", "Antece"},
    {"Diagnost", "Diagnóstico", "Menu"},
    {"Control", "Control Vazarilógico", "Menu"},
    {"Examen", "Examen Mamas", "Control"},
    {"Auscultacion", "Auscultación", "Control"},
    {"Interna", "Interna", "Auscultacion"},
    {"Externa", "Externa", "Auscultacion"},
    {"Ovulacion", "Calculadora de Ovulación", "Control"},
    {"Papani", "Papanicolaou", "Control"},
    {"Ecografia", "Ecografías", "Control"},
    {"ControlO", "Control Obstétrico", "Menu"},
    {"Rutina", "Rutina de Embarazo", "ControlO"},
    {"Ecografias", "Ecografías", "ControlO"},
    {"Primera", "Primera", "Ecografias"},
    {"Segunda", "Segunda", "Ecografias"},
    {"Tercera", "Tercera", "Ecografias"},
    {"RiesgoGest", "Riesgo Gestacional", "ControlO"},
    {"Nacimiento", "Fecha Nacimiento", "ControlO"},
    {"Indice Cef", "Índice Cefálico", "ControlO"},
    {"Grafic", "Gráficas", "ControlO"},
    {"Algo", "Algoritmo de Diagnóstico", "ControlO"},
};

// The key lives in column 0 under this role; node() and the open lambda read it back.
constexpr int kKeyRole = Qt::UserRole;

// Enter and Space on the tree's current node, as a click on it.
class NodeKeys : public QObject {
public:
    NodeKeys(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> open)
        : QObject(tree), m_tree(tree), m_open(std::move(open))
    {
        tree->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The keypad modifier is masked off so keypad Enter still opens. Any other modifier, or an
        // auto-repeated press, passes through, so a held key opens the window only once.
        if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        if (QTreeWidgetItem* item = m_tree->currentItem())
            m_open(item);
        // The key is consumed even with no current item, so the tree does not also act on it.
        return true;
    }

private:
    QTreeWidget* m_tree;
    std::function<void(QTreeWidgetItem*)> m_open;
};

}  // namespace

Frmmenuopt::Frmmenuopt(ModuleContext& context, Nodes nodes, QWidget* parent)
    : QMdiSubWindow(parent), m_context(context), m_nodes(std::move(nodes)), m_tree(new QTreeWidget)
{
    setObjectName(QStringLiteral("Frmmenuopt"));
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    auto* client = new QWidget;
    setWidget(client);
    twips::resize(this, 4350, 7830);

    m_tree->setParent(client);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    twips::setGeometry(m_tree, 0, 120, 4095, 7455);

    // Load: place, add the nodes in order, make the last one visible.
    twips::move(this, 200, 200);
    QTreeWidgetItem* last = nullptr;
    for (const NodeDef& n : kNodes) {
        QTreeWidgetItem* item =
            n.parent ? new QTreeWidgetItem(node(QString::fromUtf8(n.parent))) : new QTreeWidgetItem(m_tree);
        item->setText(0, QString::fromUtf8(n.text));
        item->setData(0, kKeyRole, QString::fromUtf8(n.key));
        last = item;
    }
    m_tree->scrollToItem(last);  // expands its ancestors
    // Expands every ancestor explicitly; for the last entry "Algo" these are "ControlO" and
    // "Menu".
    for (QTreeWidgetItem* p = last->parent(); p; p = p->parent())
        p->setExpanded(true);

    // The same handler serves mouse clicks and the NodeKeys filter, so both open through
    // nodeClick.
    const auto open = [this](QTreeWidgetItem* item) { nodeClick(item->data(0, kKeyRole).toString()); };
    connect(m_tree, &QTreeWidget::itemClicked, this, open);
    new NodeKeys(m_tree, open);
    // Focus given to the tree window passes on to the tree itself.
    setFocusProxy(m_tree);
}

QTreeWidgetItem* Frmmenuopt::node(const QString& key) const
{
    // Walks all items in tree order and returns the first one with this key, or nullptr when there
    // is none.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, kKeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

void Frmmenuopt::setRootText(const QString& text)
{
    if (QTreeWidgetItem* root = node(QStringLiteral("Menu")))
        root->setText(0, text);
}

QString Frmmenuopt::rootText() const
{
    const QTreeWidgetItem* root = node(QStringLiteral("Menu"));
    return root ? root->text(0) : QString();
}

void Frmmenuopt::nodeClick(const QString& key)
{
    // Only the first entry whose key matches is used; a key with no entry opens nothing.
    for (const NodeWindow& entry : m_nodes) {
        if (key != QString::fromUtf8(entry.key))
            continue;
        ChildWindow* window = entry.open(m_context.windows());
        // top is always applied; a left of -1 keeps the window's own left.
        auto place = [&] {
            window->setTopTw(entry.top);
            if (entry.left >= 0)
                window->setLeftTw(entry.left);
        };
        // showFirst decides whether the position is set before or after show().
        if (!entry.showFirst)
            place();
        window->show();
        if (entry.showFirst)
            place();
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
        window->raise();
        return;
    }
}

void Frmmenuopt::bringForward()
{
    show();
    raise();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    // A disabled tree window is brought forward but does not take the focus.
    if (isEnabled())
        m_tree->setFocus(Qt::ActiveWindowFocusReason);
}

Fondo::Fondo(QWidget* parent) : QMdiSubWindow(parent), m_image(new QLabel)
{
    setObjectName(QStringLiteral("Fondo"));
    // The main window's bringToFront skips windows with this flag, so a click on the background
    // never activates it.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client->setPalette(palette);
    setWidget(client);
    twips::resize(this, 7350, 7455);

    m_image->setParent(client);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(QPixmap(QStringLiteral(":/pictures/fondo.png")));
    m_image->setScaledContents(true);
    // The picture is stretched to this twips rectangle because setScaledContents is on.
    twips::setGeometry(m_image, 360, 0, 6705, 8175);
}
