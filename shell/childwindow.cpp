#include "childwindow.h"

#include "context.h"
#include "failurereason.h"
#include "frmmenu.h"
#include "frmmenuopt.h"
#include "win/desktop.h"
#include "win/layout.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace {

constexpr char kTabsOrdered[] = "vazariTabsOrdered";

}  // namespace

ChildWindow::ChildWindow(ModuleContext& context, const QString& name, const QString& caption, double widthTw,
                         double heightTw)
    : ChildWindow(context, name, caption, widthTw, heightTw, Style{})
{
}

ChildWindow::ChildWindow(ModuleContext& context, const QString& name, const QString& caption, double widthTw,
                         double heightTw, Style style)
    : m_context(context), m_style(style), m_client(new QWidget)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The module's one face, as wide as the 8-point face the twips layouts were drawn for.
    m_client->setFont(win::moduleFont());
    setWidget(m_client);
    applyStyle();
    if (FrmMenu* menu = m_context.menu())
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
    if (!m_style.closeBox) {
        setSystemMenu(nullptr);
        return;
    }
    // The window menu only closes: a window that cannot be moved is not moved from it either.
    auto* menu = new QMenu(this);
    m_closeAction = menu->addAction(QStringLiteral("&Cerrar"));
    m_closeAction->setObjectName(QStringLiteral("Cerrar"));
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_closeAction);  // so that Ctrl+F4 works while the menu is not open
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    setSystemMenu(menu);
}

void ChildWindow::addCloseBox()
{
    if (m_style.closeBox)
        return;
    m_style.closeBox = true;
    // New flags hide the window; it comes back where it was.
    const bool shown = isVisible();
    const QRect where = geometry();
    applyStyle();
    setGeometry(where);
    if (shown)
        show();
    update();  // the title bar shows its new box at once, also under a box that was over it
}

void ChildWindow::load()
{
    fitClient();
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

void ChildWindow::unloadAndShowTree()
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
    setClientSizeTw(width - 2 * kLayoutBorderTw, height - kLayoutCaptionTw - 2 * kLayoutBorderTw);
}

void ChildWindow::setClientSizeTw(double width, double height)
{
    m_clientTw = {width, height};
    const QMargins frame = contentsMargins();
    resize(twips::toPixels(width) + frame.left() + frame.right(),
           twips::toPixels(height) + frame.top() + frame.bottom());
}

// The inside asked for, grown where a control or frame shown on it reaches further, by the
// margin the layout keeps at its left.
void ChildWindow::fitClient()
{
    QRect reach;
    int margin = -1;
    for (QObject* object : m_client->children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control || control->isWindow() || control->isHidden())
            continue;
        reach |= control->geometry();
        margin = margin < 0 ? control->x() : std::min(margin, control->x());
    }
    margin = std::clamp(margin, 0, twips::toPixels(120));
    int width = twips::toPixels(m_clientTw.width());
    int height = twips::toPixels(m_clientTw.height());
    if (reach.isValid()) {
        if (reach.right() + 1 > width)
            width = reach.right() + 1 + margin;
        if (reach.bottom() + 1 > height)
            height = reach.bottom() + 1 + margin;
    }
    const QMargins frame = contentsMargins();
    const QSize grown(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
    if (grown == size())
        return;
    const bool wider = grown.width() != this->width();
    resize(grown);
    if (wider && m_style.centreOnLoad)
        centre();
}

void ChildWindow::showEvent(QShowEvent* event)
{
    fitClient();
    // Tab goes through the inputs as the layout stands, once every control is made.
    if (!property(kTabsOrdered).toBool()) {
        setProperty(kTabsOrdered, true);
        win::orderTabsByLayout(m_client);
    }
    QMdiSubWindow::showEvent(event);
}

int ChildWindow::topTw() const
{
    return twips::top(this);
}
int ChildWindow::leftTw() const
{
    return twips::left(this);
}
// The outer size in the layouts' terms: the inside with the layouts' caption and borders.
int ChildWindow::widthTw() const
{
    const QMargins frame = contentsMargins();
    return twips::fromPixels(width() - frame.left() - frame.right()) + int(2 * kLayoutBorderTw);
}

