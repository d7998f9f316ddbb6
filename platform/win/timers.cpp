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

// Swallows the user's input to one window while it is installed on the application.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_window || !watched->isWidgetType() || !isInput(event->type()))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        return widget == m_window || m_window->isAncestorOf(widget);
    }

private:
    static bool isInput(QEvent::Type type)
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

    QPointer<QWidget> m_window;
};

}  // namespace

void pauseWithoutInput(OneShotTimer& timer, QWidget* window)
{
    QPointer<OneShotTimer> alive(&timer);
    InputBlocker blocker(window);  // leaves the application's filters when destroyed
    QCoreApplication::instance()->installEventFilter(&blocker);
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
