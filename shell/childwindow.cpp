#include "childwindow.h"

#include "failurereason.h"
#include "frmmenu.h"
#include "frmmenuopt.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStyle>

ChildWindow::ChildWindow(const QString& name, const QString& caption, double widthTw,
                         double heightTw)
    : ChildWindow(name, caption, widthTw, heightTw, Style{})
{
}

ChildWindow::ChildWindow(const QString& name, const QString& caption, double widthTw,
                         double heightTw, Style style)
    : m_style(style), m_client(new QWidget)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The twips layouts were drawn for an 8-point face.
    QFont font = m_client->font();
    font.setPointSize(8);
    m_client->setFont(font);
    setWidget(m_client);
    applyStyle();
    if (FrmMenu* menu = FrmMenu::current())
        menu->mdiArea()->addSubWindow(this);
    setSizeTw(widthTw, heightTw);
}

ChildWindow::~ChildWindow() = default;

void ChildWindow::applyStyle()
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_style.closeBox)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    setWindowFlags(flags);
    if (!m_style.closeBox)
        setSystemMenu(nullptr);
}

void ChildWindow::load()
{
    if (m_style.disableTreeOnLoad)
        disableTree();
    if (m_style.centreOnLoad)
        centre();
}

void ChildWindow::unload()
{
    close();
}

void ChildWindow::onUnload()
{
    if (m_style.enableTreeOnUnload)
        enableTree();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (!m_unloading) {
        m_unloading = true;
        onUnload();
    }
    QMdiSubWindow::closeEvent(event);
}

void ChildWindow::salir()
{
    unload();
    showTree();
}

void ChildWindow::setTopTw(double top)
{
    twips::setTop(this, top);
}

void ChildWindow::setLeftTw(double left)
{
    twips::setLeft(this, left);
}

void ChildWindow::setSizeTw(double width, double height)
{
    twips::resize(this, width, height);
}

int ChildWindow::topTw() const { return twips::top(this); }
int ChildWindow::leftTw() const { return twips::left(this); }
int ChildWindow::widthTw() const { return twips::width(this); }
int ChildWindow::heightTw() const { return twips::height(this); }

void ChildWindow::centre()
{
    const FrmMenu* menu = FrmMenu::current();
    const float mainWidth = menu ? static_cast<float>(menu->widthTw()) : 0.0f;
    setLeftTw(twips::centredLeft(mainWidth, static_cast<float>(widthTw())));
}

void ChildWindow::reportFailure(const QString& what, const std::exception& error)
{
    reportFailure(what, failureReason(error));
}

void ChildWindow::reportFailure(const QString& what, const QString& reason)
{
    win::MsgBox(QStringLiteral("¡") + what + QStringLiteral("!\n") + failureReason(reason).trimmed(),
                win::vbOKOnly | win::vbExclamation);
}

void ChildWindow::disableTree()
{
    if (FrmMenu* menu = FrmMenu::current())
        menu->tree()->setEnabled(false);
}

void ChildWindow::enableTree()
{
    if (FrmMenu* menu = FrmMenu::current())
        menu->tree()->setEnabled(true);
}

void ChildWindow::showTree()
{
    if (FrmMenu* menu = FrmMenu::current())
        menu->tree()->bringForward();
}

// The user can neither move nor resize a window whose style forbids it: presses on the frame and
// the title bar (outside the client area) are not passed on.
void ChildWindow::mousePressEvent(QMouseEvent* event)
{
    const bool onTitle = event->position().y() < m_client->geometry().top();
    const bool onFrame = !onTitle && !m_client->geometry().contains(event->position().toPoint());
    m_blockingDrag = (onTitle && !m_style.movable) || (onFrame && !m_style.sizable);
    if (m_blockingDrag) {
        event->accept();
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void ChildWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_blockingDrag || (!m_style.movable && !m_style.sizable)) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseMoveEvent(event);
}

void ChildWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();  // no maximise from the title bar
}
