// Runs a test at a fixed moment: win::now() and win::today(), which the windows read for what they
// date today, tell it, and the clock before comes back at the end.
#pragma once

#include "win/dates.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <utility>

namespace support {

// The window tests' day: a Wednesday in mid-March of a common year. The day is past 12, so a day
// and month read the wrong way round show; no month end or leap day lies near, so a date a day off
// stays a different day of the same month.
inline QDate testToday()
{
    return QDate(2026, 3, 18);
}

// The moment on that day: past noon, with seconds, so a 12-hour clock or a lost minute shows.
inline QDateTime testNow()
{
    return QDateTime(testToday(), QTime(14, 42, 37));
}

class FixedClock {
public:
    explicit FixedClock(const QDateTime& at = testNow()) : m_previous(win::setClock([at] { return at; })) { }
    ~FixedClock() { win::setClock(std::move(m_previous)); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    win::Clock m_previous;
};

}  // namespace support
