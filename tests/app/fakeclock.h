#pragma once
// A clock for tests: a fixed date and time, and scripted random numbers.
#include "app/clock.h"

#include <deque>

class FakeClock : public Clock {
public:
    explicit FakeClock(QDate date = QDate(2007, 10, 15)) : date(date) {}

    QDate date;
    QTime time{10, 30, 15};      // the time of day that now() adds to the date
    std::deque<double> randoms;  // handed out in order
    double defaultRandom = 0.5;  // once the queue is empty
    int randomCalls = 0;

    QDate today() const override { return date; }
    QDateTime now() const override { return QDateTime(date, time); }
    double random() override
    {
        ++randomCalls;
        if (randoms.empty())
            return defaultRandom;
        const double r = randoms.front();
        randoms.pop_front();
        return r;
    }
};
