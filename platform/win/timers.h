// One-shot timers and the one-shot pause.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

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

// While it lives, the window and its controls take no input (clicks, keys, drags), except the
// controls named as exceptions (and what they hold); other windows and dialogs work.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* window, const std::vector<QWidget*>& except = {});
    ~InputBlocker() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::vector<QPointer<QWidget>> m_except;
};

// Switches the timer on and processes events until its first tick has switched it off: a pause of
// its interval during which other events run.
void pause(OneShotTimer& timer);

// The same pause, during which the window and its controls take no input (clicks, keys, drags);
// other windows work. It ends early when the timer goes with its window.
void pauseWithoutInput(OneShotTimer& timer, QWidget* window);

}  // namespace win
