#include "timers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace win {

OneShotTimer::OneShotTimer(int intervalMs, QObject* parent) : QTimer(parent)
{
    setInterval(intervalMs);
    setSingleShot(true);
    connect(this, &QTimer::timeout, this, [this] {
        stop();
        emit fired();
    });
}

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace

InputBlocker::InputBlocker(QWidget* window, const std::vector<QWidget*>& except) : m_window(window)
{
    for (QWidget* w : except)
        m_except.emplace_back(w);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || !watched->isWidgetType() || !isInput(event->type()))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    for (const QPointer<QWidget>& w : m_except)
        if (w && (widget == w || w->isAncestorOf(widget)))
            return false;
    return true;
}

void pauseWithoutInput(OneShotTimer& timer, QWidget* window)
{
    QPointer<OneShotTimer> alive(&timer);
    const InputBlocker blocker(window);
    timer.switchOn();
    while (alive && alive->isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

void pause(OneShotTimer& timer)
{
    timer.switchOn();
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

}  // namespace win
