#include "timers.h"

#include <QApplication>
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

enum class Input { None, Held, Refused };

Input inputKind(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return Input::Held;
    // A shortcut's question is answered again when its key comes; touches and drags cannot wait.
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return Input::Refused;
    default: return Input::None;
    }
}

}  // namespace

InputHold::InputHold(QWidget* window) : m_window(window)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

InputHold::~InputHold()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (m_held.empty())
        return;
    // After the step that made the pause has run to its end.
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(m_held)] {
        for (const auto& [widget, event] : held) {
            if (QApplication::activeModalWidget())
                return;  // a box answered first: the window could not have taken the rest
            if (widget)
                QCoreApplication::sendEvent(widget, event.get());
        }
    });
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || !watched->isWidgetType())
        return false;
    const Input kind = inputKind(event->type());
    if (kind == Input::None)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    if (kind == Input::Held)
        m_held.emplace_back(widget, std::shared_ptr<QEvent>(event->clone()));
    return true;
}

void pauseWithoutInput(OneShotTimer& timer, QWidget* window)
{
    QPointer<OneShotTimer> alive(&timer);
    const InputHold hold(window);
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
