// Waiting for what a timer or the event loop brings, as a GoogleTest check: the condition is polled
// while events are processed, and a timeout fails the test (QTest's QTRY_ macros report to QTest,
// which GoogleTest does not see).
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#define EXPECT_EVENTUALLY(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); })) << #condition
#define ASSERT_EVENTUALLY(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); })) << #condition
#define EXPECT_EVENTUALLY_WITHIN(condition, ms)                                                                        \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << #condition

// For a check that what a timer does does not happen: events are processed over the timer's
// interval and a margin, within which a tick that was due has come.
constexpr int kTickMarginMs = 150;
inline void waitPastInterval(int intervalMs)
{
    QTest::qWait(intervalMs + kTickMarginMs);
}
