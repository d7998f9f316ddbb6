#include "wait.h"
#include "win/timers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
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
    QTest::qWait(50);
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

TEST(OneShotPause, WithoutInputSwallowsTheWindowsClicksOnly)
{
    QWidget window;
    auto* inside = new QPushButton("dentro", &window);
    QPushButton outside("fuera");
    window.show();
    outside.show();
    int insideClicks = 0;
    int outsideClicks = 0;
    QObject::connect(inside, &QPushButton::clicked, [&] { ++insideClicks; });
    QObject::connect(&outside, &QPushButton::clicked, [&] { ++outsideClicks; });
    win::OneShotTimer pauseTimer(100);
    QTimer::singleShot(10, [&] {
        QTest::mouseClick(inside, Qt::LeftButton);
        QTest::mouseClick(&outside, Qt::LeftButton);
    });
    win::pauseWithoutInput(pauseTimer, &window);
    EXPECT_EQ(insideClicks, 0);
    EXPECT_EQ(outsideClicks, 1);
    QTest::mouseClick(inside, Qt::LeftButton);  // input is back after the pause
    EXPECT_EQ(insideClicks, 1);
}
