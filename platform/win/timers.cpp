#include "timers.h"

#include <QCoreApplication>
#include <QEventLoop>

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

void pause(OneShotTimer& timer)
{
    timer.switchOn();
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

}  // namespace win
