// One-shot timers and the one-shot pause.
#pragma once

#include <QTimer>

class QWidget;

namespace win {

// A timer that switches itself off on its first tick, then runs its handler.
class OneShotTimer : public QTimer {
    Q_OBJECT
public:
    explicit OneShotTimer(int intervalMs, QObject* parent = nullptr);
    // Switch on; a running timer starts its interval afresh.
    void switchOn() { start(); }
    void switchOff() { stop(); }

signals:
    void fired();
};

// Switches the timer on and processes events until its first tick has switched it off: a pause of
// its interval during which other events run.
void pause(OneShotTimer& timer);

// The same pause, during which the window and its controls take no input (clicks, keys, drags);
// other windows work. It ends early when the timer goes with its window.
void pauseWithoutInput(OneShotTimer& timer, QWidget* window);

}  // namespace win