int ChildWindow::heightTw() const
{
    const QMargins frame = contentsMargins();
    return twips::fromPixels(height() - frame.top() - frame.bottom()) + int(kLayoutCaptionTw + 2 * kLayoutBorderTw);
}

void ChildWindow::centre()
{
    const FrmMenu* menu = m_context.menu();
    const float mainWidth = menu ? static_cast<float>(menu->widthTw()) : 0.0f;
    setLeftTw(twips::centredLeft(mainWidth, static_cast<float>(widthTw())));
}

void ChildWindow::reportFailure(const QString& what, const std::exception& error)
{
    reportFailure(what, failureReason(error));
}

void ChildWindow::reportFailure(const QString& what, const QString& reason)
{
    win::MsgBox(QStringLiteral("¡") + what + QStringLiteral("!\n") + reason.trimmed(),
                win::vbOKOnly | win::vbExclamation);
}

bool ChildWindow::tryDatabase(const QString& failure, const std::function<void()>& action)
{
    const std::optional<QString> reason = failureOf(action);
    if (reason)
        reportFailure(failure, *reason);
    return !reason;
}

void ChildWindow::disableTree() const
{
    if (FrmMenu* menu = m_context.menu())
        menu->tree()->setEnabled(false);
}

void ChildWindow::enableTree() const
{
    if (FrmMenu* menu = m_context.menu())
        menu->tree()->setEnabled(true);
}

void ChildWindow::showTree() const
{
    if (FrmMenu* menu = m_context.menu())
        menu->tree()->bringForward();
}

QStyle::SubControl ChildWindow::titleBarControlAt(const QPoint& pos) const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = windowFlags();
    option.titleBarState = windowState();
    option.text = windowTitle();
    // Laid out as the frame lays out its own title bar.
    const QStyle* look = QWidget::style();
    const int border = look->styleHint(QStyle::SH_TitleBar_NoBorder, &option, this) ? 0 : 4;
    const int height = look->pixelMetric(QStyle::PM_TitleBarHeight, &option, this) + (border ? 4 : 0);
    option.rect = QRect(border, border, width() - 2 * border, height - border);
    if (!option.rect.contains(pos))
        return QStyle::SC_None;
    return look->hitTestComplexControl(QStyle::CC_TitleBar, &option, pos, this);
}

// The user can neither move nor resize a window whose style forbids it: presses on the title
// band, the frame and the window's background are not passed on, except those on a caption
// button (the close box and the window menu), which work as in any window.
void ChildWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QRect client = m_client->geometry();
    const bool onTitle = pos.y() < client.top();
    const bool onFrame = !onTitle && !client.contains(pos);
    if (onTitle) {
        const QStyle::SubControl part = titleBarControlAt(pos);
        if (part != QStyle::SC_None && part != QStyle::SC_TitleBarLabel) {
            m_blockingDrag = false;
            // The frame learns which button is under the pointer, as a move onto it tells it.
            QMouseEvent hover(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                              Qt::NoButton, Qt::NoButton, event->modifiers());
            QMdiSubWindow::mouseMoveEvent(&hover);
            QMdiSubWindow::mousePressEvent(event);
            return;
        }
    }
    m_blockingDrag = onTitle ? !m_style.movable : onFrame ? !m_style.sizable : !m_style.movable;
    if (m_blockingDrag) {
        event->accept();
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void ChildWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_blockingDrag && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseMoveEvent(event);  // without a button: which caption button is lit
    if (!m_style.sizable && !(event->buttons() & Qt::LeftButton))
        unsetCursor();  // a fixed border offers no resizing
}

void ChildWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_blockingDrag = false;
    QMdiSubWindow::mouseReleaseEvent(event);
}

void ChildWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();  // no maximise from the title bar
}
