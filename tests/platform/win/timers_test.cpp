#include "win/timers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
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
    QTRY_COMPARE(ticks, 1);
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
