#include "userinput.h"
#include "wait.h"
#include "win/timers.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST(OneShotTimer, SwitchesItselfOffOnItsFirstTick)
{
    win::OneShotTimer timer(10);
    int ticks = 0;
    QObject::connect(&timer, &win::OneShotTimer::fired, [&] {
        EXPECT_FALSE(timer.isActive());
        ++ticks;
    });
    timer.switchOn();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EVENTUALLY(ticks == 1);
    waitPastInterval(timer.interval());
    EXPECT_EQ(ticks, 1);
}

TEST(OneShotPause, LetsOtherEventsRunUntilTheTick)
{
    win::OneShotTimer pauseTimer(50);
    bool otherRan = false;
    QTimer::singleShot(0, [&] { otherRan = true; });
    win::pause(pauseTimer);
    EXPECT_FALSE(pauseTimer.isActive());
    EXPECT_TRUE(otherRan);
}

// Input to the window during the pause does not reach it then; it is done, in its order, once
// the step that paused has run to its end. Other windows take input meanwhile.
TEST(OneShotPause, WithoutInputHoldsTheWindowsInputUntilAfterThePause)
{
    QWidget window;
    auto* inside = new QPushButton("dentro", &window);
    auto* box = new QLineEdit(&window);
    box->move(0, 40);
    QPushButton outside("fuera");
    window.show();
    outside.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList happened;
    QObject::connect(inside, &QPushButton::clicked, [&] { happened << "dentro"; });
    QObject::connect(&outside, &QPushButton::clicked, [&] { happened << "fuera"; });
    box->setFocus();
    win::OneShotTimer pauseTimer(100);
    QTimer::singleShot(10, [&] {
        userinput::type(box, "ab");
        userinput::click(inside);
        userinput::click(&outside);
    });
    win::pauseWithoutInput(pauseTimer, &window);
    happened << "pausa";
    EXPECT_EQ(box->text(), "");
    EXPECT_EVENTUALLY(box->text() == "ab");
    EXPECT_EQ(happened, (QStringList{"fuera", "pausa", "dentro"}));
}

// A message box open when the pause ends takes the place of the input held meanwhile.
TEST(OneShotPause, InputHeldIsDroppedWhenABoxOpensFirst)
{
    QWidget window;
    auto* inside = new QPushButton("dentro", &window);
    window.show();
    int clicks = 0;
    QObject::connect(inside, &QPushButton::clicked, [&] { ++clicks; });
    win::OneShotTimer pauseTimer(50);
    QTimer::singleShot(10, [&] { userinput::click(inside); });
    win::pauseWithoutInput(pauseTimer, &window);
    QDialog box;
    box.setModal(true);
    QTimer::singleShot(50, &box, &QDialog::accept);
    box.exec();
    waitPastInterval(0);  // the held input's delivery, on the next turn of the event loop
    EXPECT_EQ(clicks, 0);
}
