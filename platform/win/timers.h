// One-shot timers and the one-shot pause.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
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

// While it lives, input to the window and its controls (clicks, keys, the wheel) does not reach
// them; when it goes, that input is delivered in the order it came to the controls it was aimed
// at, those still there, unless a message box is open by then. Drags into the window are refused
// meanwhile. Other windows and dialogs take their input as always.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window);
    ~InputHold() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::vector<std::pair<QPointer<QWidget>, std::shared_ptr<QEvent>>> m_held;
};

// Switches the timer on and processes events until its first tick has switched it off: a pause of
// its interval during which other events run.
void pause(OneShotTimer& timer);

// The same pause, during which the window and its controls take no input: what the user does in
// the window meanwhile is done after the pause (InputHold). Other windows work. It ends early when
// the timer goes with its window.
void pauseWithoutInput(OneShotTimer& timer, QWidget* window);

}  // namespace win
